#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "scenes/SceneBuilders.h"
#include "state/ScenePaths.h"

namespace lexi {

void BuildBoardObjects(Engine& engine) {
    engine.CreateObject(kBoardPath)->AddComponent<MakeCube>();
    // The board root stays hidden until the board shows it, at the origin with no turn, so
    // layout positions are the same in the world and inside the root.
    GameObject* root = engine.CreateObject(kBoardRootPath);
    root->SetActive(false);
    engine.CreateObject(kCamTargetPath);
}

}  // namespace lexi
