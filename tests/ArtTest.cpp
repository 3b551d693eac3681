// Generated art: faces that cannot be mistaken for one another, pictures that are never
// blank, plain colours that stay apart for colour-blind players, drawing that repeats
// exactly, and registrations that answer before the placeholder art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/Faces.h"
#include "art/Fonts.h"
#include "art/GeneratedArt.h"
#include "art/Painter.h"
#include "art/Pictures.h"
#include "art/Vision.h"
#include "layout/Themes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"

using namespace lexi;

namespace {

// A picture averaged down to n x n cells of straight colour (alpha weighs the colour, and a
// clear pixel counts as black, so shape shows even where colours agree).
std::vector<float> Cells(const Bitmap& b, int n, bool lumaOnly = false) {
    std::vector<float> sum(static_cast<size_t>(n) * n * 3, 0.0f), count(static_cast<size_t>(n) * n, 0.0f);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const size_t cell = static_cast<size_t>(y * n / b.height) * n + static_cast<size_t>(x * n / b.width);
            const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            for (int k = 0; k < 3; ++k) sum[cell * 3 + k] += p[k] * (p[3] / 255.0f);
            count[cell] += 1;
        }
    for (size_t c = 0; c < count.size(); ++c) {
        for (int k = 0; k < 3; ++k) sum[c * 3 + k] /= std::max(1.0f, count[c]);
        if (lumaOnly) {
            float l = 0.2126f * sum[c * 3] + 0.7152f * sum[c * 3 + 1] + 0.0722f * sum[c * 3 + 2];
            sum[c * 3] = sum[c * 3 + 1] = sum[c * 3 + 2] = l;
        }
    }
    return sum;
}

// Cells of two downscaled pictures that differ by more than `level` (of 255; an eighth of
// the full range unless told).
int CellsApart(const std::vector<float>& a, const std::vector<float>& b, float level = 32) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        float m = 0;
        for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(a[i + k] - b[i + k]));
        if (m > level) ++n;
    }
    return n;
}

// Two faces read as different when at least 2% of a 16 x 16 reduction clearly differs; a
// copy, a recolour of the same stroke or a lone changed dot stays below that.
constexpr int kGrid = 16;
constexpr int kMinCellsApart = 5;

void ExpectAllApart(const std::vector<Bitmap>& faces, const std::string& what, bool lumaOnly = false, int grid = kGrid,
                    float level = 32) {
    std::vector<std::vector<float>> cells;
    for (const Bitmap& f : faces) cells.push_back(Cells(f, grid, lumaOnly));
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_GE(CellsApart(cells[i], cells[j], level), kMinCellsApart) << what << ": faces " << i << " and " << j;
}

// Blank: one colour all over (or nothing visible at all).
bool Blank(const Bitmap& b) {
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() != static_cast<size_t>(b.width) * b.height * 4) return true;
    std::set<uint32_t> colours;
    bool visible = false;
    for (size_t i = 0; i < b.rgba.size() && colours.size() < 16; i += 4) {
        // Quantised, so grain alone does not count as content.
        colours.insert(static_cast<uint32_t>(b.rgba[i] >> 4) << 12 | static_cast<uint32_t>(b.rgba[i + 1] >> 4) << 8 |
                       static_cast<uint32_t>(b.rgba[i + 2] >> 4) << 4 | static_cast<uint32_t>(b.rgba[i + 3] >> 4));
        visible = visible || b.rgba[i + 3] > 0;
    }
    return !visible || colours.size() < 3;
}

}  // namespace

TEST(ArtFaces, NoTwoFacesOfAThemeLookAlike) {
    ArtCache art;
    for (const ThemeInfo& theme : kThemes) {
        std::vector<Bitmap> faces;
        for (int i = 0; i < kFaceTypeCount; ++i) faces.push_back(*art.Face(theme.number, i));
        ExpectAllApart(faces, std::string(theme.name));
    }
}

