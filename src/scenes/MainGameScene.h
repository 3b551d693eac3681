#pragma once
// The play scene "MainGame" in parts, so tests can build it around a board of their own.
namespace lexi {

class Engine;
class PlayScript;

// The object "PlayScript" carrying the controller. Made first, so the controller's steps run
// before the board's in every frame.
PlayScript* BuildPlayController(Engine& engine);
// Everything else but the board objects: the camera rig "CameraRig" with "Main Camera" under
// its pivot, "Background/mainmenu", and the interface under "UiGroup/Canvas" with its buttons
// bound to the controller.
void BuildPlaySceneContent(Engine& engine, PlayScript* play);

}  // namespace lexi
