#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void BuildBoardObjects(Engine& engine) {
    engine.CreateObject("Scripts")->AddComponent<MakeCube>();
    // The board root stays hidden until the board shows it, at the origin with no turn, so
    // layout positions are the same in the world and inside the root.
    GameObject* root = engine.CreateObject("MjMastObj");
    root->SetActive(false);
    engine.CreateObject("CamTarget");
}

}  // namespace lexi
