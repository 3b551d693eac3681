#include "scenes/StartScene.h"

#include <algorithm>
#include <iterator>

#include "frontend/StartScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace lexi {

namespace {

// The pictures the menu and the level list open with, and those of the house ads the menu's
// banner opens with. They are painted on first use; the splash paints one a frame, so the
// menu's first frame does not pay for all of them at once.
constexpr const char* kMenuPictures[] = {
    "Menu/Logo",          "Menu/pb_style_mahjong", "Menu/pb_style_fruit",   "Menu/pb_style_gm",
    "Menu/pb_style_plant", "Menu/PbEasy",          "Menu/PbMedium",         "Menu/PbExam",
    "Menu/PbLife",        "Menu/PbLeson",          "Menu/PbRandom",         "Menu/SelLightStyle",
    "Menu/SelLightDiff",  "Menu/SelLightFun",      "Menu/ButtonPrimary",    "Menu/ButtonSecondary",
    "Menu/ButtonRound",   "Menu/Panel",            "Menu/Header",           "Menu/LessonButton",
    "Menu/Star",          "Menu/Lock",             "Ads/Review",            "Ads/Browser",
    "Ads/Theme",
};

// Fills the splash's progress bar over the start scene's pause while the pictures are made.
// The splash's own two pictures come first, one a step, so the window's first frame shows the
// splash's plain colour and title at once instead of waiting for them to be painted.
class SplashProgress : public Component {
public:
    void Update(float dt) override {
        if (!backdropShown) {
            backdropShown = true;
            Show(backdrop, "Menu/Background");
        } else if (!logoShown) {
            logoShown = true;
            Show(logo, "Menu/Splash");
        } else if (next < std::size(kMenuPictures)) {
            engine().resources().Load<Sprite>(kMenuPictures[next++]);
        }
        shown = std::min(1.0f, shown + dt / duration);
        if (fill)
            if (auto* w = fill->GetComponent<Widget>()) w->SetAnchors(w->AnchorMin(), {shown, w->AnchorMax().y});
    }
    ObjRef fill;
    ObjRef backdrop;
    ObjRef logo;
    float duration = 0.75f;

private:
    void Show(const ObjRef& target, const char* picture) {
        if (!target) return;
        if (auto* image = target->GetComponent<Image>()) {
            image->SetSprite(engine().resources().Load<Sprite>(picture));
            if (image->GetSprite()) image->SetColor({1, 1, 1, 1});
        }
    }

    float shown = 0;
    size_t next = 0;
    bool backdropShown = false;
    bool logoShown = false;
};

}  // namespace

void BuildStartScene(Engine& engine, const std::string& systemLanguageName) {
    // First, so its step runs before every other component of every scene.
    GameObject* starter = engine.CreateObject("StartScript");
    starter->AddComponent<StartScript>(systemLanguageName);

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->Stretch();
    GameObject* splash = engine.CreateObject("Splash", canvas);
    auto* back = splash->AddComponent<Image>();
    back->Stretch();
    back->SetColor({0.99f, 0.95f, 0.88f, 1});  // the backdrop's own warm light, until it is painted

    GameObject* logo = engine.CreateObject("Logo", splash);
    auto* pic = logo->AddComponent<Image>();
    pic->Place(0.5f, 0.5f, 0, -190, 440, 302);  // as the menu shows it
    pic->SetColor({1, 1, 1, 0});  // shown once painted

    GameObject* title = engine.CreateObject("Title", splash);
    auto* t = title->AddComponent<Text>();
    t->Place(0.5f, 0.5f, 0, 40, 1000, 170);
    t->SetText("LexiTiles");
    t->SetFontSize(130);
    t->SetBold(true);
    t->SetColor({0.36f, 0.21f, 0.10f, 1});

    GameObject* progress = engine.CreateObject("Progress", splash);
    auto* track = progress->AddComponent<Image>();
    track->Place(0.5f, 0.5f, 0, 200, 600, 28);
    track->SetColor({0.55f, 0.36f, 0.20f, 0.30f});
    track->SetCornerRadius(14);
    GameObject* fillObj = engine.CreateObject("Fill", progress);
    auto* fill = fillObj->AddComponent<Image>();
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetColor({0.97f, 0.55f, 0.20f, 1});
    fill->SetCornerRadius(14);
    auto* splashProgress = progress->AddComponent<SplashProgress>();
    splashProgress->fill = fillObj;
    splashProgress->backdrop = splash;
    splashProgress->logo = logo;
}

}  // namespace lexi
