/*
 * Gives an engine its user interface by adding one UISystem to it.
 */
#include "platform/core/Systems.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace orv {

void AddEngineSystems(Engine& e) {
    e.AddSystem(std::make_unique<UISystem>());
}

}  // namespace orv
