#pragma once
// The board: a cell grid holding the tiles of the word being played, one tile object per
// occupied cell, the letter sections that carry the tiles, and the statics through which
// the play controller follows the game. It sits on "Scripts" and is driven only by the
// messages Start0, SeledObject, SetHint, SetReshuffle and by the shared statics.
//
// The operations are split by concern: MakeCube.cpp (start-up, messages, the per-frame loop),
// MakeCube_build.cpp (Start0 and tile creation), MakeCube_layout.cpp (word to cells and faces),
// MakeCube_faces.cpp (materials), MakeCube_intro.cpp (letter sections and their flight),
// MakeCube_free.cpp (the free-tile rule), MakeCube_pairs.cpp (pairs, hint, reshuffle),
// MakeCube_removal.cpp (removal, shakes, effects), MakeCube_taps.cpp (taps and matching).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ZeroPages.h"

namespace lexi {

struct Material;
struct MakeCubeStatics;
class PathFollower;

constexpr int LOCMAXX = 180;
constexpr int LOCMAXY = 12;
constexpr int LOCMAXZ = 200;

// A board-sized array of cells indexed [x, y, z], laid out so the board's scans (z outermost,
// x innermost) walk memory in order.
template <class T>
class CellGrid {
public:
    CellGrid() : cells(static_cast<size_t>(LOCMAXX) * LOCMAXY * LOCMAXZ) {}
    static bool Inside(int x, int y, int z) {
        return x >= 0 && x < LOCMAXX && y >= 0 && y < LOCMAXY && z >= 0 && z < LOCMAXZ;
    }
    T& operator()(int x, int y, int z) { return cells[Index(x, y, z)]; }
    const T& operator()(int x, int y, int z) const { return cells[Index(x, y, z)]; }
    // Cells that hold v already are not written, so pages the word never reached stay unmapped.
    void Fill(T v) { std::replace_if(cells.begin(), cells.end(), [v](const T& c) { return c != v; }, v); }
    // The cells (0..LOCMAXX-1, y, z) lie side by side: hot scans walk a row through these.
    T* Row(int y, int z) { return &cells[Index(0, y, z)]; }
    const T* Row(int y, int z) const { return &cells[Index(0, y, z)]; }

private:
    static size_t Index(int x, int y, int z) {
        return (static_cast<size_t>(z) * LOCMAXY + static_cast<size_t>(y)) * LOCMAXX + static_cast<size_t>(x);
    }
    std::vector<T, ZeroPageAllocator<T>> cells;
};

class MakeCube : public Component {
public:
    static constexpr int kTileSlots = 500;     // slot 0 unused: at most 499 tiles
    static constexpr int kLetterSlots = 24;
    static constexpr int kRemovalSlots = 10;
    static constexpr int kShakeSlots = 10;
    static constexpr int kReshuffleRounds = 130;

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

    // ---- Construction (MakeCube_build.cpp)
    void InitValue();
    void CreateCube(int s);
    void CreateMaskCube();
    void CamTargetToCenter();
    void ShowMaskCube0(const Vec3& position);
    void HideMaskCube0(int i);
    void HideMaskCube1(int i);

    // ---- Word layout (MakeCube_layout.cpp)
    void InitLevelDefLoc(int max);
    // Draws a record of the table for `table` letters and decodes its first `count` letters.
    void ApplyLevelDefLoc(int table, int count);
    // The letters of a word the board lays out: characters without a glyph left out, at most
    // 14 letters; each change is logged.
    static std::string LayoutWord(const std::string& raw);
    void StringToBuffer0(const std::string& str);
    int CopyLevelBuffer0(int ret, int rel, int locx, int locy, int locz);
    void SetLevel0(int rei, int amount, int rel);

    // ---- Faces (MakeCube_faces.cpp)
    void ChangeCubeMaterial(int sid, int style);

    // ---- Letter sections and intro (MakeCube_intro.cpp)
    void InitMastObjSec(int max);
    void StartMastObjSecMoveToPos();
    void UpdateMastObjSecMoveToPos();
    // The follower of letter s, or null.
    PathFollower* Follower(int s) const;

    // ---- Free-tile rule (MakeCube_free.cpp)
    int CheckOneCanbeSelect(int x, int y, int z, int c = 0) const;
    int MaskCanbeSelect();

    // ---- Pairs, hint, reshuffle (MakeCube_pairs.cpp)
    int CheckAllEnPair();
    int CheckGropEnPair(int x, int y, int z);
    void RandomStartup();

    // ---- Removal and effects (MakeCube_removal.cpp)
    void StartupRemovedCube(int slot);
    void PreRemovedCubeProc();
    void CreateShakeCube(int slot, int code);
    void CheckShakeCube(float dt);
    void CreateExp(const Vec3& position);
    void CreateExp1(const Vec3& position);

    // ---- Taps (MakeCube_taps.cpp)
    // Reads the cell out of a tile name into TouchLocXR/YR/ZR; false (nothing written) for a
    // name that is not exactly MJ:<slot>:<x>:<y>:<z> with a cell inside the board's extent.
    bool GetTouchedIndexXY(const std::string& name);

