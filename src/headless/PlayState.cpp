// The driver's view of the play scene: the controller's state in "play", and "tile NAME", which
// projects a tile's centre through the main camera to the screen pixel a player would tap.
#include "headless/Driver.h"
#include "platform/Json.h"
#include "platform/Render.h"
#include "play/PlayScript.h"
#include "scenes/SceneBuilders.h"

namespace lexi {

namespace {

PlayScript* FindPlayScript(Engine& engine) {
    GameObject* o = engine.Find("PlayScript");
    return o ? o->GetComponent<PlayScript>() : nullptr;
}

void WritePlay(Game& game, Json& j) {
    PlayScript* p = FindPlayScript(game.engine());
    if (!p) return;
    j.Key("play").BeginObject();
    j.Key("RunStep").Int(p->RunStep);
    j.Key("GameOverType").Int(p->GameOverType);
    j.Key("StartRunFlag").Bool(p->StartRunFlag);
    j.Key("CurrentRunTime").Num(p->CurrentRunTime);
    j.Key("FinalExamStatus").Int(p->FinalExamStatus);
    j.EndObject();
}

bool LocateTile(Game& game, const std::string& name, float& x, float& y) {
    Engine& e = game.engine();
    GameObject* tile = e.FindByName(name);
    if (!tile || !tile->activeInHierarchy()) return false;
    Camera* cam = nullptr;
    if (PlayScript* p = FindPlayScript(e); p && p->_camPlayer) cam = p->_camPlayer->GetComponent<Camera>();
    if (!cam) cam = MainCamera(e);
    if (!cam) return false;
    Vec3 centre = tile->WorldPosition();
    if (auto* box = tile->GetComponent<BoxCollider>()) centre = tile->TransformPoint(box->center);
    Vec3 screen = cam->WorldToScreenPoint(centre);
    if (screen.z <= 0) return false;  // behind the camera: nothing to tap
    x = screen.x;
    y = screen.y;
    return true;
}

}  // namespace

void RegisterPlayStateSection() {
    Driver::AddStateSection(WritePlay);
    Driver::SetTileLocator(LocateTile);
}

}  // namespace lexi
