// SPDX-License-Identifier: MIT
// The script language's parser on any text: it either accepts a line or names why not;
// it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    orv::ScriptRunner::FirstMalformedLine(text, &why);
    try {
        orv::ScriptRunner::Tokenize(text.substr(0, text.find('\n')));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
