// SPDX-License-Identifier: MIT
#pragma once
#include <pugixml.hpp>
#include <string>

// Shared by the two game-3 files: reading them, and the few value formats they use.
namespace orv::game3::DataFile {

// Loads one of our files, whose root element is "data". Returns false when the file is
// missing or unusable; an unparsable file or one with another root is renamed aside
// (and logged), so the next save starts a fresh, valid file instead of writing into it.
bool Load(const std::string& path, pugi::xml_document& doc);

// A new document holding the XML declaration and an empty root "data".
pugi::xml_node NewDocument(pugi::xml_document& doc);

// text::ParseInt: a decimal 32-bit integer, surrounding space allowed.
bool ParseInt(const char* text, int& value);
// text::ParseBool: "true"/"false" in any case or "1"/"0", surrounding space allowed.
bool ParseBool(const char* text, bool& value);

}  // namespace orv::game3::DataFile
