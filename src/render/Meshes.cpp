#include "render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace lexi {

namespace {

// Sample positions along one axis of extent e: the rounded ends are sampled by angle so
// the bend gets evenly spaced rings, the flat middle needs no inner points.
std::vector<float> AxisSamples(float e, float r, int steps) {
    if (steps <= 0) return {-e + r, e - r};  // the flat part only
    std::vector<float> s;
    const float halfPi = 1.57079632679f;
    for (int k = 0; k <= steps; ++k) s.push_back(-e + r - r * std::cos(halfPi * k / steps));
    for (int k = steps; k >= 0; --k) s.push_back(e - r + r * std::cos(halfPi * k / steps));
    return s;
}

// Appends a triangle turned counter-clockwise seen from outside (the box is convex and centred).
void OutwardTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const float* p = m.vertices[a].pos;
    const float* q = m.vertices[b].pos;
    const float* t = m.vertices[c].pos;
    float e1[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, e2[3] = {t[0] - p[0], t[1] - p[1], t[2] - p[2]};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    float out = n[0] * (p[0] + q[0] + t[0]) + n[1] * (p[1] + q[1] + t[1]) + n[2] * (p[2] + q[2] + t[2]);
    if (out >= 0) m.indices.insert(m.indices.end(), {a, b, c});
    else m.indices.insert(m.indices.end(), {a, c, b});
}

// Joins the flat sides of a box built with no rounding steps: one strip across each edge and
// one triangle on each corner, their normals blending from side to side.
void Bevel(MeshData& m) {
    // The vertex of side (axis n, sign s) whose other coordinates have the given signs.
    auto at = [&m](int n, float s, const float signs[3]) {
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const MeshVertex& v = m.vertices[i];
            if (v.normal[n] * s < 0.5f) continue;
            bool match = true;
            for (int k = 0; k < 3; ++k)
                if (k != n && v.pos[k] * signs[k] <= 0) match = false;
            if (match) return static_cast<uint16_t>(i);
        }
        return uint16_t{0};
    };
    for (int na = 0; na < 3; ++na)
        for (int nb = na + 1; nb < 3; ++nb) {
            int third = 3 - na - nb;
            for (float sa : {-1.0f, 1.0f})
                for (float sb : {-1.0f, 1.0f}) {
                    float lo[3], hi[3];
                    lo[na] = hi[na] = sa;
                    lo[nb] = hi[nb] = sb;
                    lo[third] = -1;
                    hi[third] = 1;
                    uint16_t a0 = at(na, sa, lo), a1 = at(na, sa, hi), b0 = at(nb, sb, lo), b1 = at(nb, sb, hi);
                    OutwardTriangle(m, a0, a1, b1);
                    OutwardTriangle(m, a0, b1, b0);
                }
        }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const float signs[3] = {sx, sy, sz};
                OutwardTriangle(m, at(0, sx, signs), at(1, sy, signs), at(2, sz, signs));
            }
}

// A triangle that reaches from the picture side onto a bend would stretch the picture's edge
// over the bend, as a smear on the tile's sides: such triangles get copies of their picture
// corners that carry none.
void KeepPictureOnItsSide(MeshData& m) {
    std::vector<int> plainCopy(m.vertices.size(), -1);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        int onPicture = 0;
        for (int k = 0; k < 3; ++k) onPicture += m.vertices[m.indices[t + k]].face > 0.5f ? 1 : 0;
        if (onPicture == 0 || onPicture == 3) continue;
        for (int k = 0; k < 3; ++k) {
            uint16_t& i = m.indices[t + k];
            if (m.vertices[i].face <= 0.5f) continue;
            if (plainCopy[i] < 0) {
                MeshVertex v = m.vertices[i];
                v.face = 0;
                plainCopy[i] = static_cast<int>(m.vertices.size());
                m.vertices.push_back(v);
            }
            i = static_cast<uint16_t>(plainCopy[i]);
        }
    }
}

}  // namespace

MeshData RoundedBox(float hx, float hy, float hz, float r, int steps) {
    MeshData m;
    const float ext[3] = {hx, hy, hz};
    r = std::min({r, hx, hy, hz});
    // Each side: normal axis n with sign, tangent axes a and b with a x b = normal.
    struct Side {
        int n;
        float sign;
        int a, b;
    };
    constexpr Side sides[6] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    for (const Side& sd : sides) {
        auto sa = AxisSamples(ext[sd.a], r, steps), sb = AxisSamples(ext[sd.b], r, steps);
        uint16_t base = static_cast<uint16_t>(m.vertices.size());
        for (float vb : sb)
            for (float va : sa) {
                float p[3];
                p[sd.n] = sd.sign * ext[sd.n];
                p[sd.a] = va;
                p[sd.b] = vb;
                float inner[3], n[3], len = 0;
                for (int i = 0; i < 3; ++i) {
                    inner[i] = std::clamp(p[i], -(ext[i] - r), ext[i] - r);
                    n[i] = p[i] - inner[i];
                    len += n[i] * n[i];
                }
                len = std::sqrt(len);
                MeshVertex v{};
                for (int i = 0; i < 3; ++i) {
                    n[i] = len > 1e-6f ? n[i] / len : (i == sd.n ? sd.sign : 0.0f);
                    v.pos[i] = inner[i] + n[i] * r;
                    v.normal[i] = n[i];
                }
                if (sd.n == 1 && sd.sign > 0) {
                    // The picture side: x to the right, v from +z (top once turned) downwards.
                    v.uv[0] = (v.pos[0] / (hx - r * 0.5f)) * 0.5f + 0.5f;
                    v.uv[1] = 0.5f - (v.pos[2] / (hz - r * 0.5f)) * 0.5f;
                    v.face = n[1] > 0.999f ? 1.0f : 0.0f;
                } else {
                    v.uv[0] = (va / ext[sd.a]) * 0.5f + 0.5f;
                    v.uv[1] = 0.5f - (vb / ext[sd.b]) * 0.5f;
                    v.face = 0;
                }
                m.vertices.push_back(v);
            }
        uint16_t w = static_cast<uint16_t>(sa.size());
        for (size_t j = 0; j + 1 < sb.size(); ++j)
            for (size_t i = 0; i + 1 < w; ++i) {
                auto i0 = static_cast<uint16_t>(base + j * w + i), i1 = static_cast<uint16_t>(i0 + 1),
                     i2 = static_cast<uint16_t>(i0 + w + 1), i3 = static_cast<uint16_t>(i0 + w);
                m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
            }
    }
    if (steps <= 0) Bevel(m);
    KeepPictureOnItsSide(m);
    return m;
}

MeshData UnitQuad() {
    MeshData m;
    const float c[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& p : c) {
        MeshVertex v{};
        v.pos[0] = p[0];
        v.pos[1] = p[1];
        v.normal[2] = -1;
        v.uv[0] = p[0] + 0.5f;
        v.uv[1] = 0.5f - p[1];
        v.face = 1;
        m.vertices.push_back(v);
    }
    // Counter-clockwise seen from -z.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

}  // namespace lexi
