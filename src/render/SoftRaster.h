#pragma once
// Draws ImGui's draw lists on the CPU into 0xRRGGBB pixels (rows from the top), the way the GL
// path draws them: vertex colour times the atlas coverage, blended over what is there. It makes
// the window's first frame, shown before the GL driver has started, so it knows only the font
// atlas: commands on any other texture are left out and counted.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImDrawData;

namespace lexi {

struct CoverageImage {
    const uint8_t* pixels = nullptr;  // one byte a texel
    int width = 0, height = 0;
};

class SoftFrame {
public:
    // A frame filled with one colour (0xRRGGBB).
    SoftFrame(int width, int height, uint32_t fill)
        : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    // A part of the window (its top-left at originX, originY in window pixels) that already
    // holds pixels (width x height of them).
    SoftFrame(int width, int height, std::vector<uint32_t> pixels, int originX, int originY)
        : w(width), h(height), ox(originX), oy(originY), px(std::move(pixels)) {
        px.resize(static_cast<size_t>(width) * height);
    }

    // atlasId is the texture id the draw commands give the font atlas.
    void Draw(const ImDrawData& data, const CoverageImage& atlas, void* atlasId);

    int Width() const { return w; }
    int Height() const { return h; }
    int OriginX() const { return ox; }
    int OriginY() const { return oy; }
    const std::vector<uint32_t>& Pixels() const { return px; }
    // Commands left out because they sample another texture (a picture not made yet).
    int Skipped() const { return skippedCommands; }

private:
    struct Vertex {
        float x, y, u, v;
        float c[4];  // 0..1
    };
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const CoverageImage& atlas, int clip[4]);
    void Blend(uint32_t& dst, float r, float g, float b, float a) const;

    int w, h;
    int ox = 0, oy = 0;
    std::vector<uint32_t> px;
    int skippedCommands = 0;
};

}  // namespace lexi
