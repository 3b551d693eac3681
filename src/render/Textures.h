#pragma once
// GL textures for the game's pictures (material images, sprites), made on first use and
// shared by every user of the same bitmap. Entries die with their bitmaps; a bitmap's pixels
// are handed back once uploaded, so no picture is held twice. A picture painted on demand is
// painted when it is first drawn, and its texture goes when a scene does not show it.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "render/Gl.h"
#include "platform/Resources.h"

namespace lexi {

// Uploads an image with its mipmap chain built on the CPU (a software GL would compile a
// shader for glGenerateMipmap, a tenth of a second at start-up); channels 1 (coverage) or 4
// (RGBA). Leaves the texture bound; returns the bytes of all levels.
size_t UploadWithMipmaps(GLuint texture, const uint8_t* pixels, int width, int height, int channels,
                         bool mipmaps = true);

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a bitmap, uploaded with mipmaps the first time; 0 for a null or empty one.
    GLuint Get(const std::shared_ptr<const Bitmap>& bitmap);
    // True when every pixel of the bitmap is fully opaque (known once it has a texture).
    bool Opaque(const Bitmap* bitmap) const;
    // A 1x1 white texture for untextured draws.
    GLuint White();
    // Deletes textures whose bitmaps no longer exist.
    void Sweep();
    // A new scene began: DropUnseen later lets go of the textures of pictures painted on demand
    // that it has not drawn since (a backdrop of the last scene), to be painted again if shown.
    void NewScene() { ++scene; }
    void DropUnseen();
    // Bytes held in textures (level 0 plus mipmaps), for the memory figures.
    size_t Bytes() const { return bytes; }
    // Counts the pictures painted for a texture (on demand, or again).
    long long Paintings() const { return paintings; }

    // Pictures bigger than this on their longer side are halved until they fit: nothing the
    // game draws needs more pixels than a phone screen.
    static constexpr int kMaxSide = 1024;
    // Pictures this big are backdrops, shown about their own size: one level, sampled without
    // mipmaps (a full-screen backdrop costs an eighth less to draw that way).
    static constexpr int kBackdropSide = 512;

private:
    struct Entry {
        std::weak_ptr<const Bitmap> bitmap;
        GLuint texture = 0;
        size_t bytes = 0;
        bool opaque = false;
        long long seen = 0;  // the scene that drew it last
    };
    // Sets the new texture's filters, keeps its entry and hands the CPU pixels back.
    GLuint Finish(const std::shared_ptr<const Bitmap>& bitmap, Entry e, bool mipmaps);
    std::unordered_map<const Bitmap*, Entry> entries;
    GLuint white = 0;
    size_t bytes = 0;
    long long scene = 0;
    long long paintings = 0;
};

}  // namespace lexi
