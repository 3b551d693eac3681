/*
 * Draws the scene with OpenGL. RenderTo walks the object tree through Collect, which fills
 * per-frame lists, then draws them in a fixed order: backdrops, solid meshes, shells, effects.
 * DrawDirect uses it for moving frames, while Refine averages several shifted renders into an
 * off-screen layer that PresentCache copies back and BeginPart lends out in pieces. The same layer
 * also caches a full-view backdrop between stills, so cacheSamples and backdropKey together tell
 * what it holds. Sprite and effect entries are ranges into the shared vertex array unlit, valid
 * until the next RenderTo, which DrawOverlay depends on.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/Meshes.h"
#include "render/ViewCover.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace lexi {

namespace {

// Tile proportions in the tile's own space (the board spaces cells 1 unit apart): a small
// gap between neighbours keeps single tiles readable inside a block letter.
constexpr float kTileHalfX = 0.47f, kTileHalfY = 0.44f, kTileHalfZ = 0.47f, kTileRadius = 0.12f;
constexpr float kShellGrow = 1.22f;  // highlight and hint shells: their rim is the halo

// Pairs a mesh name used by scene objects with the way it is drawn; Init copies the table into the
// map that KindOf searches.
struct KindName {
    const char* name;
    Renderer::MeshKind kind;
};
// The names do not mirror the kinds: "tileHint" gives the steady Highlight shell, while "tileMask"
// gives the breathing HintShell. "box" and "cube" are two names for one mesh.
constexpr KindName kKindNames[] = {
    {"tile", Renderer::MeshKind::Tile},          {"tileHint", Renderer::MeshKind::Highlight},
    {"tileMask", Renderer::MeshKind::HintShell}, {"quad", Renderer::MeshKind::Quad},
    {"box", Renderer::MeshKind::Box},            {"cube", Renderer::MeshKind::Box},
};

// Locations 0 to 3 advance per vertex and 4 to 8 per instance; the numbers must agree with the
// attribute set-up in Init and DrawBuckets. iM0 to iM3 are the columns of the instance's world
// matrix, so one draw call can place a whole bucket of meshes.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aFace;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out float vFace;
out vec4 vTint;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vUv = aUv;
    vFace = aFace;
    vTint = iTint;
    gl_Position = uViewProj * w;
}
)";

// Mode 0: lit tile (picture on the face side over the body); 1: tint of a shell; 2: its halo.
const char* kLitFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in float vFace;
in vec4 vTint;
uniform vec3 uEye;
uniform vec3 uKey;
uniform vec3 uFill;
uniform vec4 uFaceColor;
uniform vec4 uBodyColor;
uniform sampler2D uFaceTex;
uniform sampler2D uBodyTex;
uniform int uMode;
uniform float uAlpha;
uniform int uFaceTextured;
uniform int uBodyTextured;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    if (uMode == 1) {
        float rim = 1.0 - abs(dot(n, v));
        oColor = vec4(mix(uFaceColor.rgb, vec3(1.0), 0.25), uAlpha * (0.5 + 0.5 * rim));
        return;
    }
    if (uMode == 2) {
        oColor = vec4(uFaceColor.rgb, uAlpha);
        return;
    }
    // Plain tiles (most of a board) sample nothing.
    vec3 base = uBodyColor.rgb;
    if (uBodyTextured == 1) base *= texture(uBodyTex, vUv).rgb;
    if (vFace > 0.5) {
        vec4 f = uFaceColor;
        if (uFaceTextured == 1) f *= texture(uFaceTex, clamp(vUv, 0.0, 1.0));
        base = mix(base, f.rgb, f.a);
    }
    base *= vTint.rgb;
    vec3 key = uKey;
    vec3 fill = uFill;
    float hemi = 0.5 + 0.5 * dot(n, normalize(key + fill));
    vec3 ambient = mix(vec3(0.30, 0.29, 0.33), vec3(0.46, 0.46, 0.44), hemi);
    vec3 h = normalize(key + v);
    float s = max(dot(n, h), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;  // s^32 without pow
    float specular = s * 0.22;
    vec3 c = base * (ambient + max(dot(n, key), 0.0) * vec3(0.72, 0.70, 0.64) +
                     max(dot(n, fill), 0.0) * vec3(0.20, 0.22, 0.26)) + vec3(specular);
    oColor = vec4(c, 1.0);
}
)";

// Positions arrive already in world space, because sprites and effects are expanded into triangles
// on the CPU, so there is no model matrix here. The three locations match the Vertex2 layout that
// Init describes.
const char* kUnlitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kUnlitFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

// One triangle that covers the viewport, sampling a texture 1:1.
const char* kBlitVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1 so that whatever alpha the layer holds never reaches the target. Refine
// still gets a weighted mix from this shader because its weight comes from the blend constant, not
// from the source alpha.
const char* kBlitFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// Builds a world or view matrix from position, rotation and scale. Each of the first three columns
// is a rotated axis times its scale, which lets Column return a scaled axis and Degenerate spot a
// collapsed one. The quaternion must have unit length for the rotation part to be a pure rotation.
gl::Mat4 Compose(const Vec3& p, const Quat& q, const Vec3& s) {
    // Column-major T * R * S.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z,
          wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    gl::Mat4 m;
    m.m[0] = (1 - 2 * (yy + zz)) * s.x;
    m.m[1] = 2 * (xy + wz) * s.x;
    m.m[2] = 2 * (xz - wy) * s.x;
    m.m[3] = 0;
    m.m[4] = 2 * (xy - wz) * s.y;
    m.m[5] = (1 - 2 * (xx + zz)) * s.y;
    m.m[6] = 2 * (yz + wx) * s.y;
    m.m[7] = 0;
    m.m[8] = 2 * (xz + wy) * s.z;
    m.m[9] = 2 * (yz - wx) * s.z;
    m.m[10] = (1 - 2 * (xx + yy)) * s.z;
    m.m[11] = 0;
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    m.m[15] = 1;
    return m;
}

// Applies the matrix to a point (w taken as 1) and drops the resulting w, so it suits world
// matrices but not a projection.
Vec3 Transform(const gl::Mat4& m, const Vec3& p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

// Returns axis c of the matrix with its scale still in it: for a rotated object twice as wide,
// column 0 has length 2. Columns 0 to 2 are axes and column 3 is the position.
Vec3 Column(const gl::Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

// True when at least one axis is shorter than about 0.00001 (the test is on the squared length,
// 1e-10). One flattened axis is enough, so a sprite whose z scale is 0 is skipped as well.
bool Degenerate(const gl::Mat4& m) {
    for (int c = 0; c < 3; ++c)
        if (Vec3::Dot(Column(m, c), Column(m, c)) < 1e-10f) return true;
    return false;
}

// Small deterministic random numbers for effects: the same seed and index always give the
// same particle, so an effect needs no state beyond its age.
float Hash01(unsigned seed, unsigned i, unsigned salt) {
    // The salt separates the draws made for one particle, so its place, speed and colour phase do
    // not follow each other. Unsigned arithmetic wraps by definition, which keeps the result the
    // same everywhere.
    unsigned h = seed * 747796405u + i * 2891336453u + salt * 277803737u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The low 24 bits are kept because a float holds every integer of that size exactly. Dividing
    // by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// Multiplying by 8 leaves the low three bits free for the mesh kind, so kinds below 8 do not spill
// into the material part. AddMesh and the clean-up at the end of RenderTo must both build keys
// through this function, or buckets would no longer be found.
uint64_t BucketKey(Renderer::MeshKind kind, const Material* face, const Material* body) {
    return (reinterpret_cast<uintptr_t>(face) * 31 + reinterpret_cast<uintptr_t>(body)) * 8 + static_cast<uint64_t>(kind);
}

constexpr float kConfettiColors[][3] = {{0.95f, 0.30f, 0.35f}, {0.98f, 0.75f, 0.20f}, {0.30f, 0.75f, 0.45f},
                                        {0.25f, 0.60f, 0.95f}, {0.70f, 0.40f, 0.90f}, {0.98f, 0.55f, 0.20f},
                                        {0.20f, 0.80f, 0.80f}, {0.95f, 0.45f, 0.70f}};

}  // namespace

// Gives the matrix from world space to GL clip space. The field of view is vertical: 90 degrees
// gives f = 1, and the aspect ratio only narrows x. A default Mat4 is the identity, so just the
// differing entries are set below.
gl::Mat4 ViewProjection(const Vec3& eye, const Quat& rotation, float fovDegrees, float aspect, float nearClip,
                        float farClip) {
    // World to camera (left-handed, looking along +z): the inverse of the camera's transform.
    Quat inv = rotation.Inverse();
    // The inverse of "rotate, then move to eye" is "move by -eye, then rotate back". The rotation
    // goes in alone first, and the translation column is then the rotated -eye.
    gl::Mat4 view = Compose({0, 0, 0}, inv, {1, 1, 1});
    Vec3 t = inv.Rotate(-eye);
    view.m[12] = t.x;
    view.m[13] = t.y;
    view.m[14] = t.z;
    // The one handedness flip: GL's camera looks along -z.
    gl::Mat4 flip;
    flip.m[10] = -1;
    float f = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    gl::Mat4 proj;
    proj.m[0] = f / std::max(aspect, 1e-4f);
    proj.m[5] = f;
    // Maps depth to GL's -1..1 range. With view z negated by the flip, a point at the near
    // distance n gets clip z = -n and w = n, so -1 after the divide; a point at the far distance
    // gets +1. The two distances must differ and the near one must be above 0.
    proj.m[10] = (farClip + nearClip) / (nearClip - farClip);
    proj.m[11] = -1;
    proj.m[14] = 2 * farClip * nearClip / (nearClip - farClip);
    proj.m[15] = 0;
    return proj * flip * view;
}

// Deleting GL objects needs the context that made them to be current, so the renderer has to go
// before the context does. Handles that are still 0 are passed over, which covers layers that were
// never needed.
Renderer::~Renderer() {
    for (Mesh* m : {&tileMesh, &shellMesh, &quadMesh, &boxMesh}) {
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
        if (m->vbo) glDeleteBuffers(1, &m->vbo);
        if (m->ebo) glDeleteBuffers(1, &m->ebo);
    }
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (unlitVbo) glDeleteBuffers(1, &unlitVbo);
    if (unlitVao) glDeleteVertexArrays(1, &unlitVao);
    if (dotTexture) glDeleteTextures(1, &dotTexture);
    if (litProgram) glDeleteProgram(litProgram);
    if (unlitProgram) glDeleteProgram(unlitProgram);
    if (cacheFbo) glDeleteFramebuffers(1, &cacheFbo);
    if (cacheColor) glDeleteTextures(1, &cacheColor);
    if (partFbo) glDeleteFramebuffers(1, &partFbo);
    if (partColor) glDeleteTextures(1, &partColor);
    if (blitProgram) glDeleteProgram(blitProgram);
    if (blitVao) glDeleteVertexArrays(1, &blitVao);
}

// Builds the programs, the static meshes, the streaming buffers and the spark texture. It must run
// once with a current GL context before anything is drawn, and it returns false, with no mesh
// uploaded, if one of the three programs does not build.
bool Renderer::Init() {
    litProgram = gl::BuildProgram("lit", kLitVs, kLitFs);
    unlitProgram = gl::BuildProgram("unlit", kUnlitVs, kUnlitFs);
    blitProgram = gl::BuildProgram("blit", kBlitVs, kBlitFs);
    if (!litProgram || !unlitProgram || !blitProgram) {
        litProgram = 0;
        return false;
    }
    // Locations are looked up once and kept, as they stay fixed for a linked program. A uniform
    // that the linker dropped yields -1, and GL ignores writes to that location.
    uViewProj = glGetUniformLocation(litProgram, "uViewProj");
    uEye = glGetUniformLocation(litProgram, "uEye");
    uKey = glGetUniformLocation(litProgram, "uKey");
    uFill = glGetUniformLocation(litProgram, "uFill");
    uFaceColor = glGetUniformLocation(litProgram, "uFaceColor");
    uBodyColor = glGetUniformLocation(litProgram, "uBodyColor");
    uFaceTex = glGetUniformLocation(litProgram, "uFaceTex");
    uBodyTex = glGetUniformLocation(litProgram, "uBodyTex");
    uMode = glGetUniformLocation(litProgram, "uMode");
    uAlpha = glGetUniformLocation(litProgram, "uAlpha");
    uUnlitViewProj = glGetUniformLocation(unlitProgram, "uViewProj");
    uUnlitTex = glGetUniformLocation(unlitProgram, "uTex");
    uBlitTex = glGetUniformLocation(blitProgram, "uTex");
    uFaceTextured = glGetUniformLocation(litProgram, "uFaceTextured");
    uBodyTextured = glGetUniformLocation(litProgram, "uBodyTextured");
    // The blit triangle takes its corners from gl_VertexID and has no attributes, yet a core
    // profile still refuses to draw without a bound vertex array, so an empty one is kept.
    glGenVertexArrays(1, &blitVao);

    glGenBuffers(1, &instanceVbo);
    auto upload = [this](Mesh& mesh, const MeshData& d) {
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                     d.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ebo);
        // The element buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER
        // binding. It must therefore be made while mesh.vao is bound, and DrawBuckets later gets
        // the indices just by binding the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, face)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Locations 4 to 8 (four matrix columns and the tint) are switched on here and told to
        // advance once per instance. Their pointers are set in DrawBuckets, so a mesh must not be
        // drawn from this vertex array before that.
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribDivisor(4 + i, 1);
        }
        mesh.indexCount = static_cast<GLsizei>(d.indices.size());
        glBindVertexArray(0);
    };
    // Steps 0 keeps tiles at 44 triangles each, which matters because they are the mesh drawn in
    // the greatest numbers.
    upload(tileMesh, RoundedBox(kTileHalfX, kTileHalfY, kTileHalfZ, kTileRadius, 0));
    // The shell's half width is 0.47 * 1.22 = 0.573, so it stands about 0.10 out from a tile at
    // the same place and scale. That margin is the halo's width. Two steps per edge make its
    // visible outline rounder than the tile's.
    upload(shellMesh, RoundedBox(kTileHalfX * kShellGrow, kTileHalfY * kShellGrow, kTileHalfZ * kShellGrow,
                                 kTileRadius * 1.6f, 2));
    upload(quadMesh, UnitQuad());
    upload(boxMesh, RoundedBox(0.5f, 0.5f, 0.5f, 0.04f, 1));

    glGenVertexArrays(1, &unlitVao);
    glBindVertexArray(unlitVao);
    glGenBuffers(1, &unlitVbo);
    glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
    glEnableVertexAttribArray(0);
    // The pointer records unlitVbo as its source, so later frames only refill that buffer and bind
    // unlitVao. The offsets follow the Vertex2 struct by offsetof and need no change if its fields
    // are reordered.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2), reinterpret_cast<void*>(offsetof(Vertex2, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2), reinterpret_cast<void*>(offsetof(Vertex2, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, color)));
    glBindVertexArray(0);

    // A soft round dot for sparks: bright centre, smooth fall-off, clear rim.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Texel centres are mapped to -1..1. At x = y = 15 both offsets are -0.03125, the
            // distance is 0.044, f is 0.956 and the alpha comes out as 232; in the corners the
            // distance passes 1 and the clamp gives alpha 0.
            float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            float f = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[(y * kDot + x) * 4];
            // Colour stays white even where alpha is 0, so filtering and mipmaps cannot pull a
            // dark fringe into the dot, and the vertex colour alone decides its hue.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255.0f * f * f);
        }
    glGenTextures(1, &dotTexture);
    UploadWithMipmaps(dotTexture, dot.data(), kDot, kDot, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    for (const KindName& k : kKindNames) kinds[k.name] = k.kind;
    return true;
}

// An unknown name is stored as Box after the first look-up. AddMesh asks again for each mesh in
// each frame, so without this the log line would repeat every frame.
Renderer::MeshKind Renderer::KindOf(const std::string& name) {
    auto it = kinds.find(name);
    if (it != kinds.end()) return it->second;
    LogLine("Unknown mesh \"" + name + "\": drawn as a box");
    kinds[name] = MeshKind::Box;
    return MeshKind::Box;
}

// Both shell kinds share one mesh and differ only in colour and pulse, chosen in DrawBuckets. The
// return after the switch covers Box and also gives a value outside the listed kinds something to
// draw.
Renderer::Mesh& Renderer::MeshFor(MeshKind kind) {
    switch (kind) {
        case MeshKind::Tile: return tileMesh;
        case MeshKind::Highlight:
        case MeshKind::HintShell: return shellMesh;
        case MeshKind::Quad: return quadMesh;
        case MeshKind::Box: break;
    }
    return boxMesh;
}

// Makes the off-screen layer match the given size. A change of size throws away whatever it held,
// still or backdrop, which is why both markers are reset. The layer has colour only and no depth
// buffer. When it reallocates it leaves framebuffer 0 bound, so callers must bind their own target
// afterwards.
void Renderer::EnsureLayer(int w, int h) {
    if (w == layerW && h == layerH && cacheFbo) return;
    layerW = w;
    layerH = h;
    cacheSamples = 0;
    backdropKey = 0;
    if (!cacheFbo) {
        glGenFramebuffers(1, &cacheFbo);
        glGenTextures(1, &cacheColor);
    }
    glBindTexture(GL_TEXTURE_2D, cacheColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The layer is copied pixel for pixel at its own size, so nearest filtering returns the stored
    // values without blurring them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheColor, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogLine("The 3D layer buffer is incomplete at " + std::to_string(w) + "x" + std::to_string(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Tells whether a sprite can stand in for the colour clear: it must hide everything behind it and
// reach past all edges of the view. Quad writes six vertices per sprite, of which 3 and 4 repeat
// corners 0 and 2, so another count means this corner table does not apply.
bool Renderer::CoversView(const SpriteDraw& s) const {
    if (!s.opaque || s.count != 6) return false;
    // The quad's corners (vertices 0, 1, 2 and 5 of its two triangles), in order round it.
    float clip[4][4];
    const size_t corner[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) ToClip(unlit[s.first + corner[i]].pos, clip[i]);
    return QuadCoversView(clip);
}

// Multiplies by the column-major matrix with w = 1 and leaves the divide to the caller. The matrix
// without jitter is used so that the backdrop's key and the cover test come out the same for each
// sample of a still.
void Renderer::ToClip(const float pos[3], float out[4]) const {
    const float* m = viewProjUnjittered.m;
    for (int r = 0; r < 4; ++r) out[r] = m[r] * pos[0] + m[4 + r] * pos[1] + m[8 + r] * pos[2] + m[12 + r];
}

// Puts the full-view sprite into fbo, from the layer's copy if the key still matches. Every path
// ends with fbo bound, since RenderTo clears that buffer's depth next. Depth test and blending may
// be off on return, so RenderTo switches them on again.
void Renderer::DrawBackdrop(const SpriteDraw& s, GLuint fbo, int w, int h) {
    // What the picture looks like on screen: its texture, colour and corners to an eighth of
    // a pixel. The same key means the same pixels, so they are copied, not drawn again.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    mix(s.texture);
    mix(static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    for (size_t i = 0; i < s.count; ++i) {
        const Vertex2& v = unlit[s.first + i];
        float clip[4];
        ToClip(v.pos, clip);
        // Clip x over w runs from -1 to 1 across w pixels, so multiplying by w * 4 counts eighths
        // of a pixel. At a width of 800, 0.5 lies 200 pixels from the centre and gives 1600, which
        // is 200 * 8. Smaller movements round to the same key.
        mix(static_cast<uint64_t>(std::llround(clip[0] / clip[3] * w * 4.0f)));
        mix(static_cast<uint64_t>(std::llround(clip[1] / clip[3] * h * 4.0f)));
        for (float c : v.color) mix(static_cast<uint64_t>(std::lround(c * 1024.0f)));
    }
    glUseProgram(unlitProgram);
    glUniformMatrix4fv(uUnlitViewProj, 1, GL_FALSE, viewProjUnjittered.m);
    glUniform1i(uUnlitTex, 0);
    glActiveTexture(GL_TEXTURE0);
    auto draw = [&](GLuint target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT);  // nothing stale shows should the picture miss a pixel row
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(unlitVao);
        DrawUnlit(s.first, s.count, s.texture);
        glBindVertexArray(0);
    };
    // The layer holds the still picture while one is being built or shown: the few frames
    // that need the backdrop meanwhile (the still's own samples) draw it straight in.
    if (cacheSamples > 0) {
        // The layer is left alone here because overwriting it would destroy the mean gathered so
        // far. The first sample of a still comes with cacheSamples at 0 and may use the layer, as
        // Refine copies its result over it afterwards.
        draw(fbo);
        return;
    }
    EnsureLayer(w, h);
    // EnsureLayer and Refine set backdropKey to 0 whenever the layer stops holding a backdrop,
    // which forces a redraw here the next time.
    if (key != backdropKey) {
        backdropKey = key;
        draw(cacheFbo);
    }
    if (gl::IsEs()) {
        DrawLayer(cacheColor, fbo, w, h);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit needed separate read and draw bindings; this sets both back to fbo, so that later
    // draws and clears land there.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
}

// Fills the window's colour without touching depth. The scissor test is switched off first because
// glClear respects it and would otherwise fill only the last scissor rectangle.
void Renderer::Clear(float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Walks the tree depth first, multiplying each local transform onto its parent's. An inactive or
// destroyed object hides its whole subtree, while a disabled component hides only itself. RenderTo
// must have set eye, camRight and camUp before this, as AddSprite and AddEffect read them.
void Renderer::Collect(GameObject* obj, const gl::Mat4& parent, bool onCamera) {
    if (!obj->ActiveSelf() || obj->Destroyed()) return;
    gl::Mat4 world = parent * Compose(obj->LocalPosition(), obj->LocalRotation(), obj->LocalScale());
    // The flag is handed down to children, so an effect placed anywhere below the camera object
    // counts as riding on it.
    onCamera = onCamera || obj->GetComponent<Camera>() != nullptr;
    for (auto& c : obj->Components()) {
        if (!c->Enabled()) continue;
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            AddMesh(*mr, world);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
            AddSprite(*sr, world);
        } else if (auto* fx = dynamic_cast<ParticleEffect*>(comp)) {
            // An effect riding on the camera is part of the screen, not the scene (the final
            // confetti): it falls in front of the interface too.
            size_t before = effects.size();
            AddEffect(*fx, world);
            if (onCamera) {
                // AddEffect may add more than one entry (the ring and its sparks), so everything
                // from `before` on is moved. Only the ranges move; the vertices stay in unlit and
                // are uploaded with the rest.
                overlay.insert(overlay.end(), effects.begin() + static_cast<long>(before), effects.end());
                effects.resize(before);
            }
        }
    }
    for (GameObject* ch : obj->Children()) Collect(ch, world, onCamera);
}

// Files the mesh as one instance in the bucket for its kind and materials, so equal tiles share a
// draw call. Slot 0 is the face material and slot 1 the body; without a slot 1 the face material
// serves both, which DrawBuckets takes as "do not texture the body".
void Renderer::AddMesh(const MeshRenderer& mr, const gl::Mat4& world) {
    if (Degenerate(world)) return;  // shrunk away or a hidden letter
    MeshKind kind = KindOf(mr.MeshName());
    const Material* face = mr.MaterialAt(0).get();
    const Material* body = mr.MaterialAt(1) ? mr.MaterialAt(1).get() : face;
    uint64_t key = BucketKey(kind, face, body);
    // The index offered is buckets.size() before the push, which is exactly where a new bucket
    // lands. If the key is already there, try_emplace keeps the old index and nothing is pushed.
    auto [it, fresh] = bucketIndex.try_emplace(key, buckets.size());
    if (fresh) buckets.push_back({kind, face, body, {}});
    Instance inst;
    std::memcpy(inst.model, world.m, sizeof inst.model);
    inst.tint[0] = mr.Tint().r;
    inst.tint[1] = mr.Tint().g;
    inst.tint[2] = mr.Tint().b;
    inst.tint[3] = mr.Tint().a;
    buckets[it->second].items.push_back(inst);
    // The hint shell's opacity depends on the time, so a frame containing one cannot be treated as
    // still. The highlight has a fixed opacity and does not set this.
    if (kind == MeshKind::HintShell) animating = true;
}

// Appends two triangles. `right` and `up` are half extents, not unit vectors, so the quad is twice
// as wide and high as they are long. v1 goes to the bottom corners and v0 to the top ones, putting
// the image's first row at the top.
void Renderer::Quad(const Vec3& c, const Vec3& right, const Vec3& up, const float color[4], float u0, float v0,
                    float u1, float v1) {
    auto v = [&](const Vec3& p, float u, float t) {
        Vertex2 out;
        out.pos[0] = p.x;
        out.pos[1] = p.y;
        out.pos[2] = p.z;
        out.uv[0] = u;
        out.uv[1] = t;
        std::memcpy(out.color, color, sizeof out.color);
        unlit.push_back(out);
    };
    Vec3 a = c - right - up, b = c + right - up, d = c + right + up, e = c - right + up;
    v(a, u0, v1);
    v(b, u1, v1);
    v(d, u1, v0);
    v(a, u0, v1);
    v(d, u1, v0);
    v(e, u0, v0);
}

// Turns a sprite into a quad in world space. A sprite without an image or a texture is left out of
// the frame. Its distance from the eye, measured at the centre, is what RenderTo sorts by.
void Renderer::AddSprite(const SpriteRenderer& sr, const gl::Mat4& world) {
    if (Degenerate(world) || !sr.GetSprite()) return;
    GLuint tex = textures.Get(sr.GetSprite()->image);
    if (!tex) return;
    Vec3 c = Transform(world, {0, 0, 0});
    Vec3 right = Column(world, 0) * (sr.Size().x * 0.5f), up = Column(world, 1) * (sr.Size().y * 0.5f);
    const float color[4] = {sr.GetColor().r, sr.GetColor().g, sr.GetColor().b, sr.GetColor().a};
    size_t first = unlit.size();
    Quad(c, right, up, color);
    // Both the tint and the image must be solid. This flag lets RenderTo switch blending off, so a
    // wrong true would draw see-through parts as solid.
    bool opaque = sr.GetColor().a >= 1.0f && textures.Opaque(sr.GetSprite()->image.get());
    sprites.push_back({tex, Vec3::Distance(c, eye), first, unlit.size() - first, opaque});
}

// Rebuilds the effect's triangles from its age and seed in each frame. A lifetime of 0 or less is
// treated as 1 to avoid dividing by it, and progress t is held at 1 once the age passes the
// lifetime.
void Renderer::AddEffect(const ParticleEffect& fx, const gl::Mat4& world) {
    float life = fx.Lifetime() > 0 ? fx.Lifetime() : 1.0f;
    float t = std::clamp(fx.Age() / life, 0.0f, 1.0f);
    size_t first = unlit.size();
    Vec3 c = Transform(world, {0, 0, 0});
    if (fx.Style() == "confetti") {
        // A shower over the object's own xy plane (the final effect rides on the camera).
        constexpr int kPieces = 180;
        // Pieces stay solid for the first 85% of the lifetime and then fade evenly: at t = 0.925
        // the alpha is 0.075 / 0.15 = 0.5, and at t = 1 it is 0.
        float fade = t > 0.85f ? (1 - t) / 0.15f : 1.0f;
        for (int i = 0; i < kPieces; ++i) {
            unsigned u = static_cast<unsigned>(i);
            float x0 = (Hash01(fx.Seed(), u, 1) * 2 - 1) * 64.0f;
            float y0 = 40.0f + Hash01(fx.Seed(), u, 2) * 30.0f;
            float fall = 50.0f + Hash01(fx.Seed(), u, 3) * 45.0f;
            float start = Hash01(fx.Seed(), u, 4) * 0.35f;
            // Starts are spread over the first 35% of the lifetime. Until its turn a piece has age
            // 0 and waits at its starting height, 40 to 70 units above the object's centre.
            float age = std::max(0.0f, fx.Age() - start * life);
            float sway = std::sin(age * (2.0f + Hash01(fx.Seed(), u, 5) * 3.0f) + i) * 3.0f;
            float spin = age * (4.0f + Hash01(fx.Seed(), u, 6) * 6.0f) + i;
            Vec3 local{x0 + sway, y0 - fall * age, Hash01(fx.Seed(), u, 7) * 4.0f};
            // The 8 is the number of rows in kConfettiColors; shortening that table without
            // changing this would read past its end.
            const float* rgb = kConfettiColors[i % 8];
            const float color[4] = {rgb[0], rgb[1], rgb[2], fade};
            Vec3 p = Transform(world, local);
            // The half width swings between 0.15 and 1.05 with the spin, which makes a flat quad
            // look like paper tumbling. The floor of 0.15 keeps a piece from vanishing when it is
            // edge-on.
            float w = 0.9f * std::fabs(std::cos(spin)) + 0.15f, h = 0.55f;
            float s = std::sin(spin * 0.7f), co = std::cos(spin * 0.7f);
            Vec3 ax = Column(world, 0), ay = Column(world, 1);
            Vec3 right = (ax * co + ay * s) * w, up = (ay * co - ax * s) * h;
            Quad(p, right, up, color);
        }
    } else {
        // "shockwave" and anything unknown: a ring that widens and fades, facing the camera,
        // with soft sparks flying out.
        float radius = 0.4f + 2.6f * (1 - (1 - t) * (1 - t));
        float width = 0.18f + 0.40f * (1 - t);
        float alpha = (1 - t) * (1 - t);
        constexpr int kSegments = 40;
        // Each segment has two bands, from a clear inner edge to the bright middle line and out to
        // a clear outer edge. Interpolated vertex alpha gives the soft rim, so no texture is
        // needed and the white one is bound.
        const float edge[4] = {1.0f, 0.72f, 0.22f, 0.0f}, mid[4] = {1.0f, 0.58f, 0.10f, 0.95f * alpha};
        auto vert = [&](const Vec3& p, const float* col) {
            Vertex2 v;
            v.pos[0] = p.x;
            v.pos[1] = p.y;
            v.pos[2] = p.z;
            v.uv[0] = v.uv[1] = 0.5f;
            std::memcpy(v.color, col, sizeof v.color);
            unlit.push_back(v);
        };
        for (int s = 0; s < kSegments; ++s) {
            float a0 = 6.2831853f * s / kSegments, a1 = 6.2831853f * (s + 1) / kSegments;
            // Directions are built from the camera's axes, so the ring faces the viewer however
            // the object is turned. Of the object's transform only the position counts; its scale
            // does not change the size.
            Vec3 d0 = camRight * std::cos(a0) + camUp * std::sin(a0), d1 = camRight * std::cos(a1) + camUp * std::sin(a1);
            Vec3 i0 = c + d0 * (radius - width), i1 = c + d1 * (radius - width);
            Vec3 m0 = c + d0 * radius, m1 = c + d1 * radius;
            Vec3 o0 = c + d0 * (radius + width * 0.5f), o1 = c + d1 * (radius + width * 0.5f);
            vert(i0, edge), vert(m0, mid), vert(m1, mid);
            vert(i0, edge), vert(m1, mid), vert(i1, edge);
            vert(m0, mid), vert(o0, edge), vert(o1, edge);
            vert(m0, mid), vert(o1, edge), vert(m1, mid);
        }
        // The ring is closed off as its own entry because the sparks need the dot texture, and an
        // entry can carry just one.
        effects.push_back({textures.White(), 0, first, unlit.size() - first});
        first = unlit.size();
        constexpr int kSparks = 16;
        for (int i = 0; i < kSparks; ++i) {
            unsigned u = static_cast<unsigned>(i);
            // Each spark gets its own sixteenth of the circle and a random place within it, so
            // they look scattered but cannot all bunch on one side. Their distances run from 0.7
            // to 1.4 times the ring's radius.
            float a = 6.2831853f * (i + Hash01(fx.Seed(), u, 8)) / kSparks;
            float dist = radius * (0.7f + 0.7f * Hash01(fx.Seed(), u, 9));
            Vec3 p = c + (camRight * std::cos(a) + camUp * std::sin(a)) * dist;
            float s = 0.30f * (1 - t) + 0.08f;
            const float color[4] = {1.0f, 0.85f, 0.35f, std::min(1.0f, alpha * 1.4f)};
            Quad(p, camRight * s, camUp * s, color);
        }
        if (unlit.size() > first) effects.push_back({dotTexture, 0, first, unlit.size() - first});
        return;
    }
    if (unlit.size() > first) effects.push_back({textures.White(), 0, first, unlit.size() - first});
}

// Draws a range of the vertices that RenderTo uploaded. The caller must have bound unlitVao and
// the unlit program and left texture unit 0 active, because the texture is bound to whichever unit
// is current.
void Renderer::DrawUnlit(size_t first, size_t count, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++lastDrawCalls;
}

// Draws one class of buckets per call: solid meshes with false, shells with true. RenderTo sets
// blending and depth writing to suit before each call. A bucket costs one instanced draw, or two
// for a shell.
void Renderer::DrawBuckets(bool transparentPass) {
    for (Bucket& b : buckets) {
        bool shell = b.kind == MeshKind::Highlight || b.kind == MeshKind::HintShell;
        if (shell != transparentPass || b.items.empty()) continue;
        Mesh& mesh = MeshFor(b.kind);
        // Nearest first: the tile behind each front tile, and every tile behind others, then
        // fails the depth test before its lighting is worked out.
        if (!shell) {
            auto dist = [this](const Instance& i) {
                // Elements 12 to 14 of the column-major matrix are the instance's position.
                // Squared distance orders the same as distance and saves the square root. The
                // order only matters within a bucket; buckets themselves are drawn as they were
                // first met.
                float dx = i.model[12] - eye.x, dy = i.model[13] - eye.y, dz = i.model[14] - eye.z;
                return dx * dx + dy * dy + dz * dz;
            };
            std::sort(b.items.begin(), b.items.end(),
                      [&](const Instance& x, const Instance& y) { return dist(x) < dist(y); });
        }
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // One buffer is refilled for each bucket. GL runs commands as if in order, so draws
        // already issued keep the instances they were given.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.items.size() * sizeof(Instance)), b.items.data(),
                     GL_STREAM_DRAW);
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(float) * 4 * i));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, tint)));
        const float white[4] = {1, 1, 1, 1};
        const float* faceColor = b.face ? b.face->Rgba() : white;
        const float* bodyColor = b.body ? b.body->Rgba() : white;
        if (shell) {
            // Selection and hint: a solid halo round the tile's outline (the back of a slightly
            // bigger shell shows only past the tile's edges), then a light tint over the tile.
            // The selection glows steadily; the hint breathes so the eye finds it.
            static const float kHighlight[4] = {1.0f, 0.70f, 0.10f, 1}, kHint[4] = {0.10f, 0.85f, 0.65f, 1};
            const float* col = b.face ? b.face->Rgba() : b.kind == MeshKind::Highlight ? kHighlight : kHint;
            // The sine is moved to 0..1, so the hint's halo opacity runs from 0.55 to 0.95 and its
            // tint from 0.25 to 0.5. The highlight stays at the top of both ranges.
            float pulse = b.kind == MeshKind::Highlight ? 1.0f : 0.5f + 0.5f * std::sin(static_cast<float>(now) * 5.0f);
            glUniform4fv(uFaceColor, 1, col);
            glUniform1i(uMode, 2);
            glUniform1f(uAlpha, 0.55f + 0.4f * pulse);
            // Culling front faces leaves the shell's far side. Over the tile that side fails the
            // depth test, so only the rim around the outline is seen. Culling returns to back
            // faces before the tint, which is drawn by the shared call at the end of the loop.
            glCullFace(GL_FRONT);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(b.items.size()));
            glCullFace(GL_BACK);
            glUniform1i(uMode, 1);
            glUniform1f(uAlpha, 0.25f + 0.25f * pulse);
            ++lastDrawCalls;
        } else {
            glUniform1i(uMode, 0);
            glUniform4fv(uFaceColor, 1, faceColor);
            glUniform4fv(uBodyColor, 1, bodyColor);
            GLuint faceTex = b.face ? textures.Get(b.face->Picture()) : 0;
            // When both slots are the same material the body takes only its colour; otherwise the
            // face picture would be repeated on the sides.
            GLuint bodyTex = b.body && b.body != b.face ? textures.Get(b.body->Picture()) : 0;
            glUniform1i(uFaceTextured, faceTex ? 1 : 0);
            glUniform1i(uBodyTextured, bodyTex ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            // The white texture stands in when there is no picture, so each sampler has a valid
            // texture bound although the shader skips sampling it.
            glBindTexture(GL_TEXTURE_2D, faceTex ? faceTex : textures.White());
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, bodyTex ? bodyTex : textures.White());
            // Unit 0 is made active again because DrawUnlit binds its textures to the current
            // unit.
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.items.size()));
        ++lastDrawCalls;
        lastInstances += static_cast<int>(b.items.size());
    }
}

// Draws a moving frame straight into the window. Setting cacheSamples to 0 gives up any still
// picture, which in turn lets DrawBackdrop use the layer for itself.
void Renderer::DrawDirect(Engine& engine, double time, int w, int h) {
    if (!Ready() || w <= 0 || h <= 0) return;
    cacheSamples = 0;
    RenderTo(engine, 0, time, w, h, 0, 0);
}

// Adds one sample to the still picture and returns true while more are wanted. Once it is
// complete, the call returns false without drawing, and PresentCache can show the result.
// EnsureLayer comes before that test because a new size restarts the count.
bool Renderer::Refine(Engine& engine, double time, int w, int h) {
    if (!Ready() || w <= 0 || h <= 0) return false;
    EnsureLayer(w, h);
    if (cacheSamples >= kStillSamples) return false;
    // A rotated grid of sub-pixel offsets; the first is the pixel centre, so the first still
    // frame matches the moving ones exactly and the others only smooth the edges.
    static constexpr float kJitter[kStillSamples][2] = {{0, 0}, {0.375f, -0.125f}, {-0.125f, 0.375f}, {-0.375f, -0.375f}};
    const int k = cacheSamples;
    // The sample is drawn in the window's buffer (it has the depth buffer); the mean so far is
    // laid over it with weight k / (k + 1), which leaves the new running mean there, and that
    // is copied out. The frame that shows the still picture overwrites the window anyway.
    RenderTo(engine, 0, time, w, h, kJitter[k][0], kJitter[k][1]);
    if (k > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // With k = 1, 2 and 3 the old mean weighs 1/2, 2/3 and 3/4. For samples 80, 100 and 120
        // the mean goes from 80 to 90 and then to 90 * 2/3 + 120 / 3 = 100, so each sample counts
        // equally.
        glBlendColor(0, 0, 0, static_cast<float>(k) / static_cast<float>(k + 1));
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        glUseProgram(blitProgram);
        glUniform1i(uBlitTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cacheColor);
        glBindVertexArray(blitVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cacheFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++cacheSamples;
    // The serial tells BeginPart that the layer's pixels have changed and its saved copy must be
    // read again.
    ++stillSerial;
    backdropKey = 0;  // the layer holds the still picture now
    return cacheSamples < kStillSamples;
}

// Renders the scene once into fbo. The jitter is in pixels and moves the scene by part of a pixel
// for Refine's samples. Without a main camera only the background is cleared. It ends with
// framebuffer 0 bound.
void Renderer::RenderTo(Engine& engine, GLuint fbo, double time, int w, int h, float jitterX, float jitterY) {
    now = time;
    animating = false;
    lastInstances = lastDrawCalls = 0;

    Camera* cam = MainCamera(engine);
    Color bg = cam ? cam->Background() : Color{0.93f, 0.90f, 0.84f, 1};
    if (cam) {
        GameObject* co = cam->gameObject();
        eye = co->WorldPosition();
        Quat rot = co->WorldRotation();
        camRight = rot.Rotate({1, 0, 0});
        camUp = rot.Rotate({0, 1, 0});
        viewProj = ViewProjection(eye, rot, cam->FieldOfView(), static_cast<float>(w) / static_cast<float>(h),
                                  cam->NearClip(), cam->FarClip());
        viewProjUnjittered = viewProj;
        // Sub-pixel shift in clip space (x and y scale with w after the divide).
        gl::Mat4 shift;
        // Clip space is 2 wide across w pixels, so one pixel is 2 / w: a jitter of 0.375 at a
        // width of 800 shifts x by 0.0009375. Placed in the translation column, it is multiplied
        // by clip w and survives the divide unchanged.
        shift.m[12] = jitterX * 2.0f / static_cast<float>(w);
        shift.m[13] = jitterY * 2.0f / static_cast<float>(h);
        viewProj = shift * viewProj;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.r, bg.g, bg.b, 1);
    if (!cam) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        // Only the items are cleared, so buckets and their memory are reused by a scene that stays
        // the same.
        for (Bucket& b : buckets) b.items.clear();
        unlit.clear();
        sprites.clear();
        effects.clear();
        overlay.clear();
        gl::Mat4 identity;
        for (GameObject* root : engine.Roots()) Collect(root, identity, false);
        // Camera-borne effects have been moved out of `effects`, so the check further down would
        // miss them.
        if (!overlay.empty()) animating = true;

        if (!unlit.empty()) {
            // Sprites, scene effects and the overlay go up in one upload, after Collect has
            // finished, so the ranges stored in the three lists index the buffer directly.
            glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlit.size() * sizeof(Vertex2)), unlit.data(),
                         GL_STREAM_DRAW);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        // World pictures first, farthest first: they are backdrops behind the board, so they
        // neither test nor write depth. One that fills the view is copied from its own image.
        std::sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });
        // After the sort the front entry is the farthest sprite, the only one that can replace the
        // clear without covering another. It is then erased so that it is not drawn twice.
        if (!sprites.empty() && CoversView(sprites.front())) {
            // Copying it replaces the colour clear too.
            DrawBackdrop(sprites.front(), fbo, w, h);
            sprites.erase(sprites.begin());
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // DrawBackdrop may have switched both off, and the steps below count on them.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        if (!sprites.empty()) {
            glUseProgram(unlitProgram);
            glUniformMatrix4fv(uUnlitViewProj, 1, GL_FALSE, viewProj.m);
            glUniform1i(uUnlitTex, 0);
            glBindVertexArray(unlitVao);
            glDisable(GL_CULL_FACE);
            glDisable(GL_DEPTH_TEST);
            for (auto& s : sprites) {
                if (s.opaque) glDisable(GL_BLEND);
                else glEnable(GL_BLEND);
                DrawUnlit(s.first, s.count, s.texture);
            }
            glEnable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
        }

        glUseProgram(litProgram);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(uEye, eye.x, eye.y, eye.z);
        // The lights ride with the camera (upper left and lower right of the view, both in
        // front), so whatever side the rig shows is lit the same way.
        Vec3 back = Vec3::Cross(camUp, camRight);
        Vec3 key = (camRight * -0.45f + camUp * 0.55f + back * 0.70f).Normalized();
        Vec3 fill = (camRight * 0.60f + camUp * -0.15f + back * 0.55f).Normalized();
        glUniform3f(uKey, key.x, key.y, key.z);
        glUniform3f(uFill, fill.x, fill.y, fill.z);
        // These are texture unit numbers, not texture names; DrawBuckets binds the face picture to
        // unit 0 and the body picture to unit 1.
        glUniform1i(uFaceTex, 0);
        glUniform1i(uBodyTex, 1);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the handedness flip turns counter-clockwise meshes clockwise
        glDisable(GL_BLEND);
        DrawBuckets(false);
        glEnable(GL_BLEND);
        // Shells are still tested against the tiles' depth but do not write their own, so
        // overlapping see-through shells do not cut holes in each other.
        glDepthMask(GL_FALSE);
        DrawBuckets(true);

        if (!effects.empty()) {
            glUseProgram(unlitProgram);
            glUniformMatrix4fv(uUnlitViewProj, 1, GL_FALSE, viewProj.m);
            glBindVertexArray(unlitVao);
            glDisable(GL_CULL_FACE);
            // Effects ignore depth and so appear over the tiles, even where their triangles lie
            // behind or inside them.
            glDisable(GL_DEPTH_TEST);
            for (auto& e : effects) DrawUnlit(e.first, e.count, e.texture);
            animating = true;
        }
        // Depth writing must be on again before the next frame, because glClear leaves the depth
        // buffer untouched while the mask is off.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
        // Forget buckets nobody used this frame so a changed scene does not grow the list.
        size_t kept = 0;
        // Used buckets slide down over the empty ones, keeping their order: with 3, 0 and 2 items,
        // the third moves to place 1 and two remain. Their positions change, so the index is
        // rebuilt from nothing. This also drops material pointers that no mesh used in this frame.
        bucketIndex.clear();
        for (size_t i = 0; i < buckets.size(); ++i) {
            if (buckets[i].items.empty()) continue;
            if (kept != i) buckets[kept] = std::move(buckets[i]);
            const Bucket& b = buckets[kept];
            bucketIndex[BucketKey(b.kind, b.face, b.body)] = kept++;
        }
        buckets.resize(kept);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the camera-borne effects over what is already in the window, to be called after the
// interface. It relies on the ranges, the uploaded vertices and the view matrix from the last
// RenderTo, so nothing may refill unlitVbo in between.
void Renderer::DrawOverlay(int w, int h) {
    if (overlay.empty() || !Ready()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(unlitProgram);
    glUniformMatrix4fv(uUnlitViewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(uUnlitTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(unlitVao);
    glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
    for (auto& e : overlay) DrawUnlit(e.first, e.count, e.texture);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Prepares a small framebuffer holding the still picture under a rectangle, and leaves it bound
// for drawing on top. x and y count from the top left of the layer. It returns 0 if the still is
// not complete or the rectangle is empty or reaches outside the layer.
GLuint Renderer::BeginPart(int x, int y, int w, int h) {
    if (!cacheFbo || !StillComplete() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > layerW || y + h > layerH)
        return 0;
    if (!partFbo) {
        glGenFramebuffers(1, &partFbo);
        glGenTextures(1, &partColor);
    }
    if (w != partW || h != partH) {
        partW = w;
        partH = h;
        glBindTexture(GL_TEXTURE_2D, partColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, partFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, partColor, 0);
    }
    // The still picture under the part is read once while it stands and then copied in as a
    // texture's pixels: a copy the driver does without waking its rasteriser. GL rows run
    // from the bottom.
    const long long key[5] = {stillSerial, x, y, w, h};
    if (!std::equal(key, key + 5, partStillKey)) {
        partStill.resize(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL's first row is the lowest of the rectangle: in a layer 600 high, y = 10 and h = 50
        // start reading at row 540.
        glReadPixels(x, layerH - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, partStill.data());
        std::copy(key, key + 5, partStillKey);
    }
    glBindTexture(GL_TEXTURE_2D, partColor);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The clean background is written on each call, so what was drawn into the part last time does
    // not remain.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, partStill.data());
    glBindFramebuffer(GL_FRAMEBUFFER, partFbo);
    return partFbo;
}

// Reads the finished part back as one 0x00RRGGBB value per pixel, top row first. The output is
// always resized to the part; without a part framebuffer it is returned zero-filled.
void Renderer::ReadPart(std::vector<uint32_t>& out) {
    out.assign(static_cast<size_t>(partW) * partH, 0);
    if (!partFbo || partW <= 0 || partH <= 0) return;
    partRgba.resize(static_cast<size_t>(partW) * partH * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, partFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, partW, partH, GL_RGBA, GL_UNSIGNED_BYTE, partRgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int row = 0; row < partH; ++row) {
        // GL delivers the bottom row first, so output row 0 is taken from source row partH - 1.
        const uint8_t* src = &partRgba[static_cast<size_t>(partH - 1 - row) * partW * 4];
        uint32_t* dst = &out[static_cast<size_t>(row) * partW];
        // Red 0x12, green 0x34 and blue 0x56 become 0x123456; the alpha byte is dropped.
        for (int i = 0; i < partW; ++i) dst[i] = uint32_t{src[i * 4]} << 16 | uint32_t{src[i * 4 + 1]} << 8 | src[i * 4 + 2];
    }
}

// Copies the still picture, or one region of it, to the window. Nothing happens while the layer
// holds no sample, since it may then contain a bare backdrop. Sizes are cut to the smaller of
// window and layer, so the blit reads only pixels that exist.
void Renderer::PresentCache(int w, int h, const Rect* region) {
    if (!cacheFbo || cacheSamples == 0) return;
    int sw = std::min(w, layerW), sh = std::min(h, layerH);
    int x0 = 0, y0 = 0, x1 = sw, y1 = sh;
    if (region) {
        // Interface rectangles run from the top; GL rows from the bottom.
        x0 = std::clamp(static_cast<int>(std::floor(region->x)), 0, sw);
        x1 = std::clamp(static_cast<int>(std::ceil(region->x + region->w)), 0, sw);
        y0 = std::clamp(static_cast<int>(std::floor(h - region->y - region->h)), 0, sh);
        y1 = std::clamp(static_cast<int>(std::ceil(h - region->y)), 0, sh);
        if (x1 <= x0 || y1 <= y0) return;
    }
    // DrawLayer stretches the whole texture over the whole viewport, so it can replace the blit
    // only for a full frame of equal size.
    if (gl::IsEs() && !region && sw == w && sh == h) {
        DrawLayer(cacheColor, 0, w, h);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Covers fbo with the texture by one oversized triangle. Its vertex ids give the corners (-1,-1),
// (3,-1) and (-1,3), and uv runs 0 to 1 over the visible part. Face culling must already be off:
// the triangle is counter-clockwise, while RenderTo sets clockwise as the front.
void Renderer::DrawLayer(GLuint texture, GLuint fbo, int w, int h) {
    // In a browser, images go to the page's canvas drawn, not blitted: a blit that starts a
    // frame there is lost to the browser's own clearing of the canvas it showed last.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(blitProgram);
    glUniform1i(uBlitTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(blitVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace lexi
