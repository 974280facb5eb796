#pragma once
#include <pugixml.hpp>
#include <string>

namespace orv {

class Xml {
public:
    enum class LoadStatus { Loaded, Missing, Corrupt };
    // Loads a file. A file that cannot be parsed is renamed aside (Files::MoveAside),
    // logged, and reported as Corrupt with an empty document, so nothing overwrites it silently.
    static LoadStatus LoadFile(const std::string& path, pugi::xml_document& doc);
    // Saves with the XML declaration, two-space indent, atomically. Throws on failure.
    static void SaveFile(const pugi::xml_document& doc, const std::string& path);
    static std::string ToString(const pugi::xml_document& doc);
    // Element text as a boolean ("true"/"false", any case, surrounding space ignored).
    // Returns false in *ok when the text is neither.
    static bool TextAsBool(const pugi::xml_node& node, bool* ok = nullptr);
    // Element text as a 32-bit integer; *ok false when it is not one.
    static int TextAsInt(const pugi::xml_node& node, bool* ok = nullptr);
    static long long TextAsInt64(const pugi::xml_node& node, bool* ok = nullptr);
};

}  // namespace orv
