#include "play/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/MakeCube.h"
#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "play/PlayScript.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

std::array<Vec3, 8> BoxCorners(const Vec3& lo, const Vec3& hi) {
    std::array<Vec3, 8> corners;
    for (int c = 0; c < 8; ++c)
        corners[static_cast<size_t>(c)] = {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
    return corners;
}

// The eight corners of letter s's block of cells, in world space (the board sits at the origin).
std::array<Vec3, 8> LetterCorners(const BoardModel& model, int s) {
    const BoardLetter& letter = model.Letter(s);
    Vec3 p = letter.MjMastObjSecPos;
    int width = letter.MjMastObjSecMaxX;
    float half = static_cast<float>(width / 2);
    float x0 = p.x - half - 0.5f, x1 = p.x + (static_cast<float>(width) - half) + 0.5f;
    float y0 = p.y - 0.5f, y1 = p.y + static_cast<float>(std::max(1, model.DefMaxY())) - 1.5f;
    float z0 = p.z - 2.5f, z1 = p.z + 0.5f;
    return BoxCorners({x0, y0, z0}, {x1, y1, z1});
}

// The corners of the box round letter s's live tiles as they stand now, or none.
std::optional<std::array<Vec3, 8>> LiveTileCorners(const MakeCube& mc, int s) {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    const BoardModel& model = mc.Model();
    for (int z = 0; z < model.DefMaxZ(); ++z)
        for (int y = 1; y < model.DefMaxY(); ++y)
            for (int x = 1; x < model.DefMaxX(); ++x) {
                const BoardTile& cell = model.Tile(x, y, z);
                if (cell.childCubeObjMast != s || cell.childCubeObjIdx < 1) continue;
                GameObject* tile = mc.TileObject(cell.childCubeObjIdx);
                if (!tile) continue;
                Vec3 w = tile->WorldPosition();
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
                any = true;
            }
    if (!any) return std::nullopt;
    const Vec3 half{0.5f, 0.5f, 0.5f};
    return BoxCorners(lo - half, hi + half);
}

}  // namespace

float BoardFraming::TargetFieldOfView() const {
    GameObject* b = board.get();
    auto* mc = b ? b->GetComponent<MakeCube>() : nullptr;
    auto* cam = gameObject()->GetComponent<Camera>();
    GameObject* pivot = gameObject()->Parent();
    if (!mc || !cam || !pivot || mc->Model().MastStringMax() <= 0) return 0;
    const BoardModel& model = mc->Model();

    // The intro's zooms move the camera only a few units, so its distance now is close to where
    // it rests when play starts (the lens is fixed then).
    float distance = Vec3::Distance(gameObject()->WorldPosition(), pivot->WorldPosition());
    if (distance <= 1) return 0;
    Quat rot = gameObject()->WorldRotation();
    Vec3 eye = pivot->WorldPosition() + rot.Rotate({0, 0, -distance});
    Quat toView = rot.Inverse();
    float aspect = cam->Aspect();

    float needed = 0;
    int letters = std::min<int>(model.MastStringMax(), BoardModel::kLetterSlots);
    for (int s = 0; s < letters; ++s) {
        for (const Vec3& corner : LetterCorners(model, s)) {
            Vec3 v = toView.Rotate(corner - eye);
            if (v.z < 1) continue;  // behind the lens: no field of view frames it
            needed = std::max(needed, std::fabs(v.x) / (v.z * aspect * fillAcross));
            needed = std::max(needed, std::fabs(v.y) / (v.z * fillUpDown));
        }
    }
    if (needed <= 0) return 0;
    float fov = 2.0f * std::atan(needed) / kDegToRad;
    return std::clamp(fov, minFieldOfView, maxFieldOfView);
}

