#pragma once
// The board in the scene: the tile objects of the word being played, the letter sections
// that carry them, the highlights, hints, shakes and effects, and the statics through which
// the play controller follows the game. The rules (grid, free tiles, pairs, reshuffle, what a
// tap does) are the BoardModel's; MakeCube builds what it lists and acts on what it returns.
// It sits on "Scripts" and is driven only by the messages Start0, SeledObject, SetHint,
// SetReshuffle and by the shared statics.
//
// The operations are split by concern: MakeCube.cpp (start-up, messages, the per-frame loop),
// MakeCube_build.cpp (Start0 and tile creation), MakeCube_faces.cpp (materials),
// MakeCube_intro.cpp (letter sections and their flight), MakeCube_pairs.cpp (hint and
// reshuffle), MakeCube_removal.cpp (removal, shakes, effects), MakeCube_taps.cpp (taps).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace lexi {

struct Material;
struct MakeCubeStatics;
class PathFollower;

class MakeCube : public Component {
public:
    static constexpr int kTileSlots = BoardModel::kTileSlots;
    static constexpr int kLetterSlots = BoardModel::kLetterSlots;
    static constexpr int kRemovalSlots = 10;
    static constexpr int kShakeSlots = 10;

    MakeCube();
    ~MakeCube() override;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // ---- Messages
    void Start0(int rel);
    void SeledObject(const std::string& name);
    void SetHint(int i);
    void SetReshuffle(int i);

    // The board's rules and cells (made at Awake).
    const BoardModel& Model() const { return *board; }
    BoardModel& Model() { return *board; }

    // ---- Construction (MakeCube_build.cpp)
    void CreateCube(int s);
    void CreateMaskCube();
    void CamTargetToCenter();
    void ShowMaskCube0(const Vec3& position);
    void HideMaskCube0(int i);
    void HideMaskCube1(int i);

    // ---- Faces (MakeCube_faces.cpp)
    void ChangeCubeMaterial(int sid, int style);

    // ---- Letter sections and intro (MakeCube_intro.cpp)
    void InitMastObjSec(int max);
    void StartMastObjSecMoveToPos();
    void UpdateMastObjSecMoveToPos();
    // The follower of letter s, or null.
    PathFollower* Follower(int s) const;

    // ---- Reshuffle (MakeCube_pairs.cpp): every letter's tiles shuffled, objects moved along.
    void RandomStartup();

    // ---- Removal and effects (MakeCube_removal.cpp)
    void StartupRemovedCube(int slot);
    void PreRemovedCubeProc();
    void CreateShakeCube(int slot, int code);
    void CheckShakeCube(float dt);
    void CreateExp(const Vec3& position);
    void CreateExp1(const Vec3& position);

    // The tile object of a slot, or null.
    GameObject* TileObject(int slot) const;
    // The tile object standing in a cell, or null.
    GameObject* TileAt(int x, int y, int z) const;
    // The live tile a name points at (read once, found by its slot, still carrying that
    // name), or null; `ref` gets its slot and cell.
    GameObject* TileNamed(const std::string& name, TileRef* ref = nullptr) const;
    MakeCubeStatics& Statics();

    // ---- Tiles and letters in the scene
    std::array<ObjRef, kTileSlots> childCubeObj;
    std::array<ObjRef, kLetterSlots> MjMastObjSec;
    // Section objects that carry a follower (empty: that letter has none).
    std::array<ObjRef, 40> PathScripts;
    // The path instances made for the letters, so a rebuilt board can drop them.
    std::vector<ObjRef> pathInstances;

    // ---- Settings
    int SelStyle = 0;
    int SelLevel = 0;

    // ---- Scene objects
    ObjRef MjMastObj;
    ObjRef CamTarget;
    Quat quatAng;

    // ---- Selection in the scene
    Vec3 SeledPos0;
    ObjRef SeledParentObj;
    ObjRef childCubeMask0, childCubeMask1;

    // ---- Hint
    ObjRef childCubeHint0, childCubeHint1;
    float ShowHintTime = 0;

    // ---- Timers and steps
    int RunStep = 0;
    float RunTime = 0;
    float FinalDelayTime = -1;
    float MaskCanbeSelectTime = 0;
    float MjMastPathMaxDelay = 0;

    // ---- Removal and effects
    std::array<int, 22> childPreRemovedCubeIdx{};
    std::array<float, 22> childPreRemovedCubeTime{};
    std::array<bool, kShakeSlots> ShakeCubeExist{};
    std::array<int, kShakeSlots> ShakeCubeIdx{};
    std::array<int, kShakeSlots> ShakeCubeStep{};
    std::array<int, kShakeSlots> ShakeCubeCount{};
    std::array<float, kShakeSlots> ShakeCubeOneTime{};
    std::array<Vec3, kShakeSlots> ShakeCubePos{};
    std::array<Vec3, kShakeSlots> ShakeCubeOrgPos{};
    std::array<Vec3, kShakeSlots> ShakeCubeShiftPos{};
    ObjRef SeledExp, SeledExp1;

private:
    void StartUp();
    void ClearPreviousBoard();
    // Brings the tile objects (parent, position, name, materials) in step with the cells.
    void PlaceTilesOnCells();
    void FollowSelection();
    void RunPendingReshuffle();
    void RunPendingRecount();
    void StepStartMachine();
    void CreateExpAt(ObjRef& slot, const Vec3& position);
    void DestroyHints();
    // Materials by theme, loaded once per theme: faces by face index, plain by colour.
    void CacheMaterials(int style);

    std::unique_ptr<BoardModel> board;
    bool startedUp = false;
    bool boardBuilt = false;
    int cachedStyle = -1;
    std::array<std::shared_ptr<Material>, 34> faceMats;
    std::array<std::shared_ptr<Material>, 12> plainMats;
    std::shared_ptr<Material> bodyMat;
    // A shake is anchored to the tile's place in its letter, so a letter still flying in
    // does not leave a shaken tile behind: the start as a local position, and the offset of
    // the current target from it (world axes).
    std::array<Vec3, kShakeSlots> shakeOrgLocal{};
    std::array<Vec3, kShakeSlots> shakeTargetOffset{};
};

}  // namespace lexi
