// The menu, level list and splash pictures: drawn by the generated art (art/Pictures.cpp),
// registered here on their own so a caller can ask for the front end's pictures alone.
#include "art/Art.h"
#include "art/GeneratedArt.h"

namespace lexi {

void RegisterMenuArt(Resources& res, const std::shared_ptr<ArtCache>& art) {
    RegisterGeneratedPictures(res, "Menu/", art);
}

}  // namespace lexi
