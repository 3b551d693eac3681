/*
 * Ties each scene name to the function that builds its object tree; the Start builder also needs
 * the system language name, which its lambda asks of the game when the scene is built.
 */
#include "scenes/Scenes.h"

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
}

}  // namespace lexi
