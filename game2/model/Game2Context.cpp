// SPDX-License-Identifier: MIT
#include "game2/model/Game2Context.h"

#include <algorithm>
#include <utility>

#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2Session.h"
#include "platform/services/Text.h"

namespace orv::game2 {

// Tracks levels opened by advert, finds the following level and hands over a prepared session.
// Opened names are compared ignoring case, while the other two look-ups need an exact match.
bool Game2Context::IsLevelOpenedInTheSession(const std::string& name) const {
    return std::any_of(LevelsOpenedByAds.begin(), LevelsOpenedByAds.end(),
                       [&](const std::string& n) { return orv::text::EqualsIgnoreCase(n, name); });
}

void Game2Context::KeepLevelAsOpenedInTheSession(const std::string& name) {
    if (!IsLevelOpenedInTheSession(name)) LevelsOpenedByAds.push_back(name);
}

Game2LevelPtr Game2Context::GetNextLevel() const {
    if (!CurrentLevel) return nullptr;
    auto levels = Game2LevelsService().GetLevels(*this);
    // Matching goes by name because GetLevels builds new objects, so pointers would not be equal.
    auto it = std::find_if(levels.begin(), levels.end(),
                           [&](const Game2LevelPtr& l) { return l->Name == CurrentLevel->Name; });
    if (it == levels.end()) return nullptr;
    const auto position = it - levels.begin();
    // With 13 levels, positions 0 to 10 pass, and 11 and 12 give none. The signed cast keeps the
    // subtraction from wrapping on a short list.
    if (position >= static_cast<std::ptrdiff_t>(levels.size()) - 2) return nullptr;
    return *(it + 1);
}

std::shared_ptr<Game2Session> Game2Context::TakePrepared(const std::string& levelName) {
    if (!Prepared || Prepared->Level().Name != levelName) return nullptr;
    return std::exchange(Prepared, nullptr);
}

}  // namespace orv::game2
