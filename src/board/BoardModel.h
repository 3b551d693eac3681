#pragma once
// The board's rules, apart from the scene objects that show them: the cell grid of the word's
// tiles, the letters they form, the free-tile rule, the pair search, the reshuffle and what a
// tap does. It knows no engine object: MakeCube builds the tiles it lists and acts on what a
// tap or a reshuffle returns. The board's counts live in MakeCube's statics, which the model
// keeps up to date.
//
// BoardModel.cpp holds the play rules, BoardModel_layout.cpp the word's layout.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ZeroPages.h"

namespace lexi {

class Random;
struct MakeCubeStatics;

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

struct BoardCell {
    int x = 0, y = 0, z = 0;
    bool operator==(const BoardCell&) const = default;
};

// What stands in one cell.
struct BoardTile {
    int childCubeObjIdx = 0;   // the tile's slot; below 1: no tile
    int childCubeObjMast = 0;  // the letter it belongs to
    int childCubeObjType = 0;  // its face type
};
// An empty cell is all zero bits, so the grid's fresh pages hold empty cells already.
template <>
struct ZeroBitsValue<BoardTile> : std::true_type {};

// One letter of the word as its layout record places it.
struct BoardLetter {
    Vec3 MjMastObjSecPos;      // where the letter rests
    int MjMastObjSecMaxX = 0;  // its glyph's width in cells
    std::string MjMastPathStr;  // its intro path ("00..." or short: none)
    float MjMastPathSpeed = 0;
    float MjMastPathDelay = 0;
    int MjMastColorIdx = 0;
};

// A tile a name points at: its slot and its cell.
struct TileRef {
    int slot = 0;
    BoardCell cell;
};

// A tile the board asks for while it builds a word, in the order it is to be made.
struct NewTile {
    int slot = 0;
    int letter = 0;
    BoardCell cell;
    Vec3 localPosition;  // where it waits before its letter flies in
};

// The recorded pair of the last pair search (cells -1 when there is none).
struct BoardPair {
    BoardCell enPairHit1{-1, -1, -1}, enPairHit2{-1, -1, -1};
    int enPairObjIdx1 = 0, enPairObjIdx2 = 0;
    bool Exists() const { return enPairHit1.x >= 0; }
};

enum class TapKind {
    Ignore,        // not the tile standing in its cell
    SwitchLetter,  // another letter becomes the active one
    Shake,         // the tile is not free
    Again,         // the selected tile once more: nothing changes
    Select,        // the tile becomes the selection
    Match,         // the tile and the selection go together
};

struct TapOutcome {
    TapKind kind = TapKind::Ignore;
    int letter = 0;    // the tapped tile's letter
    TileRef tapped;
    int code = 0;       // Shake: -2 held in depth, -1 held at the sides
    bool noPair = false;  // SwitchLetter: the new letter shows no pair
    TileRef selected;   // Match: the tile selected before
};

class BoardModel {
public:
    static constexpr int kTileSlots = 500;  // slot 0 unused: at most 499 tiles
    static constexpr int kLetterSlots = 24;
    static constexpr int kReshuffleRounds = 130;

    BoardModel(MakeCubeStatics& statics, Random& random);

    // ---- Reading the board
    const BoardTile& Tile(int x, int y, int z) const { return cells(x, y, z); }
    const BoardTile& Tile(const BoardCell& c) const { return cells(c.x, c.y, c.z); }
    // True where a live tile stands (never past the grid's edge).
    bool HoldsTile(int x, int y, int z) const;
    int DefMaxX() const { return defMaxX; }
    int DefMaxY() const { return defMaxY; }
    int DefMaxZ() const { return defMaxZ; }
    const std::string& MastString() const { return mastString; }
    int MastStringMax() const { return static_cast<int>(mastString.size()); }
    const BoardLetter& Letter(int s) const { return letters[static_cast<size_t>(s)]; }
    // The plain colour of letter s.
    int ColorCard(int s) const { return s >= 0 && s < 31 ? ColorCardTable[static_cast<size_t>(s)] : 0; }
    int childCubeObjMax() const { return tileCount; }
    int SeledMastId() const { return seledMastId; }
    // The letter that plays (SeledMastId, letter 0 before the first tap).
    int ActiveLetter() const { return seledMastId < 0 ? 0 : seledMastId; }
    const BoardCell& TouchLoc0() const { return touchLoc0; }
    const std::string& SeledName0() const { return seledName0; }
    const BoardPair& Pair() const { return pair; }
    const std::array<int, kTileSlots>& TabDefBuf() const { return tabDefBuf; }
    const std::array<int, 50>& TabDefInitTemp() const { return tabDefInitTemp; }
    int TabDefInitGetIdx() const { return tabDefInitGetIdx; }
    int MjMastInitTargetIdx() const { return mjMastInitTargetIdx; }
    // The last pair search's marks: a free tile of the active letter, a tile it paired.
    bool Marked(int x, int y, int z) const { return childCubeObjEnChk(x, y, z) != 0; }
    bool Paired(int x, int y, int z) const { return childCubeObjTempB(x, y, z) == 1; }
    // Layout marks of the word's glyphs ('0' + letter), 0 where no glyph dot is.
    int childCubeObjLoc(int x, int y, int z) const { return layoutMarks(x, y, z); }
    // Pending reshuffles that used all their rounds without a pair, and the most rounds one took
    // (diagnostics, not game state).
    int reshuffleGiveUps = 0;
    int reshuffleMostRounds = 0;

