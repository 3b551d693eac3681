// How the board reacts visibly: matched tiles shrink and go, blocked tiles shake, and a
// shockwave marks a match.
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// Plays the visible answers to a tap: tiles that shrink away, tiles that shake, and match effects.
// StartupRemovedCube and CreateShakeCube only claim an entry in a small table; PreRemovedCubeProc
// and CheckShakeCube advance those entries a step per call and free them at the end. Entries hold
// tile slots, not pointers, and look the object up on each step, so a tile that has gone in the
// meantime is tolerated.
constexpr const char* kMatchEffect = "Particles/MyShockwave";
constexpr float kRemovalTime = 0.4f;
constexpr float kShrinkPerFrame = 0.92f;  // per frame, not per second
constexpr float kShakeOffset = 0.02f;
constexpr float kShakeSpeed = 26;
constexpr float kShakePhaseTime = 0.1f;
constexpr int kShakeCycles = 5;

}  // namespace

void MakeCube::StartupRemovedCube(int slot) {
    GameObject* tile = TileObject(slot);
    for (int r = 0; r < kRemovalSlots; ++r) {
        // Both 0 and -1 mean free, so a tile slot has to be 1 or higher to hold its entry.
        if (childPreRemovedCubeIdx[static_cast<size_t>(r)] > 0) continue;
        childPreRemovedCubeIdx[static_cast<size_t>(r)] = slot;
        // The new name no longer matches the tile's cell name, so TileNamed stops finding a tile
        // that is on its way out.
        if (tile) tile->SetName("Deaded" + std::to_string(slot));
        childPreRemovedCubeTime[static_cast<size_t>(r)] = kRemovalTime;
        return;
    }
    // Every slot is shrinking a tile already: this one goes at once.
    if (tile) engine().Destroy(tile);
}

void MakeCube::PreRemovedCubeProc() {
    const float dt = engine().DeltaTime();
    for (int r = 0; r < kRemovalSlots; ++r) {
        const size_t i = static_cast<size_t>(r);
        if (childPreRemovedCubeIdx[i] <= 0 || childPreRemovedCubeTime[i] <= 0) continue;
        childPreRemovedCubeTime[i] -= dt;
        GameObject* tile = TileObject(childPreRemovedCubeIdx[i]);
        if (tile) {
            // The size reached depends on the frame rate: 0.4 seconds at 60 frames is about 24
            // steps and leaves 0.14 of the scale, at 30 frames about 12 steps and 0.37.
            Vec3 s = tile->LocalScale() * kShrinkPerFrame;
            if (s.x <= 0.0005f || s.y <= 0 || s.z <= 0) s = {0, 0, 0};
            tile->SetLocalScale(s);
        }
        if (childPreRemovedCubeTime[i] <= 0) {
            if (tile) engine().Destroy(tile);
            // Frees the entry even when the tile object was already gone.
            childPreRemovedCubeIdx[i] = -1;
        }
    }
}

void MakeCube::CreateShakeCube(int slot, int code) {
    for (int k = 0; k < kShakeSlots; ++k)
        if (ShakeCubeExist[static_cast<size_t>(k)] && ShakeCubeIdx[static_cast<size_t>(k)] == slot) return;
    GameObject* tile = TileObject(slot);
    if (!tile) return;
    for (int k = 0; k < kShakeSlots; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (ShakeCubeExist[i]) continue;
        ShakeCubeIdx[i] = slot;
        ShakeCubeOrgPos[i] = tile->WorldPosition();
        shakeOrgLocal[i] = tile->LocalPosition();
        ShakeCubeStep[i] = 0;
        ShakeCubeCount[i] = 0;
        ShakeCubeExist[i] = true;
        // Code -2 is the free-tile rule's answer for a tile blocked in depth, so it shakes along
        // z; other codes shake along x. With all entries taken, the request is dropped.
        ShakeCubeShiftPos[i] = code == -2 ? Vec3{0, 0, kShakeOffset} : Vec3{kShakeOffset, 0, 0};
        return;
    }
}

void MakeCube::CheckShakeCube(float dt) {
    for (int k = 0; k < kShakeSlots; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (!ShakeCubeExist[i]) continue;
        GameObject* tile = TileObject(ShakeCubeIdx[i]);
        if (!tile) {
            ShakeCubeExist[i] = false;
            continue;
        }
        // Where the shake started, in the world as the letter stands now.
        GameObject* parent = tile->Parent();
        ShakeCubeOrgPos[i] = parent ? parent->TransformPoint(shakeOrgLocal[i]) : shakeOrgLocal[i];
        auto moveTowardsTarget = [&] {
            ShakeCubePos[i] = ShakeCubeOrgPos[i] + shakeTargetOffset[i];
            // The longest way is 0.06, from one side to the other, and a frame at 60 per second
            // allows about 0.43. The tile therefore jumps to its target and waits there for the
            // rest of the phase.
            tile->SetWorldPosition(Vec3::MoveTowards(tile->WorldPosition(), ShakeCubePos[i], kShakeSpeed * dt));
            ShakeCubeOneTime[i] -= dt;
            return ShakeCubeOneTime[i] < 0;
        };
        // Step 0 aims at +0.02, step 1 holds that for 0.1 seconds and then aims at -0.04, and step
        // 2 holds that and starts over. Five rounds take about a second.
        switch (ShakeCubeStep[i]) {
            case 0:
                shakeTargetOffset[i] = ShakeCubeShiftPos[i];
                ShakeCubePos[i] = ShakeCubeOrgPos[i] + shakeTargetOffset[i];
                ShakeCubeStep[i] = 1;
                ShakeCubeOneTime[i] = kShakePhaseTime;
                break;
            case 1:
                if (moveTowardsTarget()) {
                    // Back past the start by twice the offset, not once.
                    shakeTargetOffset[i] = -(ShakeCubeShiftPos[i] * 2);
                    ShakeCubePos[i] = ShakeCubeOrgPos[i] + shakeTargetOffset[i];
                    ShakeCubeStep[i] = 2;
                    ShakeCubeOneTime[i] = kShakePhaseTime;
                }
                break;
            case 2:
                if (moveTowardsTarget()) {
                    if (++ShakeCubeCount[i] >= kShakeCycles) {
                        // The last phase ends off centre, so the tile is put back exactly at its
                        // starting place.
                        tile->SetLocalPosition(shakeOrgLocal[i]);
                        ShakeCubeExist[i] = false;
                    } else {
                        ShakeCubeStep[i] = 0;
                    }
                }
                break;
            default: ShakeCubeExist[i] = false; break;
        }
    }
}

void MakeCube::CreateExpAt(ObjRef& slot, const Vec3& position) {
    Engine& e = engine();
    // Each reference keeps one effect at most. The two tiles of a match need separate references,
    // or the second effect would remove the first.
    if (GameObject* old = slot.get()) e.Destroy(old);
    slot = e.Instantiate(e.resources().Load<Prefab>(kMatchEffect).get(), position, quatAng);
}

void MakeCube::CreateExp(const Vec3& position) { CreateExpAt(SeledExp, position); }
void MakeCube::CreateExp1(const Vec3& position) { CreateExpAt(SeledExp1, position); }

}  // namespace lexi