TEST(ArtFaces, GemsDifferInLightnessNotOnlyInColour) {
    ArtCache art;
    std::vector<Bitmap> gems;
    for (int i = 0; i < kFaceTypeCount; ++i) gems.push_back(*art.Face(2, i));
    ExpectAllApart(gems, "Gem in grey", true);
}

TEST(ArtFaces, WithoutFontsEveryFaceIsStillDrawnAndDistinct) {
    // Mahjong characters and honours need a CJK font, fruit and plants the emoji font.
    Log::Get().SetEcho(false);
    art::SetFontsDisabled(true);
    for (int theme : {0, 1, 3}) {
        std::vector<Bitmap> faces;
        for (int i = 0; i < kFaceTypeCount; ++i) faces.push_back(DrawFaceBitmap(theme, i));
        for (const Bitmap& f : faces) EXPECT_FALSE(Blank(f));
        ExpectAllApart(faces, "theme " + std::to_string(theme) + " without fonts");
    }
    art::SetFontsDisabled(false);
}

TEST(ArtFaces, SizeSharingAndUnlistedThemes) {
    ArtCache art;
    for (const ThemeInfo& theme : kThemes)
        for (int i = 0; i < kFaceTypeCount; ++i) {
            auto f = art.Face(theme.number, i);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->width, FacePictureSize());
            EXPECT_EQ(f->height, FacePictureSize());
            EXPECT_EQ(f, art.Face(theme.number, i)) << "drawn once, then shared";
        }
    // A theme number nobody lists shows the Mahjong faces; indices past the 34 have none.
    EXPECT_EQ(art.Face(7, 27), art.Face(0, 27));
    EXPECT_EQ(art.Face(-1, 0), art.Face(0, 0));
    EXPECT_EQ(art.Face(0, 34), nullptr);
    EXPECT_EQ(art.Face(2, -1), nullptr);
}

TEST(ArtCaches, PicturesWhosePixelsWentToATextureArePaintedAgainForPainters) {
    ArtCache art;
    // The window hands the pixels of uploaded pictures back; whoever asks later for the
    // pixels (a picture composed from faces) gets them painted afresh, the same as before.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<const Bitmap>()> get;
    };
    const Case cases[] = {
        {"a face", [&art] { return art.Face(1, 5); }},
        {"a picture", [&art] { return art.Picture("Menu/Star"); }},
    };
    for (const Case& c : cases) {
        auto first = c.get();
        ASSERT_TRUE(first) << c.what;
        const std::vector<uint8_t> pixels = first->rgba;
        std::vector<uint8_t>().swap(first->rgba);
        ASSERT_TRUE(first->PixelsReleased());
        auto again = c.get();
        ASSERT_TRUE(again) << c.what;
        EXPECT_NE(again, first) << c.what;
        EXPECT_EQ(again->rgba, pixels) << c.what;
        EXPECT_EQ(c.get(), again) << c.what << ": then shared again";
    }
    // A painter given a released bitmap draws nothing, and reads nothing.
    Bitmap released;
    released.width = released.height = 16;
    art::Canvas canvas(32, 32);
    canvas.DrawImageTurned(released, {16, 16}, 16, 16, 0.3f);
    canvas.DrawImage(released, canvas.Frame());
    for (uint8_t v : canvas.ToBitmap().rgba) ASSERT_EQ(v, 0);
}

TEST(ArtPictures, NothingGeneratedIsBlank) {
    ArtCache art;
    for (const ThemeInfo& theme : kThemes)
        for (int i = 0; i < kFaceTypeCount; ++i) EXPECT_FALSE(Blank(*art.Face(theme.number, i))) << theme.name << " " << i;
    for (int c = 0; c < kLetterColourCount; ++c) EXPECT_FALSE(Blank(*art.Plain(c))) << "plain " << c;
    EXPECT_FALSE(Blank(*art.Body()));
    for (const std::string& path : PicturePaths()) {
        auto pic = art.Picture(path);
        ASSERT_TRUE(pic) << path;
        EXPECT_FALSE(Blank(*pic)) << path;
    }
    for (int px : {16, 32, 48, 256}) {
        Bitmap icon = AppIconBitmap(px);
        EXPECT_EQ(icon.width, px);
        EXPECT_FALSE(Blank(icon)) << "icon " << px;
    }
    EXPECT_EQ(art.Picture("Final/done_nothing"), nullptr);
    EXPECT_EQ(art.DrawPicture("Menu/").width, 0);
}

