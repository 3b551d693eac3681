#include "platform/Engine.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void BuildMainGameScene(Engine& engine) { BuildBoardObjects(engine); }

}  // namespace lexi
