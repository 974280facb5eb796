// SPDX-License-Identifier: MIT
#include "game3/model/Game3DataFile.h"

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Text.h"
#include "platform/services/Xml.h"

namespace orv::game3::DataFile {

// Gives the game-3 files one common form: loading accepts only the root "data", and a new document
// starts with that same root, so what is saved can be loaded again.
bool Load(const std::string& path, pugi::xml_document& doc) {
    return orv::Xml::LoadFile(path, doc, "data") == orv::Xml::LoadStatus::Loaded;
}

pugi::xml_node NewDocument(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return doc.append_child("data");
}

// A null text is parsed as empty, and value is left untouched on failure.
bool ParseInt(const char* text, int& value) {
    auto v = orv::text::ParseInt(text ? text : "");
    if (v) value = *v;
    return v.has_value();
}

bool ParseBool(const char* text, bool& value) {
    auto v = orv::text::ParseBool(text ? text : "");
    if (v) value = *v;
    return v.has_value();
}

}  // namespace orv::game3::DataFile
