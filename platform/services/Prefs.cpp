// SPDX-License-Identifier: MIT
#include "platform/services/Prefs.h"

#include <exception>
#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Text.h"
#include "platform/services/Xml.h"

namespace orv {
namespace {
const char* kFile = "prefs.xml";

struct Store {
    bool loaded = false;
    std::map<std::string, int> values;  // what this copy sees: the file as read, with its own changes
    // What this copy changed since its last save (nothing: deleted). A save writes only these
    // over the file as it is then, so keys another copy changed meanwhile survive.
    std::map<std::string, std::optional<int>> changed;
    bool clearedAll = false;
};
Store& S() { static Store s; return s; }

bool Blank(const pugi::xml_node& n) { return text::Trim(n.value()).empty(); }

// Why a rewrite of this file would lose something of it ("" when it would not): the file
// must be exactly what the app writes, one <prefs> of <int key="..">number</int>.
std::string OddShape(const pugi::xml_document& doc) {
    int roots = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) ++roots;
        if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !Blank(n)) return "text outside <prefs>";
    }
    if (roots > 1) return "a second root element";
    pugi::xml_node root = doc.document_element();
    if (root.first_attribute()) return std::string("an attribute \"") + root.first_attribute().name() + "\" on <prefs>";
    std::set<std::string> seen;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!Blank(c)) return "stray text in <prefs>";
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        if (std::string(c.name()) != "int") return std::string("an unknown element <") + c.name() + ">";
        const std::string key = c.attribute("key").as_string();
        for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
            if (std::string(a.name()) != "key") return std::string("an extra attribute \"") + a.name() + "\" on \"" + key + "\"";
        int texts = 0;
        for (pugi::xml_node t = c.first_child(); t; t = t.next_sibling()) {
            if (t.type() == pugi::node_element) return "child elements in the setting \"" + key + "\"";
            if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) ++texts;
        }
        bool ok = false;
        Xml::TextAsInt(c, &ok);
        if (key.empty() || !ok || texts > 1) return "an unreadable setting \"" + key + "\"";
        if (!seen.insert(key).second) return "the setting \"" + key + "\" twice";
    }
    return "";
}

struct Disk {
    std::map<std::string, int> values;
    std::string odd;  // why the next rewrite keeps a copy aside
};

Disk ReadDisk() {
    Disk d;
    pugi::xml_document doc;
    const std::string path = Files::DataPath(kFile);
    if (Xml::LoadFile(path, doc, "prefs") != Xml::LoadStatus::Loaded) return d;
    d.odd = OddShape(doc);
    for (auto e : doc.document_element().children("int")) {
        bool ok = false;
        int v = Xml::TextAsInt(e, &ok);
        std::string key = e.attribute("key").as_string();
        if (ok && !key.empty()) d.values[key] = v;
    }
    return d;
}

Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    Disk d = ReadDisk();
    if (!d.odd.empty()) Log::Error(Files::DataPath(kFile) + " holds " + d.odd + "; it is kept aside before it is rewritten");
    s.values = s.clearedAll ? std::map<std::string, int>{} : std::move(d.values);
    for (auto& [k, v] : s.changed) {
        if (v)
            s.values[k] = *v;
        else
            s.values.erase(k);
    }
    return s;
}

// Another copy changed the files: read them again at the next use, keeping this copy's changes.
void Refresh() { S().loaded = false; }
const bool kListening = (Files::OnDataChanged(&Refresh), true);
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
    S().changed[key] = value;
}

bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void Prefs::DeleteAll() {
    Loaded().values.clear();
    S().changed.clear();
    S().clearedAll = true;
}

void Prefs::Save() {
    (void)kListening;
    Store& s = Loaded();
    const std::string path = Files::DataPath(kFile);
    Files::DataLock lock;
    lock.Require(path);
    // The file as it is now, under the lock: what other copies saved since this one read it.
    Disk disk = ReadDisk();
    // A file that would lose something is kept aside first; when that fails the save stops.
    if (!disk.odd.empty()) Files::CopyAside(path);
    std::map<std::string, int> merged = s.clearedAll ? std::map<std::string, int>{} : std::move(disk.values);
    for (auto& [k, v] : s.changed) {
        if (v)
            merged[k] = *v;
        else
            merged.erase(k);
    }
    pugi::xml_document doc;
    auto root = doc.append_child("prefs");
    for (auto& [k, v] : merged) {
        auto e = root.append_child("int");
        e.append_attribute("key") = k.c_str();
        e.text() = v;
    }
    Xml::SaveFile(doc, path);
    s.values = std::move(merged);
    s.changed.clear();
    s.clearedAll = false;
}

void Prefs::Reload() {
    S().loaded = false;
    S().values.clear();
    S().changed.clear();
    S().clearedAll = false;
}

}  // namespace orv
