// SPDX-License-Identifier: MIT
#include "game2/model/Game2LevelsSaveddataService.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Text.h"
#include "platform/services/Xml.h"

namespace orv::game2 {

using orv::Files;
using orv::Log;
using orv::Xml;

namespace {

// A record as the app writes it, or nothing when the element is damaged.
std::optional<Game2LevelsSaveddata> ReadRecord(const pugi::xml_node& level) {
    Game2LevelsSaveddata r;
    r.Name = level.attribute("name").value();
    if (r.Name.empty()) return std::nullopt;
    pugi::xml_node best = level.child("bestTime"), done = level.child("isDone");
    if (!best || !done) return std::nullopt;
    bool ok = false;
    r.BestTime.ticks = Xml::TextAsInt64(best, &ok);
    // Zero is accepted and means no time yet; a negative time or one that is not a number damages
    // the whole record.
    if (!ok || r.BestTime.ticks < 0) return std::nullopt;
    auto isDone = orv::text::ParseBool(done.text().get());
    if (!isDone) return std::nullopt;
    r.IsDone = *isDone;
    return r;
}

void SetChildText(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node child = parent.child(name);
    if (!child) child = parent.append_child(name);
    child.text().set(text.c_str());
}

}  // namespace

std::string Game2LevelsSaveddataService::Fullpathfile() const { return Files::DataPath(FILENAME_levels_states); }

std::vector<Game2LevelsSaveddata> Game2LevelsSaveddataService::GetSavedData() const {
    std::vector<Game2LevelsSaveddata> records;
    pugi::xml_document doc;
    const std::string path = Fullpathfile();
    if (Xml::LoadFile(path, doc) != Xml::LoadStatus::Loaded) return records;
    if (std::string odd = Xml::UnknownChild(doc.document_element(), {"level"}); !odd.empty())
        Log::Error("Unknown element \"" + odd + "\" in " + path);
    int damaged = 0;
    for (pugi::xml_node level : doc.document_element().children("level")) {
        // One damaged element costs only itself; the count lets a single log line report them all.
        if (auto r = ReadRecord(level))
            records.push_back(std::move(*r));
        else
            ++damaged;
    }
    if (damaged > 0) Log::Error("Skipped " + std::to_string(damaged) + " damaged level record(s) in " + path);
    return records;
}

void Game2LevelsSaveddataService::SaveData(const Game2LevelsSaveddata& data) const {
    const std::string path = Fullpathfile();
    // Read, change and write under the data folder's lock: another copy's records are kept.
    Files::DataLock lock;
    lock.Require(path);
    pugi::xml_document doc;
    const bool loaded = Xml::LoadFile(path, doc) == Xml::LoadStatus::Loaded;
    pugi::xml_node root = loaded ? doc.document_element() : doc.append_child("data");
    if (loaded && !Xml::UnknownChild(root, {"level"}).empty()) Files::CopyAside(path);

    // Drop damaged records and later duplicates of this name, remembering the best
    // time any of them held, so the rewrite never makes the stored result worse.
    int damaged = 0;
    pugi::xml_node found;
    int64_t storedBest = 0;
    for (pugi::xml_node level = root.child("level"); level;) {
        pugi::xml_node next = level.next_sibling("level");
        auto r = ReadRecord(level);
        if (!r) {
            root.remove_child(level);
            ++damaged;
        } else if (orv::text::EqualsIgnoreCase(r->Name, data.Name)) {
            if (r->BestTime.ticks > 0 && (storedBest == 0 || r->BestTime.ticks < storedBest))
                storedBest = r->BestTime.ticks;
            if (!found)
                found = level;
            else
                root.remove_child(level);
        }
        level = next;
    }
    if (damaged > 0) {
        Log::Error("Dropping " + std::to_string(damaged) + " damaged level record(s) from " + path);
        Files::CopyAside(path);
    }

    // A negative duration (the device clock was set back during play) is no time at all;
    // written, it would make the whole record unreadable.
    int64_t best = std::max<int64_t>(data.BestTime.ticks, 0);
    if (storedBest > 0 && (best <= 0 || storedBest < best)) best = storedBest;

    if (!found) {
        found = root.append_child("level");
        found.append_attribute("name").set_value(data.Name.c_str());
    }
    SetChildText(found, "bestTime", std::to_string(best));
    SetChildText(found, "isDone", data.IsDone ? "true" : "false");
    Xml::SaveFile(doc, path);
}

}  // namespace orv::game2
