#include "scenes/Scenes.h"

#include <mutex>

#include "scenes/Game.h"
#include "scenes/SceneBuilders.h"
#include "scenes/StartScene.h"

namespace lexi {

void RegisterGameScenes(Game& game) {
    Engine& e = game.engine();
    e.RegisterScene("Start", [&game](Engine& en) { BuildStartScene(en, game.SystemLanguageName()); });
    e.RegisterScene("Menu", BuildMenuScene);
    e.RegisterScene("Level", BuildLevelScene);
    e.RegisterScene("MainGame", BuildMainGameScene);
    e.RegisterScene("MenuSub", BuildMenuSubScene);
    e.RegisterScene("LegacyHud", BuildLegacyHudScene);
    e.RegisterScene("Progress", BuildProgressScene);

    // The driver's state sections are process-wide; add them once.
    static std::once_flag sections;
    std::call_once(sections, [] {
        RegisterBoardStateSection();
        RegisterPlayStateSection();
        RegisterLearnStateSection();
    });
}

}  // namespace lexi
