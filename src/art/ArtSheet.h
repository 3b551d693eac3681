#pragma once
// The art sheet: every generated picture written as a PNG file, with one contact sheet per
// theme (lexitiles --art-sheet DIR).
#include <string>

namespace lexi {

// Writes the pictures under dir; the program's exit code.
int RunArtSheet(const std::string& dir);

}  // namespace lexi
