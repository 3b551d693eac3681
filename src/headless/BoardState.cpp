#include "headless/Driver.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void RegisterBoardStateSection() {}

}  // namespace lexi
