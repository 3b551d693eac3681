#pragma once
// Resources by path: prefabs, materials, sprites, text assets, paths, particle templates and
// clips. Procedural art registers them (eagerly or through a factory per path prefix); text
// assets are read from the assets folder. A missing resource yields null and one log line.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Math.h"

namespace lexi {

class Engine;
class GameObject;

struct Bitmap {
    int width = 0;
    int height = 0;
    // Row-major from the top, 4 bytes a pixel, straight alpha. Mutable for one reason: the
    // window's texture cache hands the pixels back once they live in a texture, so nothing is
    // kept twice; whoever reads pixels checks they are there (the art caches paint afresh).
    mutable std::vector<uint8_t> rgba;
    // Generated art that is painted only when it is first shown: such a bitmap comes with its
    // size and no pixels, and whoever needs them paints them (the texture cache, which may
    // also let the texture of a picture nobody shows go, and paint it again when it is shown).
    std::function<std::vector<uint8_t>()> painter;
    // A big picture may also be painted band by band (first row, rows, their pixels), so that
    // no copy of all of it is ever held: the texture takes each band as it comes.
    using BandSink = std::function<void(int y, int rows, const uint8_t* rgba)>;
    std::function<void(const BandSink&)> bandPainter;
    // True for a bitmap whose pixels went to a texture and were given back.
    bool PixelsReleased() const { return width > 0 && height > 0 && rgba.empty(); }
};

// A look shared by every renderer that uses it, so it counts its own changes: the renderers'
// objects cannot see them. Every material's change also counts in a tally of all of them,
// which the hosts' change watch adds to the 3D world's (materials change only as they are made).
struct Material {
    std::string path;

    const float* Rgba() const { return color; }
    void SetRgba(const float rgba[4]);
    // Null: plain colour.
    const std::shared_ptr<const Bitmap>& Picture() const { return image; }
    void SetPicture(std::shared_ptr<const Bitmap> picture);
    uint64_t Revision() const { return revision; }
    static uint64_t AnyRevision() { return anyRevision; }

private:
    void Touch() {
        ++revision;
        ++anyRevision;
    }

    float color[4] = {1, 1, 1, 1};
    std::shared_ptr<const Bitmap> image;
    uint64_t revision = 0;
    static inline uint64_t anyRevision = 0;
};

struct Sprite {
    std::string path;
    std::shared_ptr<const Bitmap> image;
};

struct TextAsset {
    std::string path;
    std::string text;
};

struct AudioClip {
    std::string path;
    int sampleRate = 22050;
    std::vector<float> samples;  // mono, -1..1
};

// A template of objects; Make builds a fresh copy in the engine and returns its root.
struct Prefab {
    std::string path;
    std::function<GameObject*(Engine&)> make;
};

class Resources {
public:
    void SetAssetsDir(std::string dir) { assetsDir = std::move(dir); }
    const std::string& AssetsDir() const { return assetsDir; }

    template <class T>
    void Register(const std::string& path, std::shared_ptr<T> res) {
        entries[{typeid(T), path}] = std::move(res);
    }
    // Makes resources on first use for every path that starts with prefix.
    template <class T>
    void RegisterFactory(const std::string& prefix, std::function<std::shared_ptr<T>(const std::string&)> make) {
        factories[typeid(T)].push_back({prefix, [make](const std::string& p) { return std::shared_ptr<void>(make(p)); }});
    }

    // The resource at path, or null with one log line per missing path.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path, TypeName<T>()));
    }
    // A text asset read from the assets folder ("LevelTab/GameLevelCEDef" -> DIR/LevelTab/GameLevelCEDef.txt).
    std::shared_ptr<TextAsset> LoadText(const std::string& path);

    bool Has(std::type_index type, const std::string& path) const { return entries.count({type, path}) != 0; }

private:
    template <class T>
    static const char* TypeName();
    std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path, const char* typeName);
    void ReportMissing(const std::string& what);

    struct Factory {
        std::string prefix;
        std::function<std::shared_ptr<void>(const std::string&)> make;
    };
    std::string assetsDir = "assets";
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> entries;
    std::map<std::type_index, std::vector<Factory>> factories;
    std::map<std::string, bool> reported;
};

template <> inline const char* Resources::TypeName<Prefab>() { return "prefab"; }
template <> inline const char* Resources::TypeName<Material>() { return "material"; }
template <> inline const char* Resources::TypeName<Sprite>() { return "sprite"; }
template <> inline const char* Resources::TypeName<AudioClip>() { return "audio clip"; }
template <class T> inline const char* Resources::TypeName() { return "resource"; }

}  // namespace lexi
