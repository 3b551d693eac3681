#pragma once
// PNG of the frame in the window's framebuffer, read back before it is shown.
#include <string>
#include <vector>

namespace lexi {

// Writes the current back buffer (width x height pixels) to path; creates missing folders.
bool WriteScreenshot(const std::string& path, int width, int height);
// Writes RGBA rows from the top as a PNG; creates missing folders.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace lexi
