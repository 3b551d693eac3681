#pragma once
// PNG of the frame in the window's framebuffer, read back before it is shown.
#include <string>

namespace lexi {

// Writes the current back buffer (width x height pixels) to path; creates missing folders.
bool WriteScreenshot(const std::string& path, int width, int height);

}  // namespace lexi