    // ---- Tile names: "MJ:<slot>:<x>:<y>:<z>"
    static std::string TileName(int slot, int x, int y, int z);
    static std::string TileName(const TileRef& t) { return TileName(t.slot, t.cell.x, t.cell.y, t.cell.z); }
    // The tile a name points at; nothing unless it is exactly that form with a cell inside the
    // board's extent.
    std::optional<TileRef> GetTouchedIndexXY(const std::string& name) const;

    // ---- The free-tile rule: 0 free, -2 held in depth, -1 held at the sides.
    int CheckOneCanbeSelect(int x, int y, int z) const;
    // Marks the free tiles of the active letter; their count.
    int MaskCanbeSelect();
    // The free pairs of the active letter among the marked tiles (recorded in Pair(), counted
    // in enPairAmounmt).
    int CheckAllEnPair();

    // ---- Building a word
    // Back to an empty board (a repeated Start0 builds from scratch).
    void Clear();
    // Counts to zero, layout marks cleared, the letters' colours drawn.
    void InitValue();
    // The letters of a word the board lays out: characters without a glyph left out, at most
    // 14 letters; each change is logged.
    static std::string LayoutWord(const std::string& raw);
    void SetMastString(const std::string& word) { mastString = word; }
    void InitLevelDefLoc(int max);
    // Draws a record of the table for `table` letters and decodes its first `count` letters.
    void ApplyLevelDefLoc(int table, int count);
    void StringToBuffer0(const std::string& str);
    int CopyLevelBuffer0(int ret, int rel, int locx, int locy, int locz);
    void SetLevel0(int rei, int amount, int rel);
    // Puts letter s's tiles into their cells; the tiles to make, in order.
    std::vector<NewTile> CreateCube(int s);
    // Where the camera looks at the start of play.
    Vec3 CamTargetPosition() const;
    // Local position of a cell's tile inside its letter during play.
    Vec3 PlayPosition(int x, int y, int z, int s) const;

    // ---- Play
    // What a tap on a tile does, with the board brought up to date; the tile named `name`
    // must be the one standing in its cell.
    TapOutcome Tap(const TileRef& tile, const std::string& name);
    // Every letter's tiles shuffled among that letter's cells.
    void RandomStartup();
    // The pending reshuffle: the active letter reshuffled until it shows a pair (at most 130
    // rounds), every other letter once. The pairs found (0 when it gave up).
    int ReshufflePending();
    // After a reshuffle the selected cell holds another tile: the selection follows it under
    // its new name, or is dropped when the cell holds none.
    void KeepSelection(const std::string& name) { seledName0 = name; }

    // ---- Hand-made boards (tests, benchmarks)
    void SetExtent(int maxX, int maxY, int maxZ);
    void Put(const BoardCell& c, const BoardTile& t) { cells(c.x, c.y, c.z) = t; }
    void SetActiveLetter(int s) { seledMastId = s; }
    void SetLetter(int s, const BoardLetter& l) { letters[static_cast<size_t>(s)] = l; }

private:
    void CollectCells();
    void ShuffleLetter(int s);
    int CheckGropEnPair(int x, int y, int z);
    int Letters() const { return std::clamp(MastStringMax(), 0, kLetterSlots); }

    MakeCubeStatics& st;
    Random& rng;

    CellGrid<BoardTile> cells;
    CellGrid<int> layoutMarks;
    // The pair search's marks: free tiles of the active letter, and tiles already paired.
    CellGrid<std::int8_t> childCubeObjEnChk;
    CellGrid<std::int8_t> childCubeObjTempB;
    int defMaxX = 0, defMaxY = 0, defMaxZ = 0;
    // z range of the cells MaskCanbeSelect marked, so the pair count scans only those layers.
    int enChkZBegin = 0, enChkZEnd = 0;

    std::string mastString;
    std::array<BoardLetter, kLetterSlots> letters{};
    int mjMastInitTargetIdx = 0;
    std::array<int, 31> ColorCardTable{};
    std::array<int, kTileSlots> tabDefBuf{};
    std::array<int, 50> tabDefInitTemp{};
    int tabDefInitGetIdx = -1;
    int tileCount = 0;
    std::vector<int> scratch;  // one glyph's window while it is laid out

    int seledMastId = -1;
    BoardCell touchLoc0, touchLoc1;
    std::string seledName0;
    BoardPair pair;

    std::vector<int> shuffleSlots, shuffleTypes;
    std::vector<BoardCell> shuffleCells;
    std::array<int, kLetterSlots + 1> shuffleStart{};  // letter s owns entries [start[s], start[s + 1])
};

}  // namespace lexi
