#pragma once

namespace orv {

// The sound effects; the value is the position of the effect's source on "GOSFXManager".
enum class AudioClip : int {
    Click1 = 0,
    Click2 = 1,
    Click3 = 2,
    Click4 = 3,
    Trash = 4,
    Hint = 5,
    Hint2 = 6,
    Succes = 7,
    CubeError = 8,
    CubeSelect = 9,
    CubeDeselect = 10,
    CubeDrawLine = 11,
    CubeRemoveLine = 12,
    LevelWon = 13,
    LevelLost = 14,
    BestTimeOver = 15,
};
inline constexpr int kAudioClipCount = 16;

// "Click1" ... "BestTimeOver"; the clip and file names use it. "" outside the range.
const char* AudioClipName(AudioClip clip);

}  // namespace orv
