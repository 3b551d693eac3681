#include "art/Art.h"

#include "platform/Resources.h"

namespace lexi {

void RegisterMenuArt(Resources& res) { (void)res; }

}  // namespace lexi
