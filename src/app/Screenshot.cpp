/*
 * Both writers end in the same stb PNG call with four bytes per pixel, and log a line on failure.
 * One takes rows the caller already has top-down, the other reads them from the default
 * framebuffer, bottom-up.
 */
#include "app/Screenshot.h"

#include <stb_image_write.h>

#include <filesystem>
#include <vector>

#include "render/Gl.h"
#include "platform/Log.h"

namespace lexi {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    std::error_code ec;
    std::filesystem::path p(path);
    // A failure here only lands in ec; the write below then fails and reports it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // The flip flag is global to stb, so each writer sets its own value before writing.
    stbi_flip_vertically_on_write(0);
    stbi_write_png_compression_level = 3;
    int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    if (!ok) LogLine("Screenshot cannot be written: " + path);
    return ok != 0;
}

bool WriteScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Packs rows without padding, to match the width * 4 stride passed to the PNG writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no alpha to keep
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // GL rows run bottom-up.
    stbi_flip_vertically_on_write(1);
    stbi_write_png_compression_level = 3;  // screenshots are for tests: speed over size
    int ok = stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4);
    if (!ok) LogLine("Screenshot cannot be written: " + path);
    return ok != 0;
}

}  // namespace lexi
