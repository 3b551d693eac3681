/*
 * Rasterizes ImGui triangles in software. Draw walks the command lists, moves clip rectangles and
 * vertices into the frame's own pixels and passes each triangle on. Triangle finds one span of
 * covered pixels per row, then either fills it with a solid colour or blends it pixel by pixel,
 * with coverage sampled from the atlas. Results pile up in the frame's pixel buffer, so later
 * triangles lie over earlier ones.
 */
#include "render/SoftRaster.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace lexi {

namespace {

// GL_LINEAR on a clamped one-channel texture, 0..1.
float Sample(const CoverageImage& t, float u, float v) {
    // Without an atlas image everything counts as fully covered, so shapes keep their plain vertex
    // colours.
    if (!t.pixels || t.width <= 0 || t.height <= 0) return 1.0f;
    // Texel centres sit at half positions. With width 4, u = 0.5 gives x = 1.5, an equal mix of
    // texels 1 and 2.
    float x = u * t.width - 0.5f, y = v * t.height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&t](int i, int j) {
        // At u = 0 the left neighbour is texel -1; clamping repeats the border texel instead of
        // reading outside the image.
        i = std::clamp(i, 0, t.width - 1);
        j = std::clamp(j, 0, t.height - 1);
        return t.pixels[static_cast<size_t>(j) * t.width + i] / 255.0f;
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line a-b the
// point lies. For (0,0), (4,0), (0,4) it is 16, positive for a clockwise turn on screen, where y
// points down.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Of two triangles sharing an edge, a pixel centre exactly on it belongs to one only, so
// translucent shapes show no seam along their diagonals.
bool OwnsTies(float ax, float ay, float bx, float by) { return by > ay || (by == ay && bx < ax); }

}  // namespace

void SoftFrame::Blend(uint32_t& dst, float r, float g, float b, float a) const {
    if (a <= 0.0f) return;
    a = std::min(a, 1.0f);
    auto ch = [&](int shift, float src) {
        float d = static_cast<float>((dst >> shift) & 0xFF) / 255.0f;
        return static_cast<uint32_t>(std::lround(std::clamp(src * a + d * (1.0f - a), 0.0f, 1.0f) * 255.0f)) << shift;
    };
    dst = ch(16, r) | ch(8, g) | ch(0, b);
}

void SoftFrame::Draw(const ImDrawData& data, const CoverageImage& atlas, void* atlasId) {
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            if (cmd.GetTexID() != atlasId) {
                ++skippedCommands;
                continue;
            }
            // Subtracting the display position and the frame's origin gives frame pixels: with the
            // display at 0 and an origin of 100, a vertex at 130 lands at 30.
            const float dx = data.DisplayPos.x + static_cast<float>(ox), dy = data.DisplayPos.y + static_cast<float>(oy);
            // Left and top round down, right and bottom round up and are exclusive, so 10.4 to
            // 20.2 becomes 10 to 21. Limiting the box to the frame also keeps the row writes in
            // Triangle inside the pixel buffer.
            int clip[4] = {std::max(0, static_cast<int>(std::floor(cmd.ClipRect.x - dx))),
                           std::max(0, static_cast<int>(std::floor(cmd.ClipRect.y - dy))),
                           std::min(w, static_cast<int>(std::ceil(cmd.ClipRect.z - dx))),
                           std::min(h, static_cast<int>(std::ceil(cmd.ClipRect.w - dy)))};
            if (clip[2] <= clip[0] || clip[3] <= clip[1]) continue;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                Vertex v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices count from the command's own vertex offset, so both offsets are
                    // needed to find the vertex.
                    const ImDrawVert& d = list->VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i) + k])];
                    v[k].x = d.pos.x - dx;
                    v[k].y = d.pos.y - dy;
                    v[k].u = d.uv.x;
                    v[k].v = d.uv.y;
                    ImVec4 c = ImGui::ColorConvertU32ToFloat4(d.col);
                    v[k].c[0] = c.x;
                    v[k].c[1] = c.y;
                    v[k].c[2] = c.z;
                    v[k].c[3] = c.w;
                }
                Triangle(v[0], v[1], v[2], atlas, clip);
            }
        }
    }
}

