#pragma once
// Builders of the scenes' object trees; each lives in its own file.
#include <string>

namespace lexi {

class Engine;

// "Scripts" (the board), "MjMastObj" and "CamTarget" of the play scene.
void BuildBoardObjects(Engine& engine);
// "MainGame": board objects, camera rig, background, HUD, dialogs, test panel, PlayScript.
void BuildMainGameScene(Engine& engine);
// "Menu", "Level", "MenuSub", "LegacyHud".
void BuildMenuScene(Engine& engine);
void BuildLevelScene(Engine& engine);
void BuildMenuSubScene(Engine& engine);
void BuildLegacyHudScene(Engine& engine);

}  // namespace lexi
