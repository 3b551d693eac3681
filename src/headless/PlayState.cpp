// The driver's view of the play scene: the controller's state in "play"; "tile NAME", the screen
// pixel a player would tap to reach a tile; and "pick X Y", what a tap there hits.
#include "board/MakeCube.h"
#include "headless/Driver.h"
#include "headless/DriverSections.h"
#include "platform/Json.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "play/PlayScript.h"
#include "state/ScenePaths.h"

namespace lexi {

namespace {

const PlayScript* FindPlayScript(Engine& engine) {
    GameObject* o = engine.Find(kPlayControllerPath);
    return o ? o->GetComponent<PlayScript>() : nullptr;
}

void WritePlay(Game& game, Json& j) {
    const PlayScript* p = FindPlayScript(game.engine());
    if (!p) return;
    j.Key("play").BeginObject();
    j.Key("RunStep").Int(p->RunStep);
    j.Key("GameOverType").Int(p->GameOverType);
    j.Key("StartRunFlag").Bool(p->StartRunFlag);
    j.Key("CurrentRunTime").Num(p->CurrentRunTime);
    j.Key("FinalExamStatus").Int(p->FinalExamStatus);
    j.EndObject();
}

MakeCube* FindBoard(Engine& engine) {
    GameObject* o = engine.Find(kBoardPath);
    return o ? o->GetComponent<MakeCube>() : nullptr;
}

// The screen pixel a player taps to reach a tile: its box's centre through the play camera.
bool LocateTile(Engine& e, const std::string& name, Vec2& pixel) {
    const MakeCube* board = FindBoard(e);
    GameObject* tile = board ? board->TileNamed(name) : nullptr;
    if (!tile || !tile->ActiveInHierarchy()) return false;
    const PlayScript* p = FindPlayScript(e);
    Vec3 centre = tile->WorldPosition();
    if (auto* box = tile->GetComponent<BoxCollider>()) centre = tile->TransformPoint(box->center);
    return p && p->ScreenPointOf(centre, pixel);
}

}  // namespace

void AddPlaySection(Driver& driver) {
    driver.AddStateSection(WritePlay);
    Engine& e = driver.game().engine();
    driver.AddCommand({"tile", "tile NAME", [&e](const Driver::Call& c) {
                           if (c.args.size() < 2) return Driver::Error("tile NAME");
                           Vec2 at;
                           if (!LocateTile(e, c.args[1], at)) return Driver::Error("no tile " + c.args[1]);
                           Json j;
                           j.BeginObject().Key("x").Num(at.x).Key("y").Num(at.y).EndObject();
                           return j.str();
                       }});
    // What a tap at this point would hit: a button or field there takes it (its scene path);
    // elsewhere the same ray the game casts.
    driver.AddCommand({"pick", "pick X Y", [&e](const Driver::Call& c) {
                           Vec2 p;
                           const auto& a = c.args;
                           if (a.size() < 3 || !Driver::ReadNumber(a[1], p.x) || !Driver::ReadNumber(a[2], p.y))
                               return Driver::Error("pick X Y");
                           const PlayScript* play = FindPlayScript(e);
                           if (!play || !play->HasPlayerCamera()) return Driver::Error("no camera");
                           RaycastHit hit;
                           Json j;
                           j.BeginObject().Key("hit");
                           const UiSystem* ui = e.Service<UiSystem>();
                           if (const Widget* w = ui ? ui->HitTest(p) : nullptr) j.Str(w->gameObject()->Path());
                           else if (play->CastTap(p, hit)) j.Str(hit.object->Name());
                           else j.Null();
                           j.EndObject();
                           return j.str();
                       }});
}

}  // namespace lexi
