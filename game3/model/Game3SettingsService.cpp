// SPDX-License-Identifier: MIT
#include "game3/model/Game3SettingsService.h"

#include "game3/model/Game3DataFile.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Xml.h"

namespace orv::game3 {
namespace {
using Speed = Game3Settings::ShowStepTimeFactorTypes;
using Arrows = Game3Settings::DisplayArrowTypes;

// Keeps the player's two game-3 choices in a small XML file, each as a number in its own element.
// Loading returns both values as saved or the whole medium preset, never a mix of the two. Saving
// takes the lock, copies aside a file with content it would lose, and then writes a new document.
Game3Settings Make(Speed speed, Arrows arrows) {
    Game3Settings s;
    s.ShowStepTimeFactorType = speed;
    s.DisplayArrowType = arrows;
    return s;
}
}  // namespace

std::string Game3SettingsService::Fullpathfile() const { return orv::Files::DataPath(FILENAME_settings); }

Game3Settings Game3SettingsService::LoadGameSettings() const {
    std::string path = Fullpathfile();
    pugi::xml_document doc;
    if (!DataFile::Load(path, doc)) return GetMediumSettings();
    pugi::xml_node root = doc.document_element();
    pugi::xml_node speedNode = root.child("ShowStepTimeFactorType");
    pugi::xml_node arrowsNode = root.child("DisplayArrowType");
    // An unknown element is only logged here and does not stop the two values from being used;
    // Save is what copies such a file aside.
    if (std::string odd = orv::Xml::UnknownChild(root, {"ShowStepTimeFactorType", "DisplayArrowType"}); !odd.empty())
        orv::Log::Error("Unknown element \"" + odd + "\" in " + path);
    bool speedOk = false;
    bool arrowsOk = false;
    int speed = orv::Xml::TextAsInt(speedNode, &speedOk);
    int arrows = orv::Xml::TextAsInt(arrowsNode, &arrowsOk);
    // Neither the play screen nor the panel can show a value outside the enumerations,
    // so such a file counts as damaged like a missing value.
    if (!speedNode || !arrowsNode || !speedOk || !arrowsOk || !Game3Settings::IsKnown(static_cast<Speed>(speed)) ||
        !Game3Settings::IsKnown(static_cast<Arrows>(arrows))) {
        // One bad value discards both: speed 1 with arrows 2 gives the medium preset, not Fast.
        orv::Log::Error("Unusable settings in " + path + "; using the medium preset");
        return GetMediumSettings();
    }
    return Make(static_cast<Speed>(speed), static_cast<Arrows>(arrows));
}

namespace {
// A readable file whose content a save would replace without being ours: kept beside it.
void KeepOddFileAside(const std::string& path) {
    pugi::xml_document old;
    // Nothing is left to copy in this case: the file is missing, or Load has dealt with it.
    if (!DataFile::Load(path, old)) return;
    pugi::xml_node root = old.document_element();
    bool ok = orv::Xml::UnknownChild(root, {"ShowStepTimeFactorType", "DisplayArrowType"}).empty();
    for (const char* name : {"ShowStepTimeFactorType", "DisplayArrowType"}) {
        bool readable = false;
        // Only the flag matters here; the number itself is dropped, as the save replaces it.
        orv::Xml::TextAsInt(root.child(name), &readable);
        ok = ok && readable;
    }
    if (!ok) orv::Files::CopyAside(path);
}
}  // namespace

void Game3SettingsService::Save(const Game3Settings& gameSetts) const {
    // The lock comes before the copy, so the file kept aside is the same one that the save
    // replaces.
    orv::Files::DataLock lock;
    lock.Require(Fullpathfile());
    KeepOddFileAside(Fullpathfile());
    pugi::xml_document doc;
    pugi::xml_node root = DataFile::NewDocument(doc);
    // The numbers are the enumerators' values, so renumbering them would change what existing
    // files mean: a saved 2 is read as Slow.
    root.append_child("ShowStepTimeFactorType").text() = static_cast<int>(gameSetts.ShowStepTimeFactorType);
    root.append_child("DisplayArrowType").text() = static_cast<int>(gameSetts.DisplayArrowType);
    orv::Xml::SaveFile(doc, Fullpathfile());
}

// Easy changes both choices against medium, while hard changes only the speed.
Game3Settings Game3SettingsService::GetEasySettings() const { return Make(Speed::Slow, Arrows::Symbols); }
Game3Settings Game3SettingsService::GetMediumSettings() const { return Make(Speed::Normal, Arrows::Text); }
Game3Settings Game3SettingsService::GetHardSettings() const { return Make(Speed::Fast, Arrows::Text); }

}  // namespace orv::game3
