#pragma once
// Entry points of the program's modes besides the headless driver.
#include <string>
#include <vector>

#include "scenes/Game.h"

namespace lexi {

// Word-list checker; exit code 1 when anything was reported.
int RunWordCheck(const std::vector<std::string>& args);
// Says every word of the lists through the synthesiser; exit code 1 when one gave no sound.
int RunSpeechCheck(const std::vector<std::string>& args);
// The desktop window.
int RunWindow(const GameOptions& options, const std::string& script, const std::string& screenshotDir,
              bool fullscreen);

}  // namespace lexi
