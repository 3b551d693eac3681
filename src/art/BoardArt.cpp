#include "art/Art.h"

#include "platform/Resources.h"

namespace lexi {

void RegisterBoardArt(Resources& res) { (void)res; }

}  // namespace lexi
