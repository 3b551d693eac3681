#pragma once
// Whether a flat picture fills the whole view: then the renderer draws it once into its own
// image and copies that under each frame instead of drawing it again.

namespace lexi {

// corners: a convex quad's four corners in order round it, in clip space (x, y, z, w).
// True when every point of the view lies inside it; false if any corner is behind the eye.
bool QuadCoversView(const float corners[4][4]);

}  // namespace lexi
