/*
 * Answers requests for generated materials and sprites by path. Registration hands the resources
 * one factory per path prefix; a factory compares the full path with the names it knows, takes the
 * matching picture from the shared art cache and wraps it in a new material or sprite. Paths it
 * does not know give null. The looks are the exception: they carry a colour and need no cache.
 */
#include "art/GeneratedArt.h"

#include <memory>

#include "art/ArtCache.h"
#include "art/Faces.h"
#include "layout/Themes.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// Face pictures on white materials: the renderer multiplies colour by picture.
std::shared_ptr<Material> ImageMaterial(const std::string& path, std::shared_ptr<const Bitmap> image) {
    // Passing null on lets a picture the cache could not supply show up as a missing material
    // rather than a blank one.
    if (!image) return nullptr;
    auto m = std::make_shared<Material>();
    m->path = path;
    m->SetPicture(std::move(image));
    return m;
}

struct Look {
    const char* path;
    float color[4];
};
// A deep amber for the chosen tile and a cool teal for the hint: apart in hue and lightness,
// and both strong against the ivory faces they sit on. The renderer draws them as a halo and
// a tint with its own strength, so only the colour counts.
constexpr Look kLooks[] = {
    {kHighlightLookPath, {1.0f, 0.62f, 0.05f, 1.0f}},
    {kHintLookPath, {0.05f, 0.78f, 0.62f, 1.0f}},
};

std::shared_ptr<Material> CellMaterial(ArtCache& art, const std::string& path) {
    if (path == kBodyMaterialPath) return ImageMaterial(path, art.Body());
    for (int c = 0; c < kLetterColourCount; ++c) {
        if (path != PlainMaterialPath(c)) continue;
        auto m = ImageMaterial(path, art.Plain(c));
        float rgba[4];
        PlainColour(c, rgba);
        m->SetRgba(rgba);
        return m;
    }
    // A face path is a theme's folder followed by a material name. The position of the name in the
    // theme's list is the face type the cache is asked for, so the order of that list matters.
    for (const ThemeInfo& t : kThemes) {
        if (path.compare(0, t.folder.size(), t.folder) != 0) continue;
        const std::string_view name = std::string_view(path).substr(t.folder.size());
        for (int l = 0; l < kFaceTypeCount; ++l)
            if (t.mats[static_cast<size_t>(l)] == name) return ImageMaterial(path, art.FaceOnDemand(t.number, l));
    }
    return nullptr;
}

std::shared_ptr<Material> LookMaterial(const std::string& path) {
    for (const Look& look : kLooks) {
        if (path != look.path) continue;
        auto m = std::make_shared<Material>();
        m->path = path;
        m->SetRgba(look.color);
        return m;
    }
    return nullptr;
}

std::shared_ptr<Sprite> PictureSprite(ArtCache& art, const std::string& path) {
    auto image = ArtCache::PaintedOnDemand(path) ? art.PictureOnDemand(path) : art.Picture(path);
    if (!image) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->image = std::move(image);
    return s;
}

}  // namespace

void RegisterGeneratedArt(Resources& res, const std::shared_ptr<ArtCache>& art) {
    // The lambda holds its own copy of the shared pointer, so the cache lives as long as the
    // factory does.
    res.RegisterFactory<Material>("CellMaterials/", [art](const std::string& path) { return CellMaterial(*art, path); });
    for (const char* prefix : {"Main/", "Final/", "Particles/Textures/", "App/", "Ads/"})
        RegisterGeneratedPictures(res, prefix, art);
}

void RegisterTileLooks(Resources& res) { res.RegisterFactory<Material>("MjCube/Looks/", LookMaterial); }

void RegisterGeneratedPictures(Resources& res, const std::string& prefix, const std::shared_ptr<ArtCache>& art) {
    res.RegisterFactory<Sprite>(prefix, [art](const std::string& path) { return PictureSprite(*art, path); });
}

// Lists faces theme by theme, then plain colours, the body and the looks. A new kind of path in
// CellMaterial or LookMaterial has to be added here as well.
std::vector<std::string> GeneratedMaterialPaths() {
    std::vector<std::string> paths;
    for (const ThemeInfo& t : kThemes)
        for (int l = 0; l < kFaceTypeCount; ++l) paths.push_back(FaceMaterialPath(t.number, l));
    for (int c = 0; c < kLetterColourCount; ++c) paths.push_back(PlainMaterialPath(c));
    paths.emplace_back(kBodyMaterialPath);
    for (const Look& look : kLooks) paths.emplace_back(look.path);
    return paths;
}

}  // namespace lexi
