// SPDX-License-Identifier: MIT
#include "EngineTestScene.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace orv {
namespace {

// Builds a small UI scene in code and registers its builder by name, so registering alone creates
// no objects. Build hangs everything on one canvas: four texts, one sprite shown twice, a button
// and a slider. A click goes from the button's listener to the CounterLabel on the same object,
// which rewrites the caption it points at.
const char* kArrow = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<rect x="4" y="4" width="92" height="92" rx="18" fill="#ffffff"/>
<path d="M22 50 L62 18 L62 38 L80 38 L80 62 L62 62 L62 82 Z" fill="#e8793a"/>
<circle cx="76" cy="22" r="9" fill="#3a7bd5"/></svg>)";

class CounterLabel : public ComponentT<CounterLabel> {
public:
    const char* TypeName() const override { return "CounterLabel"; }
    Text* label = nullptr;
    int clicks = 0;
    void References(orv::RefVisitor& visit) override { visit("label", label); }
    // Counts even with no label set. The caption is rebuilt from the full count, so its prefix
    // must match the "Clicks: 0" that Build starts with.
    void Bump() {
        ++clicks;
        if (label) label->SetText("Clicks: " + std::to_string(clicks));
    }
};

// Anchors to the parent's top centre, so offsets down the screen are negative: -90 for the title,
// -360 for the last text.
Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, int size, glm::vec2 pos, glm::vec2 sz) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->Anchor({0.5f, 1.0f}, pos, sz);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = Color::RGB(0x20243a);
    return t;
}

void Build() {
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    auto* bg = canvas->AddComponent<Image>();
    bg->color = Color::RGB(0xf3efe6);
    MakeText(canvas, "TextTitle", "Orvalis engine", 56, {0, -90}, {640, 90})->bold = true;
    MakeText(canvas, "TextGerman", "Grüße: Fußgänger übten Äpfel", 34, {0, -200}, {660, 60});
    MakeText(canvas, "TextRussian", "Привет, мир! Съешь же ещё", 34, {0, -270}, {660, 60});
    MakeText(canvas, "TextLines", "First line\r\nSecond line", 30, {0, -360}, {660, 100});

    auto sprite = Sprite::FromSvg("engine-arrow", kArrow);
    GameObject* pic = GameObject::CreateUI("ImagePlain", canvas);
    pic->rect()->Anchor({0.5f, 1.0f}, {-150, -560}, {220, 220});
    pic->AddComponent<Image>()->SetSprite(sprite);
    // Shares ImagePlain's sprite, size and height; the flag sits on the rect, not the picture. The
    // arrow and off-centre dot make the mirroring visible.
    GameObject* mir = GameObject::CreateUI("ImageMirrored", canvas);
    mir->rect()->Anchor({0.5f, 1.0f}, {150, -560}, {220, 220});
    mir->rect()->SetMirrored(true);
    mir->AddComponent<Image>()->SetSprite(sprite);

    GameObject* btnObj = GameObject::CreateUI("ButtonCount", canvas);
    btnObj->rect()->Anchor({0.5f, 1.0f}, {0, -820}, {420, 110});
    btnObj->AddComponent<Image>()->color = Color::RGB(0x3a7bd5);
    auto* btn = btnObj->AddComponent<Button>();
    Text* cap = MakeText(btnObj, "Text", "Clicks: 0", 36, {0, 0}, {400, 100});
    // Replaces the top-centre placement from MakeText, which suits children of the canvas.
    cap->gameObject()->rect()->Stretch();
    cap->color = Color::White();
    auto* counter = btnObj->AddComponent<CounterLabel>();
    counter->label = cap;
    btn->onClick.AddListener([counter] { counter->Bump(); });

    GameObject* sl = GameObject::CreateUI("SliderValue", canvas);
    sl->rect()->Anchor({0.5f, 1.0f}, {0, -980}, {500, 60});
    sl->AddComponent<Image>()->color = Color::RGB(0xd5d9e6);
    GameObject* fill = GameObject::CreateUI("Fill", sl);
    fill->AddComponent<Image>()->color = Color::RGB(0xe8793a);
    fill->rect()->sizeDelta = {0, 0};
    auto* slider = sl->AddComponent<Slider>();
    slider->fillRect = fill->rect();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Comes after the range, so that 5 is read against 0 to 10, half way.
    slider->SetValueWithoutNotify(5);
}

}  // namespace

void RegisterEngineTestScene() { Engine::RegisterScene("EngineTestScene", Build); }

}  // namespace orv
