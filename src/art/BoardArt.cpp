// Board resources: the tile, highlight and hint templates, the match effect, the intro paths
// and the cell materials. The materials are placeholders (a plain colour per path) made on
// first use; the generated face art registers ahead of them, so they answer only where it
// does not (and for a board built with the board's art alone, as the tests do).
#include <cmath>

#include "art/Art.h"
#include "art/BoardPaths.h"
#include "art/GeneratedArt.h"
#include "layout/Themes.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// The twelve letter colours: hues far enough apart to tell letters apart at a glance.
constexpr float kLetterColours[kLetterColourCount][3] = {
    {0.90f, 0.22f, 0.21f}, {0.98f, 0.55f, 0.00f}, {0.99f, 0.85f, 0.21f}, {0.49f, 0.70f, 0.26f},
    {0.00f, 0.54f, 0.48f}, {0.16f, 0.71f, 0.96f}, {0.10f, 0.27f, 0.72f}, {0.40f, 0.23f, 0.72f},
    {0.85f, 0.30f, 0.68f}, {0.47f, 0.33f, 0.28f}, {0.38f, 0.49f, 0.55f}, {0.13f, 0.13f, 0.13f},
};
constexpr float kIvory[3] = {1.00f, 0.97f, 0.86f};

std::shared_ptr<Material> MakeMaterial(const std::string& path, const float rgb[3]) {
    auto m = std::make_shared<Material>();
    m->path = path;
    const float rgba[4] = {rgb[0], rgb[1], rgb[2], 1};
    m->SetRgba(rgba);
    return m;
}

void HsvToRgb(float h, float s, float v, float out[3]) {
    h = h - std::floor(h);
    const float c = v * s, hp = h * 6, x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    out[0] = r + m, out[1] = g + m, out[2] = b + m;
}

// A material for every name the game can load under "CellMaterials/"; null for any other
// name, so a wrong path is still reported.
std::shared_ptr<Material> MakeCellMaterial(const std::string& path) {
    if (path == kBodyMaterialPath) return MakeMaterial(path, kIvory);
    if (path.rfind(kPlainMaterialPrefix, 0) == 0) {
        for (int c = 0; c < kLetterColourCount; ++c)
            if (path == PlainMaterialPath(c)) return MakeMaterial(path, kLetterColours[c]);
        return nullptr;
    }
    for (const ThemeInfo& t : kThemes) {
        if (path.rfind(t.folder, 0) != 0) continue;
        const std::string_view name = std::string_view(path).substr(t.folder.size());
        for (size_t l = 0; l < t.mats.size(); ++l) {
            if (t.mats[l] != name) continue;
            // Faces of one theme spread round the colour wheel; themes differ in depth.
            float rgb[3];
            HsvToRgb(static_cast<float>(l) / kFaceTypeCount + 0.07f * static_cast<float>(t.number),
                     0.45f + 0.1f * static_cast<float>(t.number % 3), 0.95f - 0.08f * static_cast<float>(l % 3), rgb);
            return MakeMaterial(path, rgb);
        }
    }
    return nullptr;
}

// A template whose root carries a mesh, optionally a collider and a look (the shared
// material at that path).
std::shared_ptr<Prefab> MeshPrefab(const std::string& path, const std::string& rootName, const std::string& mesh,
                                   bool collider, std::string look = {}) {
    auto p = std::make_shared<Prefab>();
    p->path = path;
    p->make = [rootName, mesh, collider, look](Engine& e) {
        GameObject* root = e.CreateObject(rootName);
        auto* renderer = root->AddComponent<MeshRenderer>();
        renderer->SetMeshName(mesh);
        if (!look.empty()) renderer->SetMaterial(0, e.resources().Load<Material>(look));
        // The ray must report the object that bears the tile name: the root.
        if (collider) root->AddComponent<BoxCollider>();
        return root;
    };
    return p;
}

}  // namespace

void RegisterBoardArt(Resources& res) {
    res.Register<Prefab>("MjCube/MjCubeBox_Space", MeshPrefab("MjCube/MjCubeBox_Space", "MjCubeBox_Space", "tile", true));
    // The selection highlight and the hint overlay take the generated looks.
    RegisterTileLooks(res);
    res.Register<Prefab>("MjCube/MjCubeBox__hint",
                         MeshPrefab("MjCube/MjCubeBox__hint", "MjCubeBox__hint", "tileHint", false, kHighlightLookPath));
    res.Register<Prefab>("MjCube/MjCubeBox__mask",
                         MeshPrefab("MjCube/MjCubeBox__mask", "MjCubeBox__mask", "tileMask", false, kHintLookPath));

    auto shockwave = std::make_shared<Prefab>();
    shockwave->path = "Particles/MyShockwave";
    shockwave->make = [](Engine& e) {
        GameObject* root = e.CreateObject("MyShockwave");
        auto* fx = root->AddComponent<ParticleEffect>();
        fx->SetLook("shockwave", 0.8f);
        return root;
    };
    res.Register<Prefab>(shockwave->path, shockwave);

    res.RegisterFactory<Material>("CellMaterials/", MakeCellMaterial);
    RegisterBoardPaths(res);
}

}  // namespace lexi
