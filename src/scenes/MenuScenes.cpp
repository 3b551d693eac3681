#include "platform/Engine.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void BuildMenuScene(Engine& engine) { (void)engine; }
void BuildLevelScene(Engine& engine) { (void)engine; }
void BuildMenuSubScene(Engine& engine) { (void)engine; }
void BuildLegacyHudScene(Engine& engine) { (void)engine; }

}  // namespace lexi