    // Tile name of a slot and cell: "MJ:12:3:5:8".
    static std::string TileName(int slot, int x, int y, int z);
    // Local position of a cell's tile inside its section during play.
    Vec3 PlayPosition(int x, int y, int z, int s) const;
    // The tile object of a slot, or null.
    GameObject* TileObject(int slot) const;
    // The letter that plays (SeledMastId, letter 0 before the first tap).
    int ActiveLetter() const { return SeledMastId < 0 ? 0 : SeledMastId; }
    MakeCubeStatics& Statics() const;

    // ---- Grid (fixed sizes, created with the component)
    CellGrid<int> childCubeObjLoc;
    CellGrid<int> childCubeObjIdx;
    CellGrid<int> childCubeObjMast;
    CellGrid<int> childCubeObjType;
    CellGrid<std::int8_t> childCubeObjEnChk;
    CellGrid<std::int8_t> childCubeObjTempB;
    int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;

    // ---- Tiles
    std::array<ObjRef, kTileSlots> childCubeObj;
    int childCubeObjMax = 0;
    std::array<int, kTileSlots> TabDefBuf{};
    std::array<int, 31> ColorCardTable{};
    std::array<int, 50> TabDefInitTemp{};
    int TabDefInitGetIdx = -1;

    // ---- Letters
    std::array<ObjRef, kLetterSlots> MjMastObjSec;
    std::array<Vec3, kLetterSlots> MjMastObjSecPos{};
    std::array<int, kLetterSlots> MjMastObjSecMaxX{};
    std::array<Vec3, kLetterSlots> MjMastObjSecRot{};
    std::array<std::string, kLetterSlots> MjMastPathStr;
    std::array<float, kLetterSlots> MjMastPathSpeed{};
    std::array<float, kLetterSlots> MjMastPathDelay{};
    std::array<int, kLetterSlots> MjMastColorIdx{};
    // Section objects that carry a follower (empty: that letter has none).
    std::array<ObjRef, 40> PathScripts;
    // The path instances made for the letters, so a rebuilt board can drop them.
    std::vector<ObjRef> pathInstances;

    // ---- Word and settings
    std::string MastString;
    int MastStringMax = 0;
    int SelStyle = 0;
    int SelLevel = 0;
    int MjMastInitTargetIdx = 0;

    // ---- Scene objects
    ObjRef MjMastObj;
    ObjRef CamTarget;
    Quat quatAng;

    // ---- Selection
    int SeledMastId = -1;
    int TouchLocXR = 0, TouchLocYR = 0, TouchLocZR = 0;
    int TouchLocX0 = 0, TouchLocY0 = 0, TouchLocZ0 = 0;
    int TouchLocX1 = 0, TouchLocY1 = 0, TouchLocZ1 = 0;
    std::string SeledName0;
    Vec3 SeledPos0;
    ObjRef SeledParentObj;
    ObjRef childCubeMask0, childCubeMask1;

    // ---- Pair search and hint
    int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1;
    int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1;
    int enPairObjIdx1 = 0, enPairObjIdx2 = 0;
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

    // ---- Diagnostics (not game state): pending reshuffles that used all their rounds
    // without finding a pair, and the most rounds one of them took.
    int reshuffleGiveUps = 0;
    int reshuffleMostRounds = 0;

private:
    void StartUp();
    void ClearPreviousBoard();
    // A reshuffle in steps: CollectCells lists the live cells of every letter in scan order,
    // ShuffleLetter permutes one letter's tiles among its cells (grid only), and
    // PlaceTilesOnCells brings the tile objects (parent, position, name, materials) in step.
    void CollectCells();
    void ShuffleLetter(int s);
    void PlaceTilesOnCells();
    void FollowSelection();
    void RunPendingReshuffle();
    void RunPendingRecount();
    void StepStartMachine();
    void CreateExpAt(ObjRef& slot, const Vec3& position);
    void DestroyHints();
    bool HoldsTile(int x, int y, int z) const;
    // Materials by theme, loaded once per theme: faces by face index, plain by colour.
    void CacheMaterials(int style);

    bool startedUp = false;
    bool boardBuilt = false;
    std::vector<int> scratch;  // one glyph's window while it is laid out
    int cachedStyle = -1;
    std::array<std::shared_ptr<Material>, 34> faceMats;
    std::array<std::shared_ptr<Material>, 12> plainMats;
    std::shared_ptr<Material> bodyMat;
    // A shake is anchored to the tile's place in its letter, so a letter still flying in
    // does not leave a shaken tile behind: the start as a local position, and the offset of
    // the current target from it (world axes).
    std::array<Vec3, kShakeSlots> shakeOrgLocal{};
    std::array<Vec3, kShakeSlots> shakeTargetOffset{};
    // z range of the cells MaskCanbeSelect marked, so the pair count scans only those layers.
    int enChkZBegin = 0, enChkZEnd = 0;
    std::vector<int> shuffleSlots, shuffleTypes;
    std::vector<std::array<int, 3>> shuffleCells;
    std::array<int, kLetterSlots + 1> shuffleStart{};  // letter s owns entries [start[s], start[s + 1])
};

}  // namespace lexi
