#include "game2/screens/Game2Resources.h"

namespace Game2 {

Game2Resources* Game2Resources::instance = nullptr;

}  // namespace Game2
