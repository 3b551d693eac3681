#pragma once
// Registers the generated art with the engine's resources: face, plain and body materials
// under "CellMaterials/" and the pictures under "Main/", "Final/", "Particles/Textures/" and
// "App/" (the board's art brings the highlight and hint looks, the menu's art the "Menu/"
// pictures). Everything is made on first use (a theme's faces when its first board asks for
// them) and kept in the art cache the factories share.
#include <memory>
#include <string>
#include <vector>

namespace lexi {

class ArtCache;
class Resources;

void RegisterGeneratedArt(Resources& res, const std::shared_ptr<ArtCache>& art);
// The generated pictures whose paths start with prefix.
void RegisterGeneratedPictures(Resources& res, const std::string& prefix, const std::shared_ptr<ArtCache>& art);
// The highlight and hint looks under "MjCube/Looks/".
void RegisterTileLooks(Resources& res);

// Material paths the generated art answers (faces of every theme, plain colours, body, looks).
std::vector<std::string> GeneratedMaterialPaths();

// The highlight and hint looks: colours (no picture) of the glowing shells round a tile.
inline constexpr const char* kHighlightLookPath = "MjCube/Looks/Highlight";
inline constexpr const char* kHintLookPath = "MjCube/Looks/Hint";

}  // namespace lexi
