// `lexitiles --art-sheet DIR`: every generated picture as a PNG under DIR by resource path,
// and one contact sheet per theme, so the art can be reviewed without playing.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "art/ArtSheet.h"
#include "art/ArtCache.h"
#include "art/FaceKit.h"
#include "art/Faces.h"
#include "art/Fonts.h"
#include "art/Pictures.h"
#include "art/Vision.h"
#include "layout/Themes.h"

namespace lexi {
namespace fs = std::filesystem;

namespace {
// Returns false for an empty bitmap and for a failed write. The error from creating the folders is
// not looked at here: if the folder is missing, the write itself fails. The rows are tightly
// packed RGBA (stride width * 4), so the bitmap must hold its pixels; one from FaceOnDemand or
// PictureOnDemand has a size but none.
bool WritePng(const fs::path& file, const Bitmap& b) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (b.width <= 0 || b.height <= 0) return false;
    return stbi_write_png(file.string().c_str(), b.width, b.height, 4, b.rgba.data(), b.width * 4) != 0;
}
}  // namespace

namespace art {
namespace {

// A tile as the board shows it: ivory body with a darker lower edge, the face on top.
void TileMock(Canvas& c, const Bitmap& face, Box box) {
    // The body is the tile's outline moved down by 7% of its height, so a box 126 high shows an
    // edge of about 9 pixels. That edge and the shadow lie below the box, and callers must leave
    // room for them.
    const float depth = box.H() * 0.07f;
    c.Shadow(RoundRect({box.x0, box.y0 + depth, box.x1, box.y1 + depth}, box.W() * 0.12f), box.W() * 0.05f,
             {1, 2}, WithAlpha(Hex(0x000000), 0.35f));
    c.Fill(RoundRect({box.x0, box.y0 + depth, box.x1, box.y1 + depth}, box.W() * 0.12f), Hex(0xCBBE9C));
    // Covers all of the darker shape but the strip at the bottom, so it has to be filled after it.
    c.Fill(RoundRect(box, box.W() * 0.12f), Hex(0xF3ECD8));
    c.DrawImage(face, box.Inset(box.W() * 0.03f));
}

void Caption(Canvas& c, const std::string& text, Box box, Rgba colour, Font f = Font::Sans, Align a = Align::Centre) {
    FitText(c, f, text, box, Solid(colour), a);
}

// A plain letter look as the tile shows it: the material colour times its pattern.
Bitmap PlainLook(ArtCache& cache, int colour) {
    // A copy, since the cached bitmap is shared and const. The colour must be in
    // 0..kLetterColourCount - 1, because Plain gives null for others and the result is not
    // checked.
    Bitmap b = *cache.Plain(colour);
    float rgba[4];
    PlainColour(colour, rgba);
    for (size_t p = 0; p < b.rgba.size(); p += 4)
        for (int k = 0; k < 3; ++k) b.rgba[p + k] = static_cast<uint8_t>(std::lround(b.rgba[p + k] * rgba[k]));
    // Only the three colour bytes were scaled and alpha stays as drawn: a pattern byte of 200
    // under a component of 0.9 becomes 180.
    return b;
}

// All 34 faces of a theme on tiles with their names, and a strip at play size below.
Bitmap ThemeSheet(ArtCache& cache, const ThemeInfo& theme) {
    const int cols = 7, cell = 150, label = 22, pad = 16, head = 56;
    // Rounds up, so a part-filled last row gets its space: 34 faces in 7 columns give (34 + 6) / 7
    // = 5 rows.
    const int rows = (kFaceTypeCount + cols - 1) / cols;
    const int small = 40;
    const int w = pad * 2 + cols * cell;
    // The term 2 * (small + 12) is the room for the two rows of the small strip; it goes with the
    // 17 tiles per row used there.
    const int h = head + rows * (cell + label) + pad * 2 + 2 * (small + 12) + 24;
    Canvas c(w, h, Hex(0x2E3440));
    Caption(c, std::string(theme.name) + "  —  " + std::string(theme.folder), {static_cast<float>(pad), 12, w * 0.8f, 40},
            Hex(0xECEFF4), Font::SansBold, Align::Left);
    for (int i = 0; i < kFaceTypeCount; ++i) {
        auto face = cache.Face(theme.number, i);
        // Integer division and remainder pick the cell: face 9 is in column 2 of row 1, at x = 16
        // + 300 and y = 56 + 172.
        float x = static_cast<float>(pad + (i % cols) * cell), y = static_cast<float>(head + (i / cols) * (cell + label));
        // The box ends 20 pixels above the cell's end. With the lower edge the tile reaches about
        // y + 139, just short of the caption at y + 142.
        TileMock(c, *face, {x + 12, y + 4, x + cell - 12, y + cell - 20});
        Caption(c, std::to_string(i) + "  " + std::string(theme.mats[static_cast<size_t>(i)]),
                {x + 8, y + cell - 8, x + cell - 8, y + cell + 8}, Hex(0xD8DEE9));
    }
    // The faces at about the size a long word shows them.
    float y0 = static_cast<float>(head + rows * (cell + label) + pad + 12);
    for (int i = 0; i < kFaceTypeCount; ++i) {
        // At 17 to a row the 34 faces fill two rows, and 17 * 48 = 816 pixels fit in the sheet's
        // width.
        float x = static_cast<float>(pad + (i % 17) * (small + 8)), y = y0 + static_cast<float>(i / 17) * (small + 12);
        TileMock(c, *cache.Face(theme.number, i), {x, y, x + small, y + small});
    }
    return c.ToBitmap();
}

// The twelve plain letter looks as tiles, as seen with normal vision and with each kind of
// colour blindness, and the ivory body; a row of tiles at play size under each.
Bitmap GenelSheet(ArtCache& cache) {
    const int cell = 84, pad = 16, head = 56, rowH = cell + 34;
    const int w = pad * 2 + 150 + kLetterColourCount * cell, h = head + 4 * rowH + 150;
    Canvas c(w, h, Hex(0x2E3440));
    Caption(c, "Genel  —  mp_mat_0 … mp_mat_11, mjpng_xx", {static_cast<float>(pad), 12, w * 0.8f, 40}, Hex(0xECEFF4),
            Font::SansBold, Align::Left);
    // Indexed together with kVisions, so both need the same length and order. The 4 in the sheet's
    // height and in the body's position is the same count.
    const char* names[] = {"normal", "protan", "deutan", "tritan"};
    for (size_t v = 0; v < kVisions.size(); ++v) {
        float y = static_cast<float>(head + static_cast<int>(v) * rowH);
        Caption(c, names[v], {static_cast<float>(pad), y + cell * 0.3f, pad + 130.0f, y + cell * 0.6f}, Hex(0xD8DEE9),
                Font::Sans, Align::Left);
        for (int i = 0; i < kLetterColourCount; ++i) {
            // A fresh look for each row, because the simulation below overwrites its pixels;
            // reusing one would stack one kind of vision on another.
            Bitmap look = PlainLook(cache, i);
            for (size_t p = 0; p < look.rgba.size(); p += 4) {
                // The three inputs are read before any byte of the pixel is written, as each
                // output may depend on all of them.
                float in[3] = {look.rgba[p] / 255.0f, look.rgba[p + 1] / 255.0f, look.rgba[p + 2] / 255.0f}, out[3];
                SimulateVision(kVisions[v], in, out);
                for (int k = 0; k < 3; ++k) look.rgba[p + k] = static_cast<uint8_t>(std::lround(out[k] * 255));
            }
            float x = static_cast<float>(pad + 150 + i * cell);
            TileMock(c, look, {x + 6, y + 4, x + cell - 6, y + cell - 4});
            if (v == 0) Caption(c, std::to_string(i), {x, y + cell + 2, x + cell, y + cell + 22}, Hex(0xD8DEE9));
        }
    }
    float y = static_cast<float>(head + 4 * rowH);
    Caption(c, "body", {static_cast<float>(pad), y + 40, pad + 130.0f, y + 70}, Hex(0xD8DEE9), Font::Sans, Align::Left);
    TileMock(c, *cache.Body(), {pad + 150.0f, y, pad + 270.0f, y + 120});
    return c.ToBitmap();
}

// Every picture on one sheet, each scaled into its cell.
Bitmap PicturesSheet(ArtCache& cache) {
    const auto& paths = PicturePaths();
    const int cols = 6, cell = 200, label = 24, pad = 16, head = 56;
    // Rounds up like the theme sheet: 13 pictures in 6 columns take 3 rows.
    const int rows = static_cast<int>((paths.size() + cols - 1) / cols);
    const int w = pad * 2 + cols * cell, h = head + rows * (cell + label) + pad;
    Canvas c(w, h, Hex(0x3B4252));
    Caption(c, "Pictures", {static_cast<float>(pad), 12, w * 0.5f, 40}, Hex(0xECEFF4), Font::SansBold, Align::Left);
    for (size_t i = 0; i < paths.size(); ++i) {
        auto pic = cache.Picture(paths[i]);
        float x = static_cast<float>(pad + static_cast<int>(i % cols) * cell);
        float y = static_cast<float>(head + static_cast<int>(i / cols) * (cell + label));
        // The smaller ratio keeps the proportions and leaves at least 8 pixels on each side. A 400
        // x 200 picture gets min(0.46, 0.92) = 0.46 and is shown at 184 x 92; one smaller than 184
        // both ways is enlarged.
        float k = std::min((cell - 16.0f) / pic->width, (cell - 16.0f) / pic->height);
        float pw = pic->width * k, ph = pic->height * k;
        Box box{x + (cell - pw) * 0.5f, y + (cell - ph) * 0.5f, x + (cell + pw) * 0.5f, y + (cell + ph) * 0.5f};
        // A slightly lighter panel than the sheet, which shows the picture's extent where it is
        // transparent.
        c.FillRect(box, Solid(Hex(0x4C566A)));
        c.DrawImage(*pic, box);
        Caption(c, paths[i], {x + 4, y + cell, x + cell - 4, y + cell + 18}, Hex(0xD8DEE9));
    }
    return c.ToBitmap();
}

}  // namespace
}  // namespace art

