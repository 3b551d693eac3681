// The play rules: tile names, the free-tile rule, pairs, the reshuffle and taps.
#include "board/BoardModel.h"

#include <charconv>

#include "platform/Random.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Reads a run of decimal digits at s[at]; false unless there are between 1 and maxDigits of
// them followed by `end` (or the end of the text when end is 0).
bool ReadField(const std::string& s, size_t& at, size_t maxDigits, char end, int& value) {
    size_t digits = 0;
    long long v = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        if (++digits > maxDigits) return false;
        v = v * 10 + (s[at] - '0');
        ++at;
    }
    if (digits == 0) return false;
    if (end != 0) {
        if (at >= s.size() || s[at] != end) return false;
        ++at;
    } else if (at != s.size()) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

}  // namespace

BoardModel::BoardModel(MakeCubeStatics& statics, Random& random) : st(statics), rng(random) {}

bool BoardModel::HoldsTile(int x, int y, int z) const {
    // Outside the grid nothing is held, so a cell at the edge is never read past.
    return CellGrid<BoardTile>::Inside(x, y, z) && cells(x, y, z).childCubeObjType >= 1;
}

std::string BoardModel::TileName(int slot, int x, int y, int z) {
    char buf[48] = "MJ:";
    char* p = buf + 3;
    char* end = buf + sizeof buf;
    const int parts[4] = {slot, x, y, z};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) *p++ = ':';
        p = std::to_chars(p, end, parts[i]).ptr;
    }
    return std::string(buf, p);
}

std::optional<TileRef> BoardModel::GetTouchedIndexXY(const std::string& name) const {
    // Only the exact tile form counts, so whatever name arrives no grid is read out of range.
    if (name.size() < 3 || name.compare(0, 3, "MJ:") != 0) return std::nullopt;
    size_t at = 3;
    TileRef t;
    BoardCell& c = t.cell;
    if (!ReadField(name, at, 9, ':', t.slot) || !ReadField(name, at, 2, ':', c.x) || !ReadField(name, at, 2, ':', c.y) ||
        !ReadField(name, at, 2, 0, c.z))
        return std::nullopt;
    if (c.x < 1 || c.x >= defMaxX || c.y < 1 || c.y >= defMaxY || c.z < 0 || c.z >= defMaxZ) return std::nullopt;
    return t;
}

int BoardModel::CheckOneCanbeSelect(int x, int y, int z) const {
    if (HoldsTile(x, y, z - 1) && HoldsTile(x, y, z + 1)) return -2;
    if (HoldsTile(x - 1, y, z) && HoldsTile(x + 1, y, z)) return -1;
    return 0;
}

int BoardModel::MaskCanbeSelect() {
    // Runs up to 130 times in a frame: rows and bounds are taken once, so writes to the
    // flag grids need not reload them.
    const int maxX = defMaxX, maxY = defMaxY, maxZ = defMaxZ;
    for (int z = 0; z < maxZ; ++z)
        for (int y = 0; y < maxY; ++y) {
            std::fill_n(childCubeObjEnChk.Row(y, z), maxX, std::int8_t{0});
            std::fill_n(childCubeObjTempB.Row(y, z), maxX, std::int8_t{0});
        }
    const int s = ActiveLetter();
    int count = 0;
    int zBegin = maxZ, zEnd = 0;
    for (int z = 0; z < maxZ; ++z)
        for (int y = 1; y < maxY; ++y) {
            const BoardTile* row = cells.Row(y, z);
            std::int8_t* mark = childCubeObjEnChk.Row(y, z);
            for (int x = 1; x < maxX; ++x) {
                // The live-tile test comes first, so only a tile's neighbours are read.
                if (row[x].childCubeObjMast != s || row[x].childCubeObjIdx <= 0) continue;
                if (CheckOneCanbeSelect(x, y, z) != 0) continue;
                mark[x] = 1;
                zBegin = std::min(zBegin, z);
                zEnd = std::max(zEnd, z + 1);
                ++count;
            }
        }
    enChkZBegin = zBegin;
    enChkZEnd = zEnd;
    return count;
}

