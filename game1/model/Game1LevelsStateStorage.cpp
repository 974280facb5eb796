// SPDX-License-Identifier: MIT
#include "game1/model/Game1LevelsStateStorage.h"

#include <pugixml.hpp>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Xml.h"

namespace orv::game1 {
namespace {

// A Task without a Name cannot be matched to any task: the file is damaged. It is moved
// aside (kept for the player) and counts as empty, so the next save writes a sound file.
bool HasNamelessTask(const pugi::xml_document& doc) {
    for (pugi::xml_node t : doc.document_element().children("Task"))
        if (!t.child("Name")) return true;
    return false;
}

// Loads the progress file into doc; false (doc empty) when it is missing or damaged.
bool LoadProgress(const std::string& path, pugi::xml_document& doc) {
    if (Xml::LoadFile(path, doc, "data") != Xml::LoadStatus::Loaded) return false;
    if (HasNamelessTask(doc)) {
        Log::Error("Progress file " + path + " has a Task without Name");
        doc.reset();
        Files::MoveAside(path);
        return false;
    }
    return true;
}

// Elements or values the app never writes: logged, and the file is kept beside its rewrite.
bool HasUnknownElements(const std::string& path, const pugi::xml_document& doc) {
    std::string odd = Xml::UnknownChild(doc.document_element(), {"Task"});
    std::string unreadable;
    for (pugi::xml_node t : doc.document_element().children("Task")) {
        if (odd.empty()) odd = Xml::UnknownChild(t, {"Name", "IsDone"});
        bool ok = true;
        if (pugi::xml_node isDone = t.child("IsDone")) Xml::TextAsBool(isDone, &ok);
        if (!ok && unreadable.empty()) unreadable = t.child("Name").text().get();
    }
    if (!odd.empty()) Log::Error("Unknown element \"" + odd + "\" in " + path);
    if (!unreadable.empty()) Log::Error("Unreadable IsDone of task \"" + unreadable + "\" in " + path);
    return !odd.empty() || !unreadable.empty();
}

}  // namespace

std::string Game1LevelsStateStorage::Fullpathfile() const { return Files::DataPath(FILENAME_levels_states); }

bool Game1LevelsStateStorage::GetIsDone(const std::string& name) {
    if (!cacheValues) {
        cacheValues.emplace();
        pugi::xml_document doc;
        if (LoadProgress(Fullpathfile(), doc)) {
            HasUnknownElements(Fullpathfile(), doc);
            for (pugi::xml_node t : doc.document_element().children("Task")) {
                pugi::xml_node isDone = t.child("IsDone");
                // Anything but a readable "true" counts as not solved.
                (*cacheValues)[t.child("Name").text().get()] = isDone && Xml::TextAsBool(isDone);
            }
        }
    }
    auto it = cacheValues->find(name);
    return it != cacheValues->end() && it->second;
}

void Game1LevelsStateStorage::SaveIsDone(const std::string& name) {
    if (GetIsDone(name)) return;
    (*cacheValues)[name] = true;

    const std::string path = Fullpathfile();
    // Read, change and write under the data folder's lock: another copy's records are kept.
    Files::DataLock lock;
    lock.Require(path);
    pugi::xml_document doc;
    if (!LoadProgress(path, doc))
        doc.load_string("<data/>");
    else if (HasUnknownElements(path, doc))
        Files::CopyAside(path);
    pugi::xml_node root = doc.document_element();

    for (pugi::xml_node t : root.children("Task")) {
        if (orv::text::EqualsIgnoreCase(t.child("Name").text().get(), name)) {
            root.remove_child(t);
            break;
        }
    }
    pugi::xml_node task = root.append_child("Task");
    task.append_child("Name").text().set(name.c_str());
    task.append_child("IsDone").text().set(true);
    Xml::SaveFile(doc, path);
}

}  // namespace orv::game1