TEST(ArtPictures, APictureFillsItsFrameOrFadesOutBeforeItsEdge) {
    ArtCache art;
    // A soft shadow or glow that reaches the edge of its picture ends there in a hard line.
    for (const std::string& path : PicturePaths()) {
        const Bitmap& b = *art.Picture(path);
        int lowest = 255, highest = 0;
        auto edge = [&](int x, int y) {
            const int a = b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3];
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        };
        for (int x = 0; x < b.width; ++x) edge(x, 0), edge(x, b.height - 1);
        for (int y = 0; y < b.height; ++y) edge(0, y), edge(b.width - 1, y);
        if (lowest == 255) continue;  // fills its frame: a backdrop or a card
        EXPECT_LE(highest, 6) << path << ": something is cut at the edge, alpha " << highest;
    }
}

TEST(ArtPictures, PressedButtonsDifferFromTheirNormalPictures) {
    ArtCache art;
    for (const char* name : {"done_next_zh", "done_again_zh", "done_home_zh", "done_submit_zh", "done_next_en", "pb_hint"}) {
        const std::string path = std::string("Final/") + name;
        auto normal = art.Picture(path), pressed = art.Picture(path + "1");
        ASSERT_TRUE(normal && pressed) << path;
        EXPECT_GE(CellsApart(Cells(*normal, kGrid), Cells(*pressed, kGrid)), kMinCellsApart) << path;
    }
    // No picture carries a caption: the scene writes it in the interface font in both languages.
    for (const char* name : {"done_next", "done_again", "done_home", "done_submit"})
        for (const char* pressed : {"", "1"})
            EXPECT_EQ(art.Picture(std::string("Final/") + name + "_zh" + pressed)->rgba,
                      art.Picture(std::string("Final/") + name + "_en" + pressed)->rgba) << name << pressed;
}

TEST(ArtPictures, DrawingRepeatsExactly) {
    ArtCache art;
    for (auto [theme, face] : {std::pair{0, 0}, {1, 7}, {2, 33}, {3, 26}, {4, 15}})
        EXPECT_EQ(DrawFaceBitmap(theme, face).rgba, art.Face(theme, face)->rgba) << theme << "/" << face;
    for (const char* path : {"Main/mainmenu3", "Final/done_again_zh1", "Menu/Logo"})
        EXPECT_EQ(art.DrawPicture(path).rgba, art.Picture(path)->rgba) << path;
}

TEST(ArtPictures, PaintingInBandsGivesThePicturePaintedWhole) {
    // Every kind of stroke, some crossing the bands' edges, a few rows or one row a band.
    using namespace art;
    const Bitmap face = DrawFaceBitmap(1, 7);
    const auto paint = [&face](art::Canvas& c) {
        c.FillRect(c.Frame(), Linear({0, 0}, Hex(0x8C8FC4), {0, 60}, Hex(0xF7C9A8)));
        c.Fill(Circle({40, 30}, 17.3f), Radial({40, 30}, 17.3f, Hex(0xFFF6E0), Hex(0x2E8C78, 0.3f)));
        c.Fill(Polygon({{5, 50}, {70, 3}, {90, 61}}), Hex(0xD9483B), 0.6f);
        c.SoftFill(RoundRect({20, 10, 60, 40}, 6), 3.5f, Solid(Hex(0x3C82E0)), 0.7f, {2, 3});
        c.FillMask(Mask::Of(Ellipse({60, 35}, 20, 9), 96, 64), Solid(Hex(0xF5BE3C)), 0.8f, -3, 4);
        c.Light(Mask::Of(Circle({30, 40}, 12), 96, 64).Relief(2), 0.5f);
        c.DrawImage(face, {50, 2, 92, 44}, 0.9f);
        c.DrawImageTurned(face, {25, 25}, 30, 30, 0.4f);
        for (int x = 0; x < c.Width(); ++x) c.Plot(x, 20 + x % 23, Hex(0x0E4A40), 0.5f);
        c.Grain(0.05f, 9);
    };
    art::Canvas whole(96, 64);
    paint(whole);
    const Bitmap expected = whole.ToBitmap();
    for (int rows : {1, 7, 33, 64, 100}) EXPECT_EQ(PaintInBands(96, 64, rows, paint).rgba, expected.rgba) << rows << " rows a band";
}

