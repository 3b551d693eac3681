#pragma once
// Shared pieces of the face painters: the face ground, shaded bodies, leaves and stems, and
// the drawers of each theme (one file per theme).
#include "art/Painter.h"

namespace lexi::art {

// Faces are square; the tile mesh maps the picture over its flat top and halfway into the
// rounded edge, so keep the subject about 10 px inside.
inline constexpr int kFacePx = 128;

// The ivory ground of a face, with a faint warm fall-off and grain.
void IvoryGround(Canvas& c, uint32_t seed, Rgba top = Hex(0xFBF7EA), Rgba bottom = Hex(0xEEE4CB));

// A body filled with a lit gradient (light from the upper left) and a soft rim.
void ShadedFill(Canvas& c, const Shape& s, Pt centre, float radius, Rgba base, float gloss = 0.55f);
// A gloss spot: a soft white ellipse.
void Gloss(Canvas& c, Pt at, float rx, float ry, float opacity = 0.6f);
// A leaf from base to tip, width at its widest, bent sideways by bend (a fraction of its length).
void Leaf(Canvas& c, Pt base, Pt tip, float width, Rgba colour, float bend = 0.15f, bool vein = true);
std::vector<Pt> LeafOutline(Pt base, Pt tip, float width, float bend);
// Points of an ellipse turned by angle (radians).
std::vector<Pt> EllipsePoints(Pt centre, float rx, float ry, float angle = 0, int n = 40);
// A plant stem or fruit stalk.
void Stem(Canvas& c, std::vector<Pt> pts, float width, Rgba colour = Hex(0x6B4423));
// An emoji drawn into box; false when the emoji font has none.
bool DrawEmoji(Canvas& c, char32_t codePoint, Box box);
// A soft contact shadow under a subject.
void GroundShadow(Canvas& c, Pt centre, float rx, float ry, float opacity = 0.18f);

// Theme painters: face index 0..33 onto a kFacePx canvas.
void DrawMahjongFace(Canvas& c, int face);
void DrawFruitFace(Canvas& c, int face);
void DrawGemFace(Canvas& c, int face);
void DrawPlantFace(Canvas& c, int face);
void DrawOracleFace(Canvas& c, int face);
// For faces whose font is missing: a picture that still differs for every face index.
void DrawFallbackFace(Canvas& c, int theme, int face);

// One gem (also used by menu pictures).
void DrawGem(Canvas& c, int face, Box box);

}  // namespace lexi::art
