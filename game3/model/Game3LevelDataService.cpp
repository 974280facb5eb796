// SPDX-License-Identifier: MIT
#include "game3/model/Game3LevelDataService.h"

#include <algorithm>

#include "game3/model/Game3DataFile.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Xml.h"

namespace orv::game3 {
namespace {

// Combines a built-in level table with the progress kept in an XML file. Loading turns each
// readable element into a LevelState and lays it over the table, so progress can open a level or
// set its best but cannot alter its rules. The save methods go through SaveState, which reads the
// file again under a lock, changes one level's entry and rewrites the whole list. Nothing is
// cached between calls.
struct LevelState {
    int levelNr = 0;
    bool isOpen = false;
    int bestResult = 0;
};

// The readable "level" elements in document order. Broken ones and unknown elements are
// logged and left out; *dropped tells the caller that a rewrite would lose them.
std::vector<LevelState> ReadStates(const std::string& path, bool* dropped = nullptr) {
    std::vector<LevelState> states;
    if (dropped) *dropped = false;
    pugi::xml_document doc;
    // A missing or unusable file gives an empty list with dropped still false, so a save then
    // starts a new list.
    if (!DataFile::Load(path, doc)) return states;
    if (std::string odd = orv::Xml::UnknownChild(doc.document_element(), {"level"}); !odd.empty()) {
        orv::Log::Error("Unknown element \"" + odd + "\" in " + path);
        if (dropped) *dropped = true;
    }
    int index = 0;
    for (pugi::xml_node e : doc.document_element().children("level")) {
        // Broken elements are counted too, so the logged number is the element's place among the
        // "level" elements, from 1.
        ++index;
        LevelState s;
        // A missing attribute arrives as null and fails to parse, so a level lacking one of the
        // three is left out whole instead of being filled with defaults.
        if (DataFile::ParseInt(e.attribute("levelNr").as_string(nullptr), s.levelNr) &&
            DataFile::ParseBool(e.attribute("isOpen").as_string(nullptr), s.isOpen) &&
            DataFile::ParseInt(e.attribute("bestResult").as_string(nullptr), s.bestResult)) {
            states.push_back(s);
        } else {
            orv::Log::Error("Skipping broken level element " + std::to_string(index) + " in " + path);
            if (dropped) *dropped = true;
        }
    }
    return states;
}

void WriteStates(const std::vector<LevelState>& states, const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node root = DataFile::NewDocument(doc);
    for (const LevelState& s : states) {
        pugi::xml_node e = root.append_child("level");
        e.append_attribute("levelNr") = s.levelNr;
        e.append_attribute("isOpen") = s.isOpen ? "true" : "false";
        e.append_attribute("bestResult") = s.bestResult;
    }
    orv::Xml::SaveFile(doc, path);
}

// Reads, changes and writes under the data folder's lock: what another copy saved is kept.
// change returns false when the stored state needs no write.
template <class Change>
void SaveState(const std::string& path, int levelNr, LevelState fresh, Change change) {
    // Taken before the read and held until the function returns. Reading first would let a save
    // made in between be overwritten.
    orv::Files::DataLock lock;
    lock.Require(path);
    bool dropped = false;
    std::vector<LevelState> states = ReadStates(path, &dropped);
    // The rewrite keeps only what could be read: the original stays beside it.
    if (dropped) orv::Files::CopyAside(path);
    auto it = std::find_if(states.begin(), states.end(), [&](const LevelState& s) { return s.levelNr == levelNr; });
    if (it != states.end()) {
        if (!change(*it)) return;
    } else {
        // change is not called for a level without an entry, so fresh must already hold the new
        // value.
        states.push_back(fresh);
    }
    WriteStates(states, path);
}

Game3LevelData Level(int nr, int fieldSize, int nextLevelAfterStep, bool isOpen) {
    Game3LevelData l;
    l.LevelNr = nr;
    l.FieldSize = fieldSize;
    l.StepsFrom = 1;
    l.ShowStepTimeSecFrom = 2.0f;
    l.ShowStepTimeChangeOver = 0.1f;
    l.ShowStepTimeMinValue = 0.5f;
    l.NextLevelAfterStep = nextLevelAfterStep;
    l.IsOpen = isOpen;
    l.BestResult = 0;
    return l;
}

}  // namespace

std::string Game3LevelDataService::Fullpathfile() const { return orv::Files::DataPath(FILENAME_levels_states); }

std::vector<Game3LevelData> Game3LevelDataService::GetLevels() const {
    // Level numbers must stay consecutive, because Game3Session finds the next level as LevelNr +
    // 1.
    std::vector<Game3LevelData> levels{
        Level(1, 2, 7, true),   // the first level unlocks the second sooner
        Level(2, 3, 10, false),
        Level(3, 4, 10, false),
        Level(4, 5, 10, false),
        Level(5, 6, 10, false),
        Level(6, 7, 10, false),
    };
    LoadLevelsStatesInto(levels);
    return levels;
}

void Game3LevelDataService::LoadLevelsStatesInto(std::vector<Game3LevelData>& refLevels) const {
    std::string path = Fullpathfile();
    for (const LevelState& s : ReadStates(path)) {
        auto it = std::find_if(refLevels.begin(), refLevels.end(),
                               [&](const Game3LevelData& l) { return l.LevelNr == s.levelNr; });
        // A saved number the table does not have is ignored here, though SaveState keeps its entry
        // when it rewrites the file.
        if (it == refLevels.end()) continue;
        // A saved "false" never closes a level, a saved 0 never lowers a best.
        if (s.isOpen) it->IsOpen = true;
        if (s.bestResult > 0) it->BestResult = s.bestResult;
    }
}

void Game3LevelDataService::SaveLevelDataBestResult(int levelNr, int bestResult) const {
    // A new entry stores isOpen as false, which loading ignores, so level 1 stays open through the
    // table.
    SaveState(Fullpathfile(), levelNr, {levelNr, false, bestResult}, [&](LevelState& s) {
        s.bestResult = bestResult;
        return true;
    });
}

void Game3LevelDataService::SaveLevelDataBestResultIfBetter(int levelNr, int bestResult) const {
    if (bestResult <= 0) return;
    SaveState(Fullpathfile(), levelNr, {levelNr, false, bestResult}, [&](LevelState& s) {
        // An equal result is no improvement: 5 against a stored 5 writes nothing.
        if (s.bestResult >= bestResult) return false;
        s.bestResult = bestResult;
        return true;
    });
}

void Game3LevelDataService::SaveLevelDataIsOpen(int levelNr) const {
    // A new entry gets a best of 0, which loading ignores; an existing entry keeps its best.
    SaveState(Fullpathfile(), levelNr, {levelNr, true, 0}, [](LevelState& s) {
        s.isOpen = true;
        return true;
    });
}

// Without the file, GetLevels returns the plain table again: level 1 open and no bests.
void Game3LevelDataService::ResetLevelsData() const {
    std::string path = Fullpathfile();
    if (orv::Files::Exists(path)) orv::Files::Delete(path);
}

}  // namespace orv::game3
