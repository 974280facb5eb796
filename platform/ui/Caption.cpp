// SPDX-License-Identifier: MIT
#include "platform/ui/Caption.h"

namespace orv {

// Finds an object's caption label through three lookups in turn, the first hit winning; a null
// object gives null.
Text* CaptionOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->GetComponent<Text>()) return t;
    if (GameObject* c = o->FindChild("Text"))
        if (auto* t = c->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

}  // namespace orv
