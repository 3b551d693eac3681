#include "render/Fonts.h"

#include <fcntl.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/Textures.h"
#include "art/Fonts.h"
#include "platform/Log.h"

namespace lexi {

namespace {

// Always in the body font: what every screen may print (digits, Latin, the usual marks).
constexpr struct {
    unsigned from, to;
} kBaseRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x3000, 0x301F}, {0xFF01, 0xFF5E}};

// ImGui copies font data it does not own (20 MB a face here) and frees data it owns. So the
// atlas is told it owns the mapped files, and ImGui's free leaves the mappings alone; ImGui's
// allocator is process-wide, and so is this list.
struct Mapping {
    const char* begin;
    const char* end;
};
std::vector<Mapping>& Mappings() {
    static std::vector<Mapping> m;
    return m;
}

// While the atlas is baked FreeType reads glyph outlines from all over the mapped files: a
// few thousand glyphs touch a page each, 12 MB of a 20 MB file. The pages read so far are
// handed back every few hundred of the bake's allocations (about six a glyph), so the bake
// holds a sliver of the files at a time; reading a page again finds it in the system's file
// cache. Handing back more often costs more than the bake itself (shared tables are read anew).
bool baking = false;
int allocsSinceDrop = 0;
constexpr int kAllocsPerDrop = 256;
void DropFontPages() {
    for (const Mapping& m : Mappings())
        madvise(const_cast<char*>(m.begin), static_cast<size_t>(m.end - m.begin), MADV_DONTNEED);
}

void* ImAlloc(size_t size, void*) {
    if (baking && ++allocsSinceDrop >= kAllocsPerDrop) {
        allocsSinceDrop = 0;
        DropFontPages();
    }
    return std::malloc(size);
}
void ImFree(void* p, void*) {
    const char* c = static_cast<const char*>(p);
    for (const Mapping& m : Mappings())
        if (c >= m.begin && c < m.end) return;
    std::free(p);
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (texture) glDeleteTextures(1, &texture);
    for (File* f : {&regular, &bold})
        if (f->data) {
            munmap(f->data, f->size);
            auto& m = Mappings();
            m.erase(std::remove_if(m.begin(), m.end(), [&](const Mapping& x) { return x.begin == f->data; }), m.end());
        }
}

void FontAtlas::MapFile(File& f, bool isBold) {
    const art::FontFile file = art::FindFontFile(isBold ? art::Font::SansBold : art::Font::Sans);
    f.path = file.path;
    f.index = file.index;
    struct stat st {};
    if (f.path.empty()) {
        LogLine(std::string("No Noto Sans CJK TC ") + (isBold ? "bold" : "regular") +
                " font found: the built-in font is used");
        f.path.clear();
        return;
    }
    int fd = open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
        LogLine("Font file cannot be read: " + f.path);
        if (fd >= 0) close(fd);
        f.path.clear();
        return;
    }
    // Mapped, not read: FreeType touches only the tables and glyphs we bake, so a 20 MB
    // collection costs a few pages of memory.
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) {
        LogLine("Font file cannot be mapped: " + f.path);
        f.path.clear();
        return;
    }
    f.data = p;
    f.size = static_cast<size_t>(st.st_size);
    Mappings().push_back({static_cast<const char*>(p), static_cast<const char*>(p) + f.size});
}

void FontAtlas::InstallAllocator() { ImGui::SetAllocatorFunctions(&ImAlloc, &ImFree, nullptr); }

void FontAtlas::Open() {
    MapFile(regular, false);
    MapFile(bold, true);
    // The first bake holds only what the splash shows; the rest follows once it is up.
    for (auto& w : want) w.set('?');
}

void FontAtlas::WantBase() {
    for (auto& r : kBaseRanges)
        for (unsigned c = r.from; c <= r.to; ++c)
            if (!want[Body].test(c)) {
                want[Body].set(c);
                dirty = true;
            }
}

