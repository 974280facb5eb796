// SPDX-License-Identifier: MIT
#include "shell/ui/Lookups.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace orv::ui {

// Finds objects and labels and changes them, passing over null so that lookups can be chained
// without checks.
Text* FirstText(GameObject* o) { return o ? o->GetComponentInChildren<Text>(true) : nullptr; }

GameObject* Below(GameObject* root, const std::string& nameOrPath) {
    if (!root) return nullptr;
    // A direct match wins over one of the same name deeper down.
    if (GameObject* c = root->FindChild(nameOrPath)) return c;
    return root->FindDescendant(nameOrPath);
}

void SetCaption(Button* b, const std::string& text) {
    if (b) SetText(CaptionOf(b->gameObject()), text);
}

void SetFirstLabel(Button* b, const std::string& text) {
    if (b) SetText(FirstText(b->gameObject()), text);
}

void SetText(Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

void SetText(GameObject* o, const std::string& text) {
    if (o) SetText(o->GetComponent<Text>(), text);
}

void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

std::string Format(std::string text, const std::string& arg0, const std::string& arg1) {
    auto replace = [&text](const std::string& key, const std::string& value) {
        // The search resumes behind the inserted value, so an argument containing its own
        // placeholder cannot loop forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    replace("{0}", arg0);
    replace("{1}", arg1);
    return text;
}

void SizeEntryList(GameObject* content, const Button* entry, size_t count) {
    if (!content || !entry) return;
    const RectTransform* rt = entry->gameObject()->rect();
    // With equal vertical anchors sizeDelta.y is the height itself; otherwise it is only a
    // difference from the parent's, so the resolved size is used.
    const float h = rt->anchorMin.y == rt->anchorMax.y ? rt->sizeDelta.y : rt->size().y;
    // The 10 matches the grid spacing in AddEntryList, and two spare rows are added: height 96.5
    // and 10 entries give (96 + 10) * 12 = 1272.
    content->rect()->SetSizeWithCurrentAnchors(1, (std::trunc(h) + 10.0f) * static_cast<float>(count + 2));
}

}  // namespace orv::ui
