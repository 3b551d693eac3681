/*
 * Divides a quad's corners by w and tests the view square's four corners against its edges; since
 * the quad is convex, holding those four means holding the whole view.
 */
#include "render/ViewCover.h"

#include <initializer_list>

namespace lexi {

bool QuadCoversView(const float corners[4][4]) {
    float q[4][2];
    for (int i = 0; i < 4; ++i) {
        if (corners[i][3] <= 1e-6f) return false;
        q[i][0] = corners[i][0] / corners[i][3];
        q[i][1] = corners[i][1] / corners[i][3];
    }
    // The view's corners each on the inner side of all four edges (either winding).
    for (float vx : {-1.0f, 1.0f})
        for (float vy : {-1.0f, 1.0f}) {
            int sides = 0;
            for (int i = 0; i < 4; ++i) {
                const float* a = q[i];
                const float* b = q[(i + 1) % 4];
                float cross = (b[0] - a[0]) * (vy - a[1]) - (b[1] - a[1]) * (vx - a[0]);
                // Zero sets both bits, so a quad with an edge exactly through a view corner, such
                // as one spanning -1 to 1, is refused.
                sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
            }
            if (sides != 1 && sides != 2) return false;
        }
    return true;
}

}  // namespace lexi