float BoardFraming::LetterFieldOfView(int s, float wordFov) const {
    GameObject* b = board.get();
    auto* mc = b ? b->GetComponent<MakeCube>() : nullptr;
    auto* cam = gameObject()->GetComponent<Camera>();
    GameObject* pivot = gameObject()->Parent();
    GameObject* rigObject = pivot ? pivot->Parent() : nullptr;
    auto* rig = rigObject ? rigObject->GetComponent<CameraRig>() : nullptr;
    if (!mc || !cam || !rig || wordFov <= 0 || s < 0 || s >= std::min<int>(mc->Model().MastStringMax(), BoardModel::kLetterSlots)) return 0;
    const int screenHeight = engine().screen().height;
    if (screenHeight <= 0) return 0;

    // Where the eye will be once the rig has followed the camera target onto the letter.
    float distance = Vec3::Distance(gameObject()->WorldPosition(), pivot->WorldPosition());
    if (distance <= 1) return 0;
    Quat rot = gameObject()->WorldRotation();
    auto corners = LiveTileCorners(*mc, s);
    if (!corners) return 0;
    Vec3 aim = mc->Model().Letter(s).MjMastObjSecPos + Vec3{0, rig->pivotHeight, 0};
    Vec3 eye = aim + rot.Rotate({0, 0, -distance});
    Quat toView = rot.Inverse();
    float aspect = cam->Aspect();

    float fits = 0;    // tan(fov/2) that just holds the letter in the view
    float deepest = 0;  // the farthest corner: its tiles are the smallest on screen
    for (const Vec3& corner : *corners) {
        Vec3 v = toView.Rotate(corner - eye);
        if (v.z < 1) return 0;
        fits = std::max({fits, std::fabs(v.x) / (v.z * aspect * fillAcross),
                         std::fabs(v.y) / (v.z * letterFillUpDown)});
        deepest = std::max(deepest, v.z);
    }
    // A tile one unit wide at depth d covers height / (2 d tan(fov/2)) pixels.
    float bigEnough = static_cast<float>(screenHeight) / (2.0f * deepest * minTilePixels);
    float wordTan = std::tan(wordFov * kDegToRad * 0.5f);
    float t = std::max(fits, std::min(bigEnough, wordTan));
    return std::clamp(2.0f * std::atan(t) / kDegToRad, minLetterFieldOfView, wordFov);
}

void BoardFraming::Update(float dt) {
    if (!board) board = engine().Find(kBoardPath);
    if (!play) play = engine().Find(kPlayControllerPath);
    auto* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return;
    auto* controller = play ? play->GetComponent<PlayScript>() : nullptr;
    bool playing = controller && controller->StartRunFlag;
    // A new window size frames everything anew (a resize mid-board must not cut the word).
    const Screen& screen = engine().screen();
    if (screen.width != framedWidth || screen.height != framedHeight) {
        framedWidth = screen.width;
        framedHeight = screen.height;
        frozenTarget = 0;
        framedLetter = -1;
    }
    float target = frozenTarget;
    if (!playing || frozenTarget == 0) {
        target = TargetFieldOfView();
        if (playing) frozenTarget = target;
    }
    if (target <= 0) return;

    // The open letter, while it has tiles left to play.
    auto* mc = board ? board->GetComponent<MakeCube>() : nullptr;
    const MakeCubeStatics& st = Shared(engine()).MakeCube;
    int open = -1;
    const int seled = mc ? mc->Model().SeledMastId() : -1;
    if (playing && !st.FinalFlag && seled >= 0 && static_cast<size_t>(seled) < st.CardEveryAmount.size() &&
        st.CardEveryAmount[static_cast<size_t>(seled)] > 0)
        open = seled;
    if (open != framedLetter) {
        framedLetter = open;
        letterTarget = open >= 0 ? LetterFieldOfView(open, target) : 0;
    }
    if (letterTarget > 0) target = letterTarget;
    float k = smoothing > 0 ? 1.0f - std::exp(-dt / smoothing) : 1.0f;
    cam->SetFieldOfView(cam->FieldOfView() + (target - cam->FieldOfView()) * k);
}

}  // namespace lexi
