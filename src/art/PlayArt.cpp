#include "art/Art.h"

#include "platform/Resources.h"

namespace lexi {

void RegisterPlayArt(Resources& res) { (void)res; }

}  // namespace lexi
