#pragma once
// Every resource the game loads by path is made here, procedurally, and registered with the
// engine's resources (eagerly, or through factories so a theme is only drawn when used). The
// drawn pictures are kept in one art cache, shared by the factories of those resources.
#include <memory>

#include "art/ArtCache.h"

namespace lexi {

class Resources;

// Tile, highlight and hint templates, face and colour materials, intro paths, the match effect.
void RegisterBoardArt(Resources& res);
// Play-scene sounds and the final effect.
void RegisterPlayArt(Resources& res);
// Menu, level list and splash pictures.
void RegisterMenuArt(Resources& res, const std::shared_ptr<ArtCache>& art);
// The finished generated art (art/GeneratedArt.h). Factories are asked in the order they
// were registered, so registering these first lets them answer before the others.
void RegisterGeneratedArt(Resources& res, const std::shared_ptr<ArtCache>& art);

inline void RegisterArt(Resources& res, const std::shared_ptr<ArtCache>& art = std::make_shared<ArtCache>()) {
    RegisterGeneratedArt(res, art);
    RegisterBoardArt(res);
    RegisterPlayArt(res);
    RegisterMenuArt(res, art);
}

}  // namespace lexi
