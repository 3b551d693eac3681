#include "scenes/StartScene.h"

#include "frontend/StartScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace lexi {

void BuildStartScene(Engine& engine, const std::string& systemLanguageName) {
    GameObject* starter = engine.CreateObject("StartScript");
    starter->AddComponent<StartScript>(systemLanguageName);

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* splash = engine.CreateObject("Splash", canvas);
    auto* back = splash->AddComponent<Image>();
    back->color = {0.98f, 0.95f, 0.88f, 1};
    GameObject* title = engine.CreateObject("Title", splash);
    auto* t = title->AddComponent<Text>();
    t->Place(0.5f, 0.45f, 0, 0, 900, 160);
    t->text = "LexiTiles";
    t->fontSize = 120;
    t->bold = true;
    GameObject* progress = engine.CreateObject("Progress", splash);
    auto* bar = progress->AddComponent<Scrollbar>();
    bar->Place(0.5f, 0.62f, 0, 0, 600, 24);
    bar->value = 0;
    bar->enabled = false;  // shows progress, takes no input
}

}  // namespace lexi
