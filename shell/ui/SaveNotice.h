// SPDX-License-Identifier: MIT
#pragma once
#include <exception>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace orv {

// A save that could not be written must not stop the screen: the failure is logged with
// its file and reason, and the player learns of it once per run from a small notice
// ("GOSaveNotice") that lives across scene loads, takes no taps and fades by itself.
class SaveNotice {
public:
    // Runs `save`; a failure is reported and swallowed. True when it saved.
    static bool Try(const std::function<void()>& save);
    static void Report(const std::exception& e);
    // The short reason shown to the player: the message's last ": " part.
    static std::string ReasonOf(const std::string& message);
    // The common causes in the player's language; empty for the others.
    static std::string ReasonFor(int code);
    // Whether the player has been told in this run.
    static bool Told();
    // A new run of the app: the next failure is told again.
    static void ResetRun();
    static constexpr float kShownSeconds = 4.0f;
    static constexpr float kFadeSeconds = 1.0f;
};

// The notice itself: shown, then faded out and removed.
class SaveNoticeToast : public ComponentT<SaveNoticeToast> {
public:
    const char* TypeName() const override { return "SaveNoticeToast"; }
    void Start() override;

private:
    Routine FadeOut();
};

}  // namespace orv
