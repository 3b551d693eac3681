#pragma once
// Builders of the scenes' object trees; each lives in its own file.
#include <string>

namespace lexi {

class Engine;
class GameObject;

// "Scripts" (the board), "MjMastObj" and "CamTarget" of the play scene.
void BuildBoardObjects(Engine& engine);
// "MainGame": board objects, camera rig, background, HUD, dialogs, test panel, PlayScript.
void BuildMainGameScene(Engine& engine);
// "Menu", "Level", "MenuSub", "LegacyHud".
void BuildMenuScene(Engine& engine);
void BuildLevelScene(Engine& engine);
void BuildMenuSubScene(Engine& engine);
void BuildLegacyHudScene(Engine& engine);
// "Progress", and the learning features' buttons on the main page of one menu language tree
// and on the level list.
void BuildProgressScene(Engine& engine);
void BuildMenuLearnEntry(Engine& engine, GameObject* root, GameObject* mainPage, bool zh);
void BuildLevelLearnEntry(Engine& engine, GameObject* canvas, bool zh);

}  // namespace lexi
