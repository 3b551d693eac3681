#pragma once
#include <string>

namespace lexi {

class Engine;

// The first scene: the persistent "StartScript" object and the splash.
void BuildStartScene(Engine& engine, const std::string& systemLanguageName);

}  // namespace lexi
