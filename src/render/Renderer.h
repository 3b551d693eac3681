#pragma once
// The 3D layer of a frame: every MeshRenderer drawn from its mesh name and two materials
// (tiles instanced, one draw per mesh and material pair), world sprites, and the particle
// effects drawn from their style and age. The game's world is left-handed with the camera
// looking along +z; the flip to GL's right-handed clip space happens in ViewProjection only.
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Gl.h"
#include "render/Textures.h"
#include "platform/Math.h"
#include "platform/Ui.h"

namespace lexi {

class Engine;
class GameObject;
class MeshRenderer;
class SpriteRenderer;
class ParticleEffect;
struct Material;

class Renderer {
public:
    explicit Renderer(TextureCache& textures) : textures(textures) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Shaders and meshes; false (with a log line) when GL refuses.
    bool Init();
    bool Ready() const { return litProgram != 0; }

    // A moving scene is drawn straight into the window's framebuffer (w x h pixels), one sample
    // a pixel; now (seconds) drives the pulses. It also drops the still image.
    void DrawDirect(Engine& engine, double now, int w, int h);
    // A still scene is built up in an off-screen image, one jittered sample per call, into a
    // 4-sample anti-aliased picture that later frames reuse. True while more samples are due.
    bool Refine(Engine& engine, double now, int w, int h);
    bool StillComplete() const { return cacheSamples >= kStillSamples; }
    bool HasStill() const { return cacheSamples > 0; }
    void DropStill() { cacheSamples = 0; }
    // A part of the window drawn in a framebuffer of its own size: BeginPart puts the finished
    // still picture under the rectangle (window pixels from the top-left) there and gives the
    // framebuffer (0 when there is no finished still picture); ReadPart reads what was drawn
    // as 0xRRGGBB, rows from the top. A small framebuffer costs the GL driver far less than
    // the window's.
    GLuint BeginPart(int x, int y, int w, int h);
    void ReadPart(std::vector<uint32_t>& out);
    // Copies the still image (all of it, or the region, in interface pixels from the top-left)
    // into the window's framebuffer.
    void PresentCache(int w, int h, const Rect* region = nullptr);
    // Effects that ride on the camera, drawn after the interface of the last moving frame.
    void DrawOverlay(int w, int h);
    // Fills the window's framebuffer with a colour (before the layer exists).
    static void Clear(float r, float g, float b);

    // True when the last scene held something that moves by itself (a pulsing hint).
    bool Animating() const { return animating; }
    int LastInstances() const { return lastInstances; }
    int LastDrawCalls() const { return lastDrawCalls; }

    // Mesh kinds by mesh name; an unknown name is drawn as a box with one log line.
    enum class MeshKind { Tile, Highlight, HintShell, Quad, Box };

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        float model[16];
        float tint[4];
    };
    struct Bucket {
        MeshKind kind;
        const Material* face;
        const Material* body;
        std::vector<Instance> items;
    };
    struct Vertex2 {  // unlit geometry built on the CPU each frame
        float pos[3];
        float uv[2];
        float color[4];
    };
    struct SpriteDraw {
        GLuint texture;
        float depth;
        size_t first, count;  // in the unlit vertex list
        bool opaque = false;  // drawn without blending (a full-screen backdrop costs half)
    };

    void EnsureLayer(int w, int h);
    bool CoversView(const SpriteDraw& s) const;
    // A world point in clip space through the camera, without the still image's jitter.
    void ToClip(const float pos[3], float out[4]) const;
    void DrawBackdrop(const SpriteDraw& s, GLuint fbo, int w, int h);
    // Covers the framebuffer with a w x h image, texel for pixel (GLES: in place of a blit).
    void DrawLayer(GLuint texture, GLuint fbo, int w, int h);
    void RenderTo(Engine& engine, GLuint fbo, double now, int w, int h, float jitterX, float jitterY);
    void Collect(GameObject* obj, const gl::Mat4& parent, bool onCamera);
    void AddMesh(const MeshRenderer& mr, const gl::Mat4& world);
    void AddSprite(const SpriteRenderer& sr, const gl::Mat4& world);
    void AddEffect(const ParticleEffect& fx, const gl::Mat4& world);
    void DrawBuckets(bool transparentPass);
    void DrawUnlit(size_t first, size_t count, GLuint texture);
    void Quad(const Vec3& c, const Vec3& right, const Vec3& up, const float color[4], float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1);
    Mesh& MeshFor(MeshKind kind);
    MeshKind KindOf(const std::string& name);

    TextureCache& textures;
    GLuint litProgram = 0, unlitProgram = 0;
    GLint uViewProj = -1, uEye = -1, uKey = -1, uFill = -1, uFaceColor = -1, uBodyColor = -1, uFaceTex = -1, uBodyTex = -1, uMode = -1,
          uAlpha = -1, uUnlitViewProj = -1, uUnlitTex = -1, uBlitTex = -1, uFaceTextured = -1,
          uBodyTextured = -1;
    GLuint blitProgram = 0, blitVao = 0;
    Mesh tileMesh, shellMesh, quadMesh, boxMesh;
    GLuint instanceVbo = 0, unlitVao = 0, unlitVbo = 0, dotTexture = 0;

    static constexpr int kStillSamples = 4;
    // One image of the window's size serves two turns. While the scene moves it holds a picture
    // filling the whole view behind everything (the backdrop riding with the camera), drawn once
    // and copied under each frame; once the scene stands still it holds the mean of the still
    // picture's samples so far, and the backdrop is drawn afresh when the scene moves again.
    int layerW = 0, layerH = 0;
    GLuint cacheFbo = 0, cacheColor = 0;
    int cacheSamples = 0;
    GLuint partFbo = 0, partColor = 0;
    int partW = 0, partH = 0;
    std::vector<uint8_t> partRgba;
    long long stillSerial = 0;  // counts the still picture's samples: a new one changes it
    std::vector<uint8_t> partStill;  // the still picture under the part, as read
    long long partStillKey[5] = {-1};
    uint64_t backdropKey = 0;  // what the layer's backdrop shows; 0 while it holds the still picture

    // Per-frame lists, kept to reuse their memory.
    std::vector<Bucket> buckets;
    std::unordered_map<uint64_t, size_t> bucketIndex;
    std::vector<Vertex2> unlit;
    std::vector<SpriteDraw> sprites, effects, overlay;
    std::unordered_map<std::string, MeshKind> kinds;

    gl::Mat4 viewProj, viewProjUnjittered;
    Vec3 eye, camRight{1, 0, 0}, camUp{0, 1, 0};
    double now = 0;
    bool animating = false;
    int lastInstances = 0, lastDrawCalls = 0;
};

// The camera's view-projection in GL clip space, from the game's left-handed camera.
gl::Mat4 ViewProjection(const Vec3& eye, const Quat& rotation, float fovDegrees, float aspect, float nearClip,
                        float farClip);

}  // namespace lexi