FontAtlas::Tier FontAtlas::TierFor(float fontUnits, bool isBold) {
    if (fontUnits < kDisplayUnits) return Body;
    return isBold ? DisplayBold : Display;
}

void FontAtlas::Want(Tier tier, std::string_view utf8) {
    ForEachCodepoint(utf8, [&](unsigned cp) {
        if (cp < 0x20 || cp > 0xFFFF) return;  // ImWchar is 16 bits wide
        if (!want[tier].test(cp)) {
            want[tier].set(cp);
            dirty = true;
        }
    });
}

void FontAtlas::SetScale(float pixelsPerUnit) {
    scale = pixelsPerUnit;
    if (bakedScale <= 0 || std::fabs(scale / bakedScale - 1.0f) > 0.08f) dirty = true;
}

size_t FontAtlas::GlyphCount() const {
    size_t n = 0;
    for (auto& b : baked) n += b.count();
    return n;
}

double FontAtlas::Build() {
    double ms = Bake();
    Upload();
    return ms;
}

const unsigned char* FontAtlas::Pixels(int& width, int& height) const {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    width = atlas->TexWidth;
    height = atlas->TexHeight;
    return atlas->TexPixelsAlpha8;
}

void FontAtlas::Upload() {
    if (!uploadPending) return;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    if (!texture) glGenTextures(1, &texture);
    textureBytes = UploadWithMipmaps(texture, pixels, w, h, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // The pixels live in the texture now; the glyph tables stay for layout.
    atlas->ClearTexData();
    uploadPending = false;
}

double FontAtlas::Bake() {
    auto t0 = std::chrono::steady_clock::now();
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* atlas = io.Fonts;
    atlas->Clear();
    atlas->Flags |= ImFontAtlasFlags_NoMouseCursors;
    atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Room around each glyph for the smaller mip levels.
    atlas->TexGlyphPadding = 3;
    if (scale <= 0) scale = 720.0f / 1080.0f;

    std::vector<ImVector<ImWchar>> ranges(kTiers);
    const float bake[kTiers] = {kBodyUnits, kDisplayBakeUnits, kDisplayBakeUnits};
    for (int t = 0; t < kTiers; ++t) {
        const File& f = t == DisplayBold && bold.data ? bold : regular;
        ImFontGlyphRangesBuilder rb;
        for (unsigned c = 0x20; c <= 0xFFFF; ++c)
            if (want[t].test(c)) rb.AddChar(static_cast<ImWchar>(c));
        rb.BuildRanges(&ranges[t]);
        float px = std::max(8.0f, std::round(bake[t] * scale));
        if (!f.data) {
            ImFontConfig cfg;
            cfg.SizePixels = px;
            fonts[t] = atlas->AddFontDefault(&cfg);
            continue;
        }
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = true;  // see ImFree
        cfg.FontNo = f.index;
        cfg.OversampleH = cfg.OversampleV = 1;
        fonts[t] = atlas->AddFontFromMemoryTTF(f.data, static_cast<int>(f.size), px, &cfg, ranges[t].Data);
    }
    baking = true;
    const bool built = atlas->Build();
    baking = false;
    if (!built) {
        LogLine("The font atlas cannot be built; the built-in font is used");
        atlas->Clear();
        ImFont* def = atlas->AddFontDefault();
        atlas->Build();
        for (auto& f : fonts) f = def;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    // Until it is uploaded, draw commands name the atlas by its old texture.
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    uploadPending = true;
    for (int t = 0; t < kTiers; ++t) baked[t] = want[t];
    // Give back the pages FreeType read last; the next bake maps them in again.
    DropFontPages();
    bakedScale = scale;
    dirty = false;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    LogLine("Font atlas baked: " + std::to_string(GlyphCount()) + " glyphs, " + std::to_string(w) + "x" +
            std::to_string(h) + ", " + std::to_string(static_cast<int>(std::lround(ms))) + " ms");
    return ms;
}

}  // namespace lexi
