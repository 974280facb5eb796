/*
 * Keeps integer settings in one in-memory map that is filled from the data folder on first use and
 * reaches the disk only through Save. Apart from Reload, the methods go through Loaded, so
 * reading, changing or saving triggers the load; Reload forgets the map along with unsaved
 * changes. The data folder has to be chosen first.
 */
#include "platform/services/Prefs.h"

#include <exception>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Xml.h"

namespace orv {
namespace {
struct Store {
    bool loaded = false;
    bool odd = false;  // the file held something the next save would drop
    std::map<std::string, int> values;
};
Store& S() { static Store s; return s; }
const char* kFile = "prefs.xml";

Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    // Stays set when the file turns out missing or unusable: the store is then empty and the file
    // is not read again until Reload.
    s.loaded = true;
    s.values.clear();
    s.odd = false;
    pugi::xml_document doc;
    const std::string path = Files::DataPath(kFile);
    if (Xml::LoadFile(path, doc, "prefs") != Xml::LoadStatus::Loaded) return s;
    if (std::string unknown = Xml::UnknownChild(doc.document_element(), {"int"}); !unknown.empty()) {
        Log::Error("Unknown element \"" + unknown + "\" in " + path);
        s.odd = true;
    }
    for (auto e : doc.document_element().children("int")) {
        bool ok = false;
        int v = Xml::TextAsInt(e, &ok);
        std::string key = e.attribute("key").as_string();
        if (ok && !key.empty()) {
            s.values[key] = v;
        } else {
            Log::Error("Skipping an unreadable setting \"" + key + "\" in " + path);
            s.odd = true;
        }
    }
    return s;
}
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }
bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void Prefs::DeleteAll() { Loaded().values.clear(); }

void Prefs::Save() {
    pugi::xml_document doc;
    auto root = doc.append_child("prefs");
    for (auto& [k, v] : Loaded().values) {
        auto e = root.append_child("int");
        e.append_attribute("key") = k.c_str();
        e.text() = v;
    }
    // The copy must precede SaveFile, which replaces the file holding the skipped parts. odd is
    // cleared after the save, so if that throws, the next Save makes a copy again.
    if (S().odd) Files::CopyAside(Files::DataPath(kFile));
    Xml::SaveFile(doc, Files::DataPath(kFile));
    S().odd = false;
}

void Prefs::Reload() {
    S().loaded = false;
    S().values.clear();
}

}  // namespace orv
