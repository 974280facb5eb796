// SPDX-License-Identifier: MIT
#pragma once
#include <pugixml.hpp>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orv {

class Xml {
public:
    // Unreadable: the file is there but may not be read (permission, I/O error); it is left
    // alone and saves refuse to replace it for the rest of the run.
    enum class LoadStatus { Loaded, Missing, Corrupt, Unreadable };
    // Loads a data file (Files::ReadDataFile). A file that is not a regular file, is too big,
    // cannot be parsed, has a DOCTYPE or (when root is given) another root element is renamed aside
    // (Files::MoveAside), logged, and reported as Corrupt with an empty document, so nothing
    // overwrites it silently.
    static LoadStatus LoadFile(const std::string& path, pugi::xml_document& doc, const char* root = nullptr);
    // Saves with the XML declaration, two-space indent, atomically. Throws on failure.
    static void SaveFile(const pugi::xml_document& doc, const std::string& path);  // throws SaveError
    static std::string ToString(const pugi::xml_document& doc);
    // The name of the first child element of node not among names ("" when there is none):
    // a file of the right root but the wrong shape.
    static std::string UnknownChild(const pugi::xml_node& node, std::initializer_list<std::string_view> names);
    // Element text as a boolean, read by text::ParseBool ("true"/"false" in any case, "1"/"0").
    // Returns false in *ok when the text is none of them.
    static bool TextAsBool(const pugi::xml_node& node, bool* ok = nullptr);
    // Element text as a decimal integer (text::ParseInt); *ok false when it is not one.
    static int TextAsInt(const pugi::xml_node& node, bool* ok = nullptr);
    static long long TextAsInt64(const pugi::xml_node& node, bool* ok = nullptr);
};

}  // namespace orv