TEST(ArtTiles, PlainColoursStayApartForEveryKindOfColourVision) {
    ArtCache art;
    // Measured on the colours alone; the patterns come on top as a second cue.
    for (art::Vision v : art::kVisions)
        for (int a = 0; a < kLetterColourCount; ++a)
            for (int b = a + 1; b < kLetterColourCount; ++b) {
                float ca[4], cb[4], sa[3], sb[3];
                PlainColour(a, ca);
                PlainColour(b, cb);
                art::SimulateVision(v, ca, sa);
                art::SimulateVision(v, cb, sb);
                EXPECT_GE(art::DeltaE(sa, sb), 10.0f) << "colours " << a << " and " << b << " in vision " << static_cast<int>(v);
            }
    // Patterns are faint, fine and repeat, so they are compared pixel by pixel at their own
    // contrast (a quarter of the range at most).
    std::vector<Bitmap> patterns;
    for (int c = 0; c < kLetterColourCount; ++c) patterns.push_back(*art.Plain(c));
    ExpectAllApart(patterns, "plain patterns", false, patterns[0].width, 16);
}

TEST(ArtTiles, EveryLetterColourReadsAsAColourOnThePaleBackdrops) {
    ArtCache art;
    // What the flat face shows before light: the colour times its plain picture. A dark or
    // greyish tile turns into a muddy smudge on the light backdrops; a mid tone keeps its hue.
    for (int c = 0; c < kLetterColourCount; ++c) {
        const Bitmap& plain = *art.Plain(c);
        float mean[3] = {0, 0, 0};
        for (size_t i = 0; i < plain.rgba.size(); i += 4)
            for (int k = 0; k < 3; ++k) mean[k] += plain.rgba[i + k] / 255.0f;
        float rgba[4], shown[3], lab[3];
        PlainColour(c, rgba);
        for (int k = 0; k < 3; ++k) shown[k] = rgba[k] * mean[k] / static_cast<float>(plain.rgba.size() / 4);
        art::Lab(shown, lab);
        EXPECT_GE(lab[0], 40.0f) << "colour " << c << " is too dark";
        EXPECT_GE(std::hypot(lab[1], lab[2]), 30.0f) << "colour " << c << " is too grey";
    }
}

