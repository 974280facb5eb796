// SPDX-License-Identifier: MIT
#include "shell/ui/SaveNotice.h"

#include <algorithm>
#include <cerrno>

#include "platform/core/Engine.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/ResMngr.h"
#include "shell/ui/Style.h"

namespace orv {
namespace {

// Turns a failed save into a log entry and, once per run, a toast for the player. Try catches the
// exception and hands it to Report, which takes a translated reason from the error code or,
// failing that, cuts one out of the message. This flag is what Report checks, Told returns and
// ResetRun clears. Once created, the toast looks after itself: Start launches FadeOut, which ends
// by destroying it. In a browser build the page's hook feeds storage failures into the same
// Report.
bool g_toldThisRun = false;

void ShowToast(const std::string& reason) {
    // Above every screen and the advert card; nothing in it is a raycast target.
    GameObject* root = Canvas::CreateRoot("GOSaveNotice", 2000);
    GameObject::DontDestroyOnLoad(root);
    GameObject* panel = GameObject::CreateUI("PanelSaveNotice", root);
    style::Place(panel, {0.5f, 0.0f}, {0.0f, style::metrics::kBannerHeight + 24.0f}, {640.0f, 96.0f});
    auto* face = panel->AddComponent<Image>();
    face->sprite = style::RoundedSprite({640.0f, 96.0f}, 20.0f, Color::RGB(0x26324a, 0.92f),
                                        Color::RGB(0x26324a, 0.92f), 0.0f);
    face->raycastTarget = false;
    const std::string text = ResMngr::SelectString("Progress could not be saved: ",
                                                   "Der Fortschritt konnte nicht gespeichert werden: ",
                                                   "Не удалось сохранить прогресс: ") +
                             reason;
    Text* label = style::MakeLabel(panel, "TextSaveNotice", text, style::metrics::kSmallFont, style::colors::White);
    label->gameObject()->rect()->Stretch(20.0f, 20.0f, 8.0f, 8.0f);
    label->raycastTarget = false;
    root->AddComponent<SaveNoticeToast>();
}

}  // namespace

// Only exceptions derived from std::exception are turned into false; anything else thrown by the
// save passes through to the caller.
bool SaveNotice::Try(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

void SaveNotice::Report(const std::exception& e) {
    Log::Error(std::string("Progress could not be saved: ") + e.what());
    // The check comes after the log call, so repeated failures are still logged when the player is
    // no longer told.
    if (g_toldThisRun) return;
    g_toldThisRun = true;
    // The player gets the cause ("Permission denied"), not our paths.
    auto* save = dynamic_cast<const SaveError*>(&e);
    // Only a SaveError carries a code. Other exceptions leave the reason empty here and get theirs
    // from the text of what().
    std::string reason = save ? ReasonFor(save->Code()) : "";
    if (reason.empty()) reason = ReasonOf(save ? save->Reason() : std::string(e.what()));
    ShowToast(reason);
}

std::string SaveNotice::ReasonFor(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return ResMngr::SelectString("the disk is full", "der Datenträger ist voll", "диск заполнен");
        case EACCES:
        case EPERM:
        case EROFS:
            return ResMngr::SelectString("no permission to write", "keine Schreibberechtigung", "нет прав на запись");
        case ENOENT:
        case ENOTDIR:
            return ResMngr::SelectString("the data folder cannot be used", "der Datenordner ist nicht nutzbar",
                                         "папка данных недоступна");
        case EFBIG:
            return ResMngr::SelectString("the file is too large", "die Datei ist zu groß", "файл слишком большой");
        case EIO:
            return ResMngr::SelectString("a disk error", "ein Datenträgerfehler", "ошибка диска");
        default:
            return "";
    }
}

// The last separator counts: "save: disk: Bad file" is cut at index 10 and gives "Bad file". A
// message without one, or with nothing after it, comes back whole.
std::string SaveNotice::ReasonOf(const std::string& message) {
    size_t at = message.rfind(": ");
    std::string r = at == std::string::npos ? message : message.substr(at + 2);
    return r.empty() ? message : r;
}

bool SaveNotice::Told() { return g_toldThisRun; }
void SaveNotice::ResetRun() { g_toldThisRun = false; }

void SaveNoticeToast::Start() { StartRoutine(FadeOut()); }

Routine SaveNoticeToast::FadeOut() {
    co_await WaitSeconds(SaveNotice::kShownSeconds);
    std::vector<Graphic*> parts;
    // The starting alphas are kept apart because each frame overwrites the colour; scaling the
    // current value would compound the fade. With a fade of one second, a part that starts at 0.8
    // is at 0.4 after half a second.
    std::vector<float> alphas;
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) {
        parts.push_back(g);
        alphas.push_back(g->color.a);
    }
    for (float t = 0.0f; t < SaveNotice::kFadeSeconds; t += Time::deltaTime()) {
        const float k = 1.0f - std::clamp(t / SaveNotice::kFadeSeconds, 0.0f, 1.0f);
        for (size_t i = 0; i < parts.size(); ++i) {
            Color c = parts[i]->color;
            c.a = alphas[i] * k;
            parts[i]->SetColor(c);
        }
        co_await NextFrame();
    }
    // The component sits on the toast's root, so the panel and label go with it.
    GameObject::Destroy(gameObject());
}

}  // namespace orv

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's hook: the browser's storage took a save and then refused it (full: 1).
// The files stay in memory; the page tries again at the next save and when hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void orv_web_storage_failed(int full, const char* reason) {
    // ReasonFor knows both codes, so the player reads a translated cause and not the browser's
    // wording.
    orv::SaveNotice::Report(orv::SaveError("browser storage", reason ? reason : "refused", full ? ENOSPC : EIO));
}
#endif
