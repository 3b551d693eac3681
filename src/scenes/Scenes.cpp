#include "scenes/Scenes.h"

#include "scenes/Game.h"
#include "scenes/StartScene.h"

namespace lexi {

void RegisterGameScenes(Game& game) {
    game.engine().RegisterScene("Start", [&game](Engine& e) { BuildStartScene(e, game.SystemLanguageName()); });
}

}  // namespace lexi