TEST(ArtRegistration, GeneratedArtAnswersBeforeThePlaceholders) {
    Log::Get().SetEcho(false);
    Resources res;
    auto art = std::make_shared<ArtCache>();
    RegisterArt(res, art);
    auto face = res.Load<Material>("CellMaterials/Fruit/frb_pepino");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->path, "CellMaterials/Fruit/frb_pepino");
    // Painted when first drawn: the same pixels as the face itself.
    ASSERT_TRUE(face->Picture() && face->Picture()->painter);
    EXPECT_TRUE(face->Picture()->rgba.empty()) << "nothing painted before it is drawn";
    EXPECT_EQ(face->Picture(), art->FaceOnDemand(1, 27));
    EXPECT_EQ(face->Picture()->painter(), art->Face(1, 27)->rgba);
    EXPECT_EQ(face->Rgba()[0], 1.0f) << "the renderer multiplies colour by picture";
    EXPECT_EQ(res.Load<Material>("CellMaterials/Fruit/frb_pepino"), face) << "one shared material per path";

    auto plain = res.Load<Material>(PlainMaterialPath(4));
    ASSERT_TRUE(plain);
    float rgba[4];
    PlainColour(4, rgba);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plain->Rgba()[i], rgba[i]);
    EXPECT_EQ(plain->Picture(), art->Plain(4));
    EXPECT_EQ(res.Load<Material>(std::string(kBodyMaterialPath))->Picture(), art->Body());

    for (const std::string& path : GeneratedMaterialPaths()) EXPECT_TRUE(res.Load<Material>(path)) << path;
    for (const char* look : {kHighlightLookPath, kHintLookPath}) {
        auto m = res.Load<Material>(look);
        ASSERT_TRUE(m) << look;
        EXPECT_EQ(m->Picture(), nullptr) << "a shell is drawn from its colour alone";
    }

    for (const std::string& path : PicturePaths()) {
        auto sprite = res.Load<Sprite>(path);
        ASSERT_TRUE(sprite) << path;
        // The play scene's backgrounds and buttons are painted when first drawn; the menus'
        // pictures are painted at once.
        const auto& image = sprite->image;
        ASSERT_TRUE(image && image->painter) << path;
        if (!ArtCache::PaintedOnDemand(path)) {
            EXPECT_EQ(image, art->Picture(path)) << path << ": shared";
            continue;
        }
        EXPECT_EQ(image, art->PictureOnDemand(path)) << path << ": shared";
        EXPECT_TRUE(image->rgba.empty()) << path << ": nothing painted before it is drawn";
        const Bitmap drawn = art->DrawPicture(path);
        EXPECT_EQ(image->width, drawn.width) << path;
        EXPECT_EQ(image->height, drawn.height) << path;
        EXPECT_EQ(image->painter(), drawn.rgba) << path;
        // Band by band, the same pixels.
        std::vector<uint8_t> banded;
        image->bandPainter([&](int y, int rows, const uint8_t* rgba) {
            EXPECT_EQ(static_cast<size_t>(y) * drawn.width * 4, banded.size()) << path;
            banded.insert(banded.end(), rgba, rgba + static_cast<size_t>(rows) * drawn.width * 4);
        });
        EXPECT_EQ(banded, drawn.rgba) << path;
    }
    // Another game's resources draw their own, alike to the pixel.
    Resources other;
    RegisterArt(other);
    auto otherFace = other.Load<Material>("CellMaterials/Fruit/frb_pepino");
    ASSERT_TRUE(otherFace);
    EXPECT_NE(otherFace->Picture(), face->Picture());
    EXPECT_EQ(otherFace->Picture()->painter(), face->Picture()->painter());
    Log::Get().ClearCaptured();
    EXPECT_EQ(res.Load<Material>("CellMaterials/Oracle/Orpng_c99"), nullptr);
    EXPECT_EQ(res.Load<Sprite>("Final/nothing_here"), nullptr);
    EXPECT_EQ(Log::Get().TakeCaptured().size(), 2u) << "one line per missing picture";
}

TEST(ArtRegistration, HighlightAndHintTemplatesWearTheirLooks) {
    Log::Get().SetEcho(false);
    Engine e;
    RegisterArt(e.resources());
    for (auto [prefab, look] : {std::pair{"MjCube/MjCubeBox__hint", kHighlightLookPath}, {"MjCube/MjCubeBox__mask", kHintLookPath}}) {
        auto p = e.resources().Load<Prefab>(prefab);
        ASSERT_TRUE(p) << prefab;
        GameObject* made = p->make(e);
        auto* r = made->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->MaterialAt(0)) << prefab;
        EXPECT_EQ(r->MaterialAt(0)->path, look);
        EXPECT_EQ(r->MaterialAt(0), e.resources().Load<Material>(look)) << "one shared look";
    }
}
