/*
 * Counts material changes and finds resources by type and path. LoadAny tries the stored entries
 * first, then the factories, and keeps what a factory makes, while LoadText falls back to a file
 * in the assets folder. Failures return null and are logged once through the shared reported map.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/Log.h"
#include "platform/RegularFile.h"

namespace lexi {

void Material::SetRgba(const float rgba[4]) {
    if (std::equal(rgba, rgba + 4, color)) return;
    std::copy(rgba, rgba + 4, color);
    Touch();
}

// Compares the pointers, not the pixels, so only a different bitmap object counts as a change.
void Material::SetPicture(std::shared_ptr<const Bitmap> picture) {
    if (picture == image) return;
    image = std::move(picture);
    Touch();
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& path, const char* typeName) {
    auto it = entries.find({type, path});
    if (it != entries.end()) return it->second;
    auto f = factories.find(type);
    if (f != factories.end()) {
        // Factories run in the order they were registered; one that matches the prefix but returns
        // null leaves the path to the next.
        for (auto& factory : f->second) {
            if (path.compare(0, factory.prefix.size(), factory.prefix) != 0) continue;
            if (auto made = factory.make(path)) {
                entries[{type, path}] = made;
                return made;
            }
        }
    }
    ReportMissing(std::string(typeName) + " \"" + path + "\"");
    return nullptr;
}

std::shared_ptr<TextAsset> Resources::LoadText(const std::string& path) {
    // A registered text wins over the file. Text read from disk is not stored in entries, so each
    // call reads it again.
    if (auto it = entries.find({typeid(TextAsset), path}); it != entries.end())
        return std::static_pointer_cast<TextAsset>(it->second);
    // Refuse paths that could leave the assets folder.
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') {
        ReportMissing("text asset \"" + path + "\"");
        return nullptr;
    }
    const std::string file = assetsDir + "/" + path + ".txt";
    auto asset = std::make_shared<TextAsset>();
    std::string why;
    if (!ReadRegularFile(file, asset->text, why)) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present and is logged
        // with the reason it failed.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            ReportMissing("text asset \"" + path + "\" (looked in " + assetsDir + ")");
        else if (!reported[file]) {
            reported[file] = true;
            LogLine("Text asset \"" + path + "\": " + file + " " + why);
        }
        return nullptr;
    }
    asset->path = path;
    return asset;
}

void Resources::ReportMissing(const std::string& what) {
    if (reported[what]) return;
    reported[what] = true;
    LogLine("Resource not found: " + what);
}

}  // namespace lexi
