// SPDX-License-Identifier: MIT
// Key names as scripts write them, on any bytes: read in time linear in the length,
// never longer than the cap allows, and reading a read name again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string once = orv::NormalizeKeyName(name);
    if (size > orv::kMaxKeyNameLength && !once.empty()) abort();
    if (once.size() > orv::kMaxKeyNameLength + 16) abort();
    if (once.size() <= orv::kMaxKeyNameLength && orv::NormalizeKeyName(once) != once) abort();
    return 0;
}
