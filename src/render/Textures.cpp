/*
 * Turns bitmaps into OpenGL textures and remembers them by bitmap address. Get answers from the
 * entries table when it can; otherwise it takes pixels from the bitmap or its painter, halves them
 * until they fit, uploads them and hands the new entry to Finish. Finish works on whichever
 * texture is bound, so nothing may bind another between the upload and that call. The byte total
 * rises in Finish and falls wherever an entry is removed. Methods that make or delete textures
 * need a current GL context.
 */
#include "render/Textures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lexi {

namespace {

// Box-filters an image of c channels to half size (odd edges keep their last column or row).
std::vector<uint8_t> Halve(const uint8_t* src, int w, int h, int c, int& nw, int& nh) {
    nw = w > 1 ? w / 2 : 1;
    nh = h > 1 ? h / 2 : 1;
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * c);
    for (int y = 0; y < nh; ++y) {
        // The clamp takes effect only when a side is 1: both row pointers then read row 0, so a
        // 4x1 image still averages to 2x1.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(h - 1, y * 2)) * w * c;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(h - 1, y * 2 + 1)) * w * c;
        uint8_t* o = out.data() + static_cast<size_t>(y) * nw * c;
        for (int x = 0; x < nw; ++x) {
            int x0 = std::min(w - 1, x * 2) * c, x1 = std::min(w - 1, x * 2 + 1) * c;
            // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 sum to 42 and
            // give 11, not 10.
            for (int k = 0; k < c; ++k)
                o[x * c + k] = static_cast<uint8_t>((r0[x0 + k] + r0[x1 + k] + r1[x0 + k] + r1[x1 + k] + 2) / 4);
        }
    }
    return out;
}

}  // namespace

size_t UploadWithMipmaps(GLuint texture, const uint8_t* pixels, int w, int h, int channels, bool mipmaps) {
    GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8, format = channels == 1 ? GL_RED : GL_RGBA;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding; GL's default alignment of 4 would expect a 5-pixel
    // one-channel row to take 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t bytes = 0;
    std::vector<uint8_t> level;
    const uint8_t* at = pixels;
    for (int l = 0;; ++l) {
        glTexImage2D(GL_TEXTURE_2D, l, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, at);
        bytes += static_cast<size_t>(w) * h * channels;
        // Mipmapped sampling needs the chain to reach 1x1. A 4x2 RGBA image uploads 32, 8 and 4
        // bytes, 44 in all.
        if ((w == 1 && h == 1) || !mipmaps) break;
        int nw, nh;
        level = Halve(at, w, h, channels, nw, nh);
        at = level.data();
        w = nw;
        h = nh;
    }
    return bytes;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries) glDeleteTextures(1, &e.texture);
    if (white) glDeleteTextures(1, &white);
}

GLuint TextureCache::White() {
    if (!white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // GL's default minifying filter expects mipmaps, which this single level does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

GLuint TextureCache::Get(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap) return 0;
    auto it = entries.find(bitmap.get());
    if (it != entries.end()) {
        // A dead bitmap locks to null, which never equals the non-null argument, so a reused
        // address cannot return the old picture.
        if (it->second.bitmap.lock() == bitmap) {
            it->second.seen = scene;
            return it->second.texture;
        }
        // A new bitmap at the address of a dead one.
        bytes -= it->second.bytes;
        glDeleteTextures(1, &it->second.texture);
        entries.erase(it);
    }
    int w = bitmap->width, h = bitmap->height;
    // A backdrop painted on demand in bands goes to its texture band by band: no copy of the
    // whole picture is ever made.
    if (bitmap->rgba.empty() && bitmap->bandPainter && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
        std::max(w, h) >= kBackdropSide) {
        Entry e;
        e.bitmap = bitmap;
        e.seen = scene;
        e.opaque = true;
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ++paintings;
        // Each band is written to the bound texture, so the painter must not bind another. Once a
        // band shows an alpha below 255, later bands are no longer scanned.
        bitmap->bandPainter([&](int y, int rows, const uint8_t* rgba) {
            const size_t n = static_cast<size_t>(w) * rows * 4;
            for (size_t i = 3; i < n && e.opaque; i += 4) e.opaque = rgba[i] == 255;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        });
        e.bytes = static_cast<size_t>(w) * h * 4;
        return Finish(bitmap, std::move(e), false);
    }
    // A picture painted on demand is painted now; its pixels live only while it is uploaded.
    std::vector<uint8_t> painted;
    const std::vector<uint8_t>* pixels = &bitmap->rgba;
    if (pixels->empty() && bitmap->painter) {
        painted = bitmap->painter();
        ++paintings;
        pixels = &painted;
    }
    // The upload reads w * h * 4 bytes, so a shorter buffer is refused here, as is a bitmap with
    // neither pixels nor painter.
    if (w <= 0 || h <= 0 || pixels->size() < static_cast<size_t>(w) * h * 4) return 0;
    Entry e;
    e.bitmap = bitmap;
    e.seen = scene;
    e.opaque = true;
    for (size_t i = 3; i < pixels->size() && e.opaque; i += 4) e.opaque = (*pixels)[i] == 255;
    std::vector<uint8_t> scaled;
    while (w > kMaxSide || h > kMaxSide) {
        int nw, nh;
        scaled = Halve(pixels->data(), w, h, 4, nw, nh);
        pixels = &scaled;
        w = nw;
        h = nh;
    }
    glGenTextures(1, &e.texture);
    // Judged after shrinking: 3000x1500 becomes 750x375 and counts as a backdrop, so it gets one
    // level.
    const bool backdrop = std::max(w, h) >= kBackdropSide;
    e.bytes = UploadWithMipmaps(e.texture, pixels->data(), w, h, 4, !backdrop);
    return Finish(bitmap, std::move(e), !backdrop);
}

GLuint TextureCache::Finish(const std::shared_ptr<const Bitmap>& bitmap, Entry e, bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    bytes += e.bytes;
    GLuint tex = e.texture;
    // Get has already erased any stale entry at this address; emplace would otherwise keep the old
    // one and lose track of this texture.
    entries.emplace(bitmap.get(), std::move(e));
    // The texture holds the picture now; the CPU copy goes (a software GL keeps textures in
    // main memory too).
    std::vector<uint8_t>().swap(bitmap->rgba);
    return tex;
}

bool TextureCache::Opaque(const Bitmap* bitmap) const {
    auto it = entries.find(bitmap);
    return it != entries.end() && it->second.opaque;
}

// Call it after the new scene has been drawn, since Get is what refreshes seen. Only pictures with
// a painter go, because other bitmaps gave up their pixels in Finish and could not be uploaded
// again.
void TextureCache::DropUnseen() {
    for (auto it = entries.begin(); it != entries.end();) {
        std::shared_ptr<const Bitmap> b = it->second.bitmap.lock();
        if (b && b->painter && it->second.seen < scene) {
            bytes -= it->second.bytes;
            glDeleteTextures(1, &it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.bitmap.expired()) {
            bytes -= it->second.bytes;
            glDeleteTextures(1, &it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lexi
