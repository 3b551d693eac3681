#include "play/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "play/PlayScript.h"

namespace lexi {

float BoardFraming::TargetFieldOfView() const {
    GameObject* b = board.get();
    auto* mc = b ? b->GetComponent<MakeCube>() : nullptr;
    auto* cam = gameObject()->GetComponent<Camera>();
    GameObject* pivot = gameObject()->parent();
    if (!mc || !cam || !pivot || mc->model().MastStringMax() <= 0) return 0;
    const BoardModel& model = mc->model();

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
        const BoardLetter& letter = model.Letter(s);
        Vec3 p = letter.MjMastObjSecPos;
        float half = static_cast<float>(letter.MjMastObjSecMaxX / 2);
        float x0 = p.x - half - 0.5f, x1 = p.x + (letter.MjMastObjSecMaxX - half) + 0.5f;
        float y0 = p.y - 0.5f, y1 = p.y + std::max(1, model.DefMaxY()) - 1.5f;
        float z0 = p.z - 2.5f, z1 = p.z + 0.5f;
        for (int c = 0; c < 8; ++c) {
            Vec3 corner{c & 1 ? x1 : x0, c & 2 ? y1 : y0, c & 4 ? z1 : z0};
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

void BoardFraming::Update(float dt) {
    if (!board) board = engine().Find("Scripts");
    if (!play) play = engine().Find("PlayScript");
    auto* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return;
    auto* controller = play ? play->GetComponent<PlayScript>() : nullptr;
    bool playing = controller && controller->StartRunFlag;
    float target = frozenTarget;
    if (!playing || frozenTarget == 0) {
        target = TargetFieldOfView();
        if (playing) frozenTarget = target;
    }
    if (target <= 0) return;
    float k = smoothing > 0 ? 1.0f - std::exp(-dt / smoothing) : 1.0f;
    cam->fieldOfView += (target - cam->fieldOfView) * k;
}

}  // namespace lexi
