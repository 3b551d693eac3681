#include "headless/Driver.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

void RegisterPlayStateSection() {}

}  // namespace lexi