int BoardModel::CheckAllEnPair() {
    pair.enPairHit1 = pair.enPairHit2 = {-1, -1, -1};
    int count = 0;
    // Only the layers MaskCanbeSelect marked can hold a candidate; the scan order is kept.
    const int z0 = std::max(0, enChkZBegin), z1 = std::min(defMaxZ, enChkZEnd);
    for (int z = z0; z < z1; ++z)
        for (int y = 1; y < defMaxY; ++y)
            for (int x = 1; x < defMaxX; ++x)
                if (cells(x, y, z).childCubeObjIdx > 0 && childCubeObjEnChk(x, y, z) != 0 &&
                    childCubeObjTempB(x, y, z) != 1)
                    count += CheckGropEnPair(x, y, z);
    st.enPairAmounmt = count;
    return count;
}

int BoardModel::CheckGropEnPair(int x, int y, int z) {
    const int type = cells(x, y, z).childCubeObjType;
    const int z0 = std::max(0, enChkZBegin), z1 = std::min(defMaxZ, enChkZEnd);
    for (int cz = z0; cz < z1; ++cz)
        for (int cy = 1; cy < defMaxY; ++cy)
            for (int cx = 1; cx < defMaxX; ++cx) {
                if (cx == x && cy == y && cz == z) continue;
                if (childCubeObjTempB(cx, cy, cz) == 1 || childCubeObjEnChk(cx, cy, cz) == 0) continue;
                const BoardTile& other = cells(cx, cy, cz);
                if (other.childCubeObjIdx <= 0 || other.childCubeObjType != type) continue;
                childCubeObjTempB(cx, cy, cz) = 1;
                childCubeObjTempB(x, y, z) = 1;
                pair.enPairObjIdx1 = other.childCubeObjIdx;
                pair.enPairObjIdx2 = cells(x, y, z).childCubeObjIdx;
                pair.enPairHit1 = {cx, cy, cz};
                pair.enPairHit2 = {x, y, z};
                return 1;
            }
    return 0;
}

TapOutcome BoardModel::Tap(const TileRef& tile, const std::string& name) {
    TapOutcome out;
    out.tapped = tile;
    const BoardCell& c = tile.cell;
    BoardTile& here = cells(c.x, c.y, c.z);
    // A name must still be the tile standing in its cell.
    if (here.childCubeObjIdx < 1 || here.childCubeObjIdx != tile.slot) return out;
    const int s = here.childCubeObjMast;
    out.letter = s;

    if (s != seledMastId) {
        seledMastId = s;
        st.SeledCount = 0;
        MaskCanbeSelect();
        out.noPair = CheckAllEnPair() == 0;
        out.kind = TapKind::SwitchLetter;
        return out;
    }

    out.code = CheckOneCanbeSelect(c.x, c.y, c.z);
    if (out.code < 0) {
        out.kind = TapKind::Shake;
        return out;
    }

    BoardTile& first = cells(touchLoc0.x, touchLoc0.y, touchLoc0.z);
    if (st.SeledCount == 1 && first.childCubeObjIdx >= 1) {
        if (name == seledName0) {
            out.kind = TapKind::Again;
            return out;
        }
        touchLoc1 = c;
        if (c != touchLoc0 && first.childCubeObjType == here.childCubeObjType) {
            out.kind = TapKind::Match;
            out.selected = {first.childCubeObjIdx, touchLoc0};
            st.CardEveryAmount[static_cast<size_t>(s)] -= 2;
            st.CardAmount -= 2;
            first.childCubeObjIdx = first.childCubeObjType = -1;
            here.childCubeObjIdx = here.childCubeObjType = -1;
            // The recorded pair may just have gone: no hint of it.
            pair.enPairHit1 = pair.enPairHit2 = {-1, -1, -1};
            st.SeledCount = 0;
            return out;
        }
    }
    // Nothing selected before, or another face: the tapped tile becomes the selection.
    touchLoc0 = c;
    seledName0 = name;
    st.SeledCount = 1;
    out.kind = TapKind::Select;
    return out;
}

void BoardModel::RandomStartup() {
    CollectCells();
    for (int s = 0; s < Letters(); ++s) ShuffleLetter(s);
}