void SoftFrame::Triangle(const Vertex& a, const Vertex& b0, const Vertex& c0, const CoverageImage& atlas,
                         int clip[4]) {
    float area = Edge(a.x, a.y, b0.x, b0.y, c0.x, c0.y);
    // A triangle without area covers nothing, and the weights below divide by the area.
    if (std::fabs(area) < 1e-12f) return;
    // Turned so that inside means every edge function positive.
    const Vertex& b = area > 0 ? b0 : c0;
    const Vertex& c = area > 0 ? c0 : b0;
    area = std::fabs(area);
    int x0 = std::max(clip[0], static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(clip[2], static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(clip[1], static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(clip[3], static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x1 <= x0 || y1 <= y0) return;
    // Plain shapes (every vertex the same colour on the atlas's white texel) are one colour.
    bool flat = a.u == b.u && a.u == c.u && a.v == b.v && a.v == c.v;
    for (int k = 0; k < 4 && flat; ++k) flat = a.c[k] == b.c[k] && a.c[k] == c.c[k];
    // With one texture position for all three vertices, a single sample gives the coverage of
    // every pixel.
    float flatAlpha = flat ? a.c[3] * Sample(atlas, a.u, a.v) : 0;
    if (flat && flatAlpha <= 0) return;
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint32_t solid = byte(a.c[0]) << 16 | byte(a.c[1]) << 8 | byte(a.c[2]);
    const bool opaque = flat && flatAlpha >= 0.999f;
    // Each edge is named after the vertex opposite it, which lets its value serve as that vertex's
    // weight later.
    const bool tieA = OwnsTies(b.x, b.y, c.x, c.y), tieB = OwnsTies(c.x, c.y, a.x, a.y),
               tieC = OwnsTies(a.x, a.y, b.x, b.y);
    auto inside = [&](float pxc, float py, float& ea, float& eb, float& ec) {
        ea = Edge(b.x, b.y, c.x, c.y, pxc, py);
        eb = Edge(c.x, c.y, a.x, a.y, pxc, py);
        ec = Edge(a.x, a.y, b.x, b.y, pxc, py);
        if (ea < 0 || eb < 0 || ec < 0) return false;
        return !((ea == 0 && !tieA) || (eb == 0 && !tieB) || (ec == 0 && !tieC));
    };
    const float ex[3][4] = {{b.x, b.y, c.x, c.y}, {c.x, c.y, a.x, a.y}, {a.x, a.y, b.x, b.y}};
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        // Each edge function is linear along the row: the inside is one span, found from the
        // three edges and then checked pixel-exactly at its ends.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1 - 1);
        bool empty = false;
        for (const auto& e : ex) {
            float slope = -(e[3] - e[1]);  // d(edge)/d(px)
            // The edge value at the centre of pixel 0; at pixel x it is at0 + slope * x.
            float at0 = Edge(e[0], e[1], e[2], e[3], 0.5f, py);
            // A horizontal edge has the same value along the whole row, so it either rules the row
            // out or sets no limit.
            if (slope == 0) {
                if (at0 < 0) empty = true;
                continue;
            }
            // With at0 = -7 and slope 2 the zero lies at 3.5, so lo becomes 3; the exact test
            // below then drops pixel 3 and starts at 4.
            float cross = -at0 / slope;  // pixel index (x + 0.5 - 0.5) where the edge is zero
            if (slope > 0) lo = std::max(lo, std::floor(cross));
            else hi = std::min(hi, std::ceil(cross));
        }
        // Checked before the conversion to int: a nearly horizontal edge can put its crossing far
        // outside the range of an int, while values that pass stay close to the clip box.
        if (empty || lo > hi + 1) continue;
        // One spare pixel at each end absorbs rounding in the division; the two loops below trim
        // the span with the exact test.
        int l = std::max(x0, static_cast<int>(lo) - 1), r = std::min(x1 - 1, static_cast<int>(hi) + 1);
        float ea, eb, ec;
        while (l <= r && !inside(l + 0.5f, py, ea, eb, ec)) ++l;
        while (r >= l && !inside(r + 0.5f, py, ea, eb, ec)) --r;
        // A thin triangle can cross a row without covering any pixel centre.
        if (l > r) continue;
        uint32_t* row = px.data() + static_cast<size_t>(y) * w;
        if (opaque) {
            std::fill(row + l, row + r + 1, solid);
            continue;
        }
        for (int x = l; x <= r; ++x) {
            if (flat) {
                Blend(row[x], a.c[0], a.c[1], a.c[2], flatAlpha);
                continue;
            }
            // Called for the three edge values only; the span already settled that the pixel is
            // covered.
            inside(x + 0.5f, py, ea, eb, ec);
            // The edge values add up to the full area, so the weights sum to 1. At a vertex its
            // own weight is 1 and the others are 0.
            float la = ea / area, lb = eb / area, lc = ec / area;
            float col[4];
            for (int k = 0; k < 4; ++k) col[k] = a.c[k] * la + b.c[k] * lb + c.c[k] * lc;
            float cover = Sample(atlas, a.u * la + b.u * lb + c.u * lc, a.v * la + b.v * lb + c.v * lc);
            Blend(row[x], col[0], col[1], col[2], col[3] * cover);
        }
    }
}

}  // namespace lexi
