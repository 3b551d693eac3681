#include "platform/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace lexi {

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& path, const char* typeName) {
    auto it = entries.find({type, path});
    if (it != entries.end()) return it->second;
    auto f = factories.find(type);
    if (f != factories.end()) {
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
    if (auto it = entries.find({typeid(TextAsset), path}); it != entries.end())
        return std::static_pointer_cast<TextAsset>(it->second);
    // Refuse paths that could leave the assets folder.
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') {
        ReportMissing("text asset \"" + path + "\"");
        return nullptr;
    }
    std::ifstream in(assetsDir + "/" + path + ".txt", std::ios::binary);
    if (!in) {
        ReportMissing("text asset \"" + path + "\" (looked in " + assetsDir + ")");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->path = path;
    asset->text = ss.str();
    return asset;
}

void Resources::ReportMissing(const std::string& what) {
    if (reported[what]) return;
    reported[what] = true;
    LogLine("Resource not found: " + what);
}

}  // namespace lexi