int BoardModel::ReshufflePending() {
    // Only the pair count looks at the rounds' results, so the rounds reshuffle the active
    // letter alone; the other letters get their reshuffle once, after the last round.
    const int active = ActiveLetter();
    CollectCells();
    int rounds = 0, pairs = 0;
    while (rounds < kReshuffleRounds) {
        ++rounds;
        ShuffleLetter(active);
        MaskCanbeSelect();
        pairs = CheckAllEnPair();
        if (pairs > 0) break;
    }
    for (int s = 0; s < Letters(); ++s)
        if (s != active) ShuffleLetter(s);
    reshuffleMostRounds = std::max(reshuffleMostRounds, rounds);
    if (pairs == 0) ++reshuffleGiveUps;
    return pairs;
}

void BoardModel::CollectCells() {
    const int letterCount = Letters();
    shuffleStart.fill(0);
    for (int z = 0; z < defMaxZ; ++z)
        for (int y = 0; y < defMaxY; ++y)
            for (int x = 0; x < defMaxX; ++x) {
                const BoardTile& t = cells(x, y, z);
                if (t.childCubeObjIdx > 0 && t.childCubeObjMast >= 0 && t.childCubeObjMast < letterCount)
                    ++shuffleStart[static_cast<size_t>(t.childCubeObjMast) + 1];
            }
    for (int s = 0; s < kLetterSlots; ++s) shuffleStart[static_cast<size_t>(s) + 1] += shuffleStart[static_cast<size_t>(s)];
    const size_t total = static_cast<size_t>(shuffleStart[kLetterSlots]);
    shuffleCells.resize(total);
    shuffleSlots.resize(total);
    shuffleTypes.resize(total);
    std::array<int, kLetterSlots> fill{};
    for (int s = 0; s < kLetterSlots; ++s) fill[static_cast<size_t>(s)] = shuffleStart[static_cast<size_t>(s)];
    for (int z = 0; z < defMaxZ; ++z)
        for (int y = 0; y < defMaxY; ++y)
            for (int x = 0; x < defMaxX; ++x) {
                const BoardTile& t = cells(x, y, z);
                if (t.childCubeObjIdx <= 0 || t.childCubeObjMast < 0 || t.childCubeObjMast >= letterCount) continue;
                const size_t i = static_cast<size_t>(fill[static_cast<size_t>(t.childCubeObjMast)]++);
                shuffleCells[i] = {x, y, z};
                shuffleSlots[i] = t.childCubeObjIdx;
                shuffleTypes[i] = t.childCubeObjType;
            }
}

void BoardModel::ShuffleLetter(int s) {
    if (s < 0 || s >= kLetterSlots) return;
    const int base = shuffleStart[static_cast<size_t>(s)];
    const int n = shuffleStart[static_cast<size_t>(s) + 1] - base;
    int* slots = shuffleSlots.data() + base;
    int* types = shuffleTypes.data() + base;
    // 300 swaps of a slot and its face together (an empty letter draws nothing).
    for (int i = 0; i < 300 && n > 0; ++i) {
        const int b = rng.Range(0, n), c = rng.Range(0, n);
        std::swap(slots[b], slots[c]);
        std::swap(types[b], types[c]);
    }
    for (int i = 0; i < n; ++i) {
        const BoardCell& cell = shuffleCells[static_cast<size_t>(base + i)];
        BoardTile& t = cells(cell.x, cell.y, cell.z);
        t.childCubeObjIdx = slots[i];
        t.childCubeObjType = types[i];
    }
}

void BoardModel::SetExtent(int maxX, int maxY, int maxZ) {
    defMaxX = std::clamp(maxX, 0, LOCMAXX);
    defMaxY = std::clamp(maxY, 0, LOCMAXY);
    defMaxZ = std::clamp(maxZ, 0, LOCMAXZ);
    for (int z = 0; z < defMaxZ; ++z)
        for (int y = 0; y < defMaxY; ++y)
            for (int x = 0; x < defMaxX; ++x) cells(x, y, z) = BoardTile{-1, 0, 0};
}

}  // namespace lexi
