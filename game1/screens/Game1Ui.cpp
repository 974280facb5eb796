/*
 * Label and object helpers that tolerate null: a null argument or missing label gives null or
 * changes nothing. CaptionOf prefers the label on the child named "Text" and falls back to a wider
 * search.
 */
#include "game1/screens/Game1Ui.h"

namespace orv::game1::ui {

Text* CaptionOf(GameObject* o) {
    if (!o) return nullptr;
    if (GameObject* c = o->FindChild("Text"))
        if (auto* t = c->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

Text* FirstText(GameObject* o) { return o ? o->GetComponentInChildren<Text>(true) : nullptr; }

void SetCaption(Button* b, const std::string& text) {
    if (!b) return;
    if (Text* t = FirstText(b->gameObject())) t->SetText(text);
}

void SetText(Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace orv::game1::ui
