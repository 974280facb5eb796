/*
 * Builds a simple screen for a game's level selection or play scene, with a title, the game's icon
 * and a way back. BuildPlaceholderScene lays out the widgets and passes game and play to a
 * PlaceholderScreen component, whose Start writes the title and connects the close button. Both
 * fields must therefore be set before Start runs.
 */
#include "platform/ui/RectTransform.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/scenes/SceneKit.h"
#include "shell/scenes/ShellScenes.h"
#include "shell/ui/Style.h"

namespace orv::scenes {
namespace {
using namespace orv::style;

// Writes the title and sends the back button to where the real screen's would go.
class PlaceholderScreen : public ComponentT<PlaceholderScreen> {
public:
    const char* TypeName() const override { return "PlaceholderScreen"; }
    // Picks the title, the icon and the way back. Values other than 1 and 2 count as game 3 for
    // title and navigation, while the icon path uses the number itself.
    int game = 1;
    // True for the play screen, false for the level selection.
    bool play = false;
    Button* ButtonClose = nullptr;

    void Start() override {
        if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
        if (GameObject* o = GameObject::Find("PanelUp/TextGameTitle"))
            if (auto* t = o->GetComponent<Text>())
                t->SetText(game == 1 ? ResMngr::Game1Name() : game == 2 ? ResMngr::Game2Name() : ResMngr::Game3Name());
    }

    // Goes one level up: from game 2's play screen to game 2's levels, from any level selection to
    // the main menu.
    void ButtonClose_onClick() {
        PlaySFX(AudioClip::Click4);
        auto& ctx = GameContext::Instance();
        if (!play) ctx.LoadSceneMain();
        else if (game == 1) ctx.LoadSceneGame1Levels();
        else if (game == 2) ctx.LoadSceneGame2Levels();
        else ctx.LoadSceneGame3Levels();
    }

    // Only the pointer needs mapping to the clone's button.
    void RemapReferences(const CloneMap& m) override { ButtonClose = m.Map(ButtonClose); }
};

}  // namespace

void BuildPlaceholderScene(int game, bool play) {
    AddSoundObjects();
    GameObject* canvas = MakeScreen();
    // The title is left empty here and written in Start, where the game's name is looked up.
    TitleBar bar = MakeTitleBar(canvas, "", true);

    GameObject* card = GameObject::CreateUI("PanelCard", canvas);
    Place(card, {0.5f, 0.5f}, {0.0f, 20.0f}, {520.0f, 520.0f});
    auto* shape = card->AddComponent<Image>();
    shape->sprite = RoundedSprite({520.0f, 520.0f}, 48.0f, colors::Card, colors::CardLip, 10.0f);
    shape->raycastTarget = false;
    GameObject* icon = GameObject::CreateUI("Image", card);
    Place(icon, {0.5f, 0.5f}, {0.0f, 5.0f}, {340.0f, 340.0f});
    auto* img = icon->AddComponent<Image>();
    // Game 2, for example, shows "sprites/shell/icon_game2.svg", so that picture has to exist for
    // each game passed in.
    img->sprite = Picture("sprites/shell/icon_game" + std::to_string(game) + ".svg");
    img->preserveAspect = true;
    img->raycastTarget = false;

    GameObject* ctrl = GameObject::CreateUI("GOControllerPlaceholder", canvas);
    ctrl->rect()->Stretch();
    auto* screen = ctrl->AddComponent<PlaceholderScreen>();
    screen->game = game;
    screen->play = play;
    screen->ButtonClose = bar.close;

    // The real screens carry the same: a banner on the selection screens, and the one
    // full-screen advert component on every screen that asks for adverts.
    AddAdverts(!play, true);
    // The handler gets the title bar's own close button, so both ways back share one target.
    AddBackKey(bar.close);
}

}  // namespace orv::scenes