// The application icon sizes written for the desktop (hicolor theme sizes).
constexpr int kIconSizes[] = {32, 48, 64, 128, 256, 512};

// One cache serves the whole run, so the contact sheets reuse the bitmaps already drawn for the
// single files. A failed write is counted and reported and the run goes on; the exit code is 1 if
// there was at least one.
int RunArtSheet(const std::string& dir) {
    const fs::path root(dir);
    ArtCache cache;
    int written = 0, failed = 0;
    auto put = [&](const fs::path& file, const Bitmap& b) {
        if (WritePng(file, b)) ++written;
        else {
            ++failed;
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
        }
    };
    for (const ThemeInfo& theme : kThemes) {
        auto t0 = std::chrono::steady_clock::now();
        // Fills the cache before the clock is read, so the time printed covers drawing without PNG
        // writing. The loops after it find the faces ready.
        for (int i = 0; i < kFaceTypeCount; ++i) cache.Face(theme.number, i);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-8s 34 faces in %6.1f ms\n", std::string(theme.name).c_str(), ms);
        const fs::path folder = root / std::string(theme.name);
        for (int i = 0; i < kFaceTypeCount; ++i)
            put(folder / (std::string(theme.mats[static_cast<size_t>(i)]) + ".png"), *cache.Face(theme.number, i));
        put(root / "sheets" / (std::string(theme.name) + ".png"), art::ThemeSheet(cache, theme));
    }
    // Plain looks are written as the tile shows them (colour times pattern).
    for (int i = 0; i < kLetterColourCount; ++i) put(root / "Genel" / ("mp_mat_" + std::to_string(i) + ".png"), art::PlainLook(cache, i));
    put(root / "Genel" / "mjpng_xx.png", *cache.Body());
    put(root / "sheets" / "Genel.png", art::GenelSheet(cache));
    // Unlike the time for the faces, this one includes writing the files.
    auto t0 = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (const std::string& path : PicturePaths()) {
        auto pic = cache.Picture(path);
        // Counts uncompressed pixel bytes, not the size of the PNG files.
        bytes += pic->rgba.size();
        put(root / (path + ".png"), *pic);
    }
    std::printf("%zu pictures (%zu KiB) in %.1f ms\n", PicturePaths().size(), bytes / 1024,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    // Comes after the timed loop, whose pictures it takes from the cache.
    put(root / "sheets" / "Pictures.png", art::PicturesSheet(cache));
    for (int size : kIconSizes) put(root / "App" / ("lexitiles-" + std::to_string(size) + ".png"), AppIconBitmap(size));
    std::printf("%d pictures written under %s%s\n", written, dir.c_str(), failed ? " (some failed)" : "");
    return failed ? 1 : 0;
}

}  // namespace lexi
