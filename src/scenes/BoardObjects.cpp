#include "platform/Engine.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void BuildBoardObjects(Engine& engine) {
    engine.CreateObject("Scripts");
    engine.CreateObject("MjMastObj");
    engine.CreateObject("CamTarget");
}

}  // namespace lexi
