// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/SceneDriver.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/AppRunTest.h"

namespace orv::test {

// A review picture and, beside it in texts.tsv, every text it shows: its pixel size and
// whether its drawn block leaves its own rect; in buttons.tsv every button that takes a
// tap, with its size in output pixels. Small or spilling texts and small targets can so be
// found without reading every picture.
inline bool ReviewShot(SceneDriver& d, const std::string& path) {
    if (!d.Screenshot(path)) return false;
    namespace fs = std::filesystem;
    std::ofstream out(fs::path(path).parent_path() / "texts.tsv", std::ios::app);
    const std::string shot = fs::path(path).stem().string();
    for (Text* t : GameObject::FindObjectsOfType<Text>(false)) {
        if (t->text().empty() || t->shownPixelSize() <= 0 || (t->color * t->tint).a <= 0.0f) continue;
        glm::vec2 k[4];
        t->gameObject()->rect()->WorldCorners(k);
        const glm::vec2 lo = glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3]));
        const glm::vec2 hi = glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3]));
        const bool spills = t->shownMin().x < lo.x - 0.5f || t->shownMin().y < lo.y - 0.5f ||
                            t->shownMax().x > hi.x + 0.5f || t->shownMax().y > hi.y + 0.5f;
        // A picture beside it (a sibling) that the drawn block runs into.
        std::string over;
        if (GameObject* parent = t->gameObject()->parent())
            for (auto& sib : parent->children()) {
                auto* img = sib->GetComponent<Image>();
                if (sib.get() == t->gameObject() || !img || !sib->activeInHierarchy() || !img->sprite) continue;
                glm::vec2 c[4];
                sib->rect()->WorldCorners(c);
                const glm::vec2 a = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
                const glm::vec2 b = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
                if (t->shownMin().x < b.x - 0.5f && t->shownMax().x > a.x + 0.5f && t->shownMin().y < b.y - 0.5f &&
                    t->shownMax().y > a.y + 0.5f)
                    over += " overlaps " + sib->name();
            }
        std::string line = t->DisplayText();
        for (char& c : line)
            if (c == '\n' || c == '\t') c = ' ';
        out << shot << '\t' << t->shownPixelSize() << '\t' << (spills ? "spills" : "") << over << '\t'
            << t->gameObject()->Path() << '\t' << line.substr(0, 60) << '\n';
    }
    int w = 720, h = 1280;
    TestOutputSize(w, h);
    const float scale = ScreenMapping::For(w, h).scale;
    std::ofstream targets(fs::path(path).parent_path() / "buttons.tsv", std::ios::app);
    for (Button* b : GameObject::FindObjectsOfType<Button>(false)) {
        if (!b->interactable()) continue;
        glm::vec2 k[4];
        b->gameObject()->rect()->WorldCorners(k);
        const glm::vec2 size = glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3])) -
                               glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3]));
        targets << shot << '\t' << static_cast<int>(size.x * scale) << '\t' << static_cast<int>(size.y * scale)
                << '\t' << b->gameObject()->Path() << '\n';
    }
    return true;
}

}  // namespace orv::test
