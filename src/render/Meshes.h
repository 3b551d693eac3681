#pragma once
// Geometry of the meshes the renderer knows, built once at start-up.
#include <cstdint>
#include <vector>

namespace lexi {

// Interleaved vertex: position, normal, uv, face weight (1 on the picture face, 0 elsewhere).
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    float face;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// A box of half extents (hx, hy, hz) with edges rounded to radius r, `steps` segments per
// rounded edge. Its +y side carries the picture (uv 0..1 over the flat part, v down along -z,
// so a tile turned 270 degrees about x shows the picture upright); the other sides get their
// own 0..1 uv. Only triangles wholly on the flat +y side carry the picture (the bends show the
// body), so the picture's corner vertices are doubled where the bends begin. Steps 0 gives the lightest form (44 triangles): flat sides joined by one strip
// per edge and one triangle per corner, the normals still blending round the edges.
MeshData RoundedBox(float hx, float hy, float hz, float r, int steps);

// A unit quad in the xy plane facing -z (towards a camera looking along +z).
MeshData UnitQuad();

}  // namespace lexi
