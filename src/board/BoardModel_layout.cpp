// Word to cells: the layout record of the word, the glyphs laid into the grid, the face list
// of each letter and the tiles each letter gets.
#include "board/BoardModel.h"
#include "layout/FontTable.h"
#include "layout/LevelDefLoc.h"
#include "layout/Themes.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Utf8.h"
#include "state/SharedState.h"

namespace lexi {

// Empties only the cells inside the current extent, so the extent has to be zeroed after the
// loops, not before. Slot -1 is below 1 and therefore reads as no tile. The layout marks are left
// alone here; InitValue wipes those.
void BoardModel::Clear() {
    for (int z = 0; z <= std::min(defMaxZ, LOCMAXZ - 1); ++z)
        for (int y = 0; y <= std::min(defMaxY, LOCMAXY - 1); ++y)
            for (int x = 0; x <= std::min(defMaxX, LOCMAXX - 1); ++x) {
                cells(x, y, z) = BoardTile{-1, 0, 0};
                childCubeObjEnChk(x, y, z) = 0;
                childCubeObjTempB(x, y, z) = 0;
            }
    defMaxX = defMaxY = defMaxZ = 0;
    tileCount = 0;
    for (BoardLetter& l : letters) l.MjMastObjSecMaxX = 0;
    seledMastId = -1;
    seledName0.clear();
    pair.enPairHit1 = pair.enPairHit2 = {-1, -1, -1};
}

// Has to run before a word's glyphs are laid out: CopyLevelBuffer0 adds each letter's tiles to
// these counts and writes only the non-zero marks, so leftovers from the previous word would mix
// into the new one.
void BoardModel::InitValue() {
    st.CardDefAmount = 0;
    st.CardAmount = 0;
    tileCount = 0;
    layoutMarks.Fill(0);
    // Entries 0 to 23 hold each of the numbers 0 to 11 twice. The swaps below only reorder them,
    // so no colour is used by more than two of these letters.
    for (int i = 0; i < 24; ++i) ColorCardTable[static_cast<size_t>(i)] = i % 12;
    for (int i = 0; i < 300; ++i) {
        int a = rng.Range(0, 24), b = rng.Range(0, 24);
        std::swap(ColorCardTable[static_cast<size_t>(a)], ColorCardTable[static_cast<size_t>(b)]);
    }
}

// Filters first and measures afterwards, so the length limits apply to the letters that remain. A
// word of 16 characters with 3 lacking a glyph ends up with 13 letters and is not cut.
std::string BoardModel::LayoutWord(const std::string& raw) {
    std::string word;
    int skipped = 0;
    for (uint32_t cp : DecodeUtf8(raw)) {
        if (cp >= static_cast<uint32_t>(FontTable::kFirstCode) && cp <= static_cast<uint32_t>(FontTable::kLastCode))
            word += static_cast<char>(cp);
        else
            ++skipped;
    }
    if (skipped > 0)
        LogLine("Word \"" + raw + "\": " + std::to_string(skipped) + " character(s) without a glyph left out");
    if (static_cast<int>(word.size()) > LevelDefLoc::kMaxLetters) {
        LogLine("Word \"" + raw + "\" has " + std::to_string(word.size()) + " letters: the first 14 are laid out");
        word.resize(LevelDefLoc::kMaxLetters);
    } else if (!word.empty() && static_cast<int>(word.size()) < LevelDefLoc::kMinLetters) {
        LogLine("Word \"" + raw + "\" has " + std::to_string(word.size()) + " letters: laid out with the 3-letter table");
    }
    return word;
}

// A length outside the table's range returns without touching the letters, which then keep their
// earlier positions and paths. A shorter word has to go through ApplyLevelDefLoc with a table size
// and its own letter count.
void BoardModel::InitLevelDefLoc(int max) {
    if (max < LevelDefLoc::kMinLetters || max > LevelDefLoc::kMaxLetters) return;
    ApplyLevelDefLoc(max, max);
}

// The word must be set before this call, because the record is decoded against mastString. If the
// table has no records, the letters and zoom values stay as they were.
void BoardModel::ApplyLevelDefLoc(int table, int count) {
    const auto& records = LevelDefLoc::TabDef(table);
    if (records.empty()) return;
    const int r = rng.Range(0, static_cast<int>(records.size()));
    const DecodedLayout d = DecodeLayoutRecord(records[static_cast<size_t>(r)], mastString, count);
    mjMastInitTargetIdx = d.MjMastInitTargetIdx;
    st.MastStartZoomVal = d.MastStartZoomVal;
    st.MastEndZoomVal = d.MastEndZoomVal;
    st.MastRotVal = d.MastRotVal;
    for (size_t k = 0; k < d.letters.size() && k < static_cast<size_t>(kLetterSlots); ++k) {
        BoardLetter& l = letters[k];
        l.MjMastObjSecPos = d.letters[k].pos;
        l.MjMastColorIdx = d.letters[k].colorIdx;
        l.MjMastPathStr = d.letters[k].pathStr;
        l.MjMastPathSpeed = d.letters[k].speed;
        l.MjMastPathDelay = d.letters[k].delay;
    }
}

void BoardModel::StringToBuffer0(const std::string& str) {
    for (size_t k = 0; k < str.size() && k < static_cast<size_t>(kLetterSlots); ++k) {
        // Each letter starts three layers deeper than the one before: letter 2 starts at z = 6.
        // CreateCube and PlayPosition subtract the same 3 * s to get back to coordinates local to
        // the letter, so the three must change together.
        const int ret = static_cast<int>(k);
        CopyLevelBuffer0(ret, static_cast<unsigned char>(str[k]), 0, 0, 3 * ret);
    }
}

int BoardModel::CopyLevelBuffer0(int ret, int rel, int locx, int locy, int locz) {
    const std::string_view glyph = FontTable::Glyph(rel);
    const GlyphMeasure m = MeasureGlyph(glyph.empty() ? std::string_view("z") : glyph);
    const int H = m.H, W = m.W, L = m.L;

    // Only the glyph's window is ever read, so the scratch area is just that window.
    const int wx = W + 2, wy = H + 2, wz = L + 3;
    scratch.assign(static_cast<size_t>(wx) * wy * wz, 0);
    auto at = [&](int x, int y, int z) -> int* {
        if (x < 0 || x >= wx || y < 0 || y >= wy || z < 0 || z >= wz) return nullptr;
        return &scratch[(static_cast<size_t>(z) * wy + static_cast<size_t>(y)) * wx + static_cast<size_t>(x)];
    };
    // The offset of 48 keeps letter 0 distinct from an empty cell, which is 0. CreateCube
    // subtracts it again to find the letter.
    const int mark = 48 + ret;
    ForEachGlyphDot(glyph, [&](int c, int r, int l) {
        // Each dot becomes two tiles, one behind the other, which is why the count below is twice
        // the dots. H - r turns the glyph upside down, since its rows count down while y counts
        // up. Dots outside the window are dropped.
        for (int dz : {0, 1})
            if (int* cell = at(c, H - r, l + dz)) *cell = mark;
    });

    // Tiles past the 499 slots are neither created nor counted, and counts stay even so
    // every face can still pair.
    int tiles = 2 * m.dots;
    // Dividing and multiplying by 2 rounds down to an even number. With 480 tiles already counted,
    // 19 slots remain and room is 18, so a letter of 30 tiles keeps 18.
    const int room = std::max(0, (kTileSlots - 1 - st.CardDefAmount) / 2 * 2);
    if (tiles > room || tiles > kTileSlots) {
        const int kept = std::min(room, kTileSlots);
        LogLine("Word too large for the board: letter " + std::to_string(ret) + " keeps " + std::to_string(kept) +
                " of its " + std::to_string(tiles) + " tiles");
        tiles = kept;
    }
    st.CardDefAmount += tiles;
    st.CardAmount += tiles;
    if (ret >= 0 && ret < static_cast<int>(st.CardEveryAmount.size())) st.CardEveryAmount[static_cast<size_t>(ret)] = tiles;

    int written = 0;
    for (int z = 0; z < wz; ++z) {
        for (int y = 0; y < wy; ++y)
            for (int x = 0; x < wx; ++x) {
                const int v = *at(x, y, z);
                // Skipping empty cells matters because the windows of neighbouring letters can
                // overlap in depth; writing the zeros would erase marks of the letter before.
                if (v == 0) continue;
                const int gx = locx + 1 + x, gy = locy + 1 + y, gz = locz + 1 + z;
                if (!CellGrid<int>::Inside(gx, gy, gz)) continue;
                layoutMarks(gx, gy, gz) = v;
                ++written;
            }
        // The extent is the highest index the window reaches, not a size: x runs to W + 1 and is
        // shifted by locx + 1, giving locx + W + 2. It only grows, so it ends up covering every
        // letter laid out.
        defMaxX = std::max(defMaxX, std::min(locx + W + 2, LOCMAXX - 1));
        defMaxY = std::max(defMaxY, std::min(locy + H + 2, LOCMAXY - 1));
        defMaxZ = std::max(defMaxZ, std::min(locz + L + 3, LOCMAXZ - 1));
    }
    if (ret >= 0 && ret < kLetterSlots) letters[static_cast<size_t>(ret)].MjMastObjSecMaxX = W;
    // Two layers per dot give an even number unless dots overlap in depth or some fall outside the
    // window or grid.
    if (written % 2 != 0) LogLine("is odd..................... " + std::to_string(rel - 32) + " " + std::to_string(written));
    return W;
}

// Fills tabDefBuf with the faces of one letter, overwriting those of the letter before, so
// CreateCube must run for that letter before the next call. The call with rei 0 shuffles the face
// order; later calls carry on through the same order where the last one stopped.
void BoardModel::SetLevel0(int rei, int amount, int rel) {
    if (rei == 0) {
        for (int i = 0; i < kFaceTypeCount; ++i) tabDefInitTemp[static_cast<size_t>(i)] = TabDefInit[static_cast<size_t>(i)];
        for (int i = 0; i < 200; ++i) {
            int a = rng.Range(0, kFaceTypeCount), b = rng.Range(0, kFaceTypeCount);
            std::swap(tabDefInitTemp[static_cast<size_t>(a)], tabDefInitTemp[static_cast<size_t>(b)]);
        }
        tabDefInitGetIdx = -1;
    }
    amount = std::clamp(amount, 0, kTileSlots);
    // The share sets how many faces are dealt as single pairs before the rest are dealt in fours.
    // With amount 20 and rel 15, p is 4: four faces fill entries 0 to 7 twice each, then three
    // faces fill 8 to 19 four times each.
    const float share = rel < 10 ? 0.1f : rel < 20 ? 0.2f : rel < 30 ? 0.3f : 0.4f;
    const int p = static_cast<int>(share * static_cast<float>(amount));
    auto nextFace = [this] {
        tabDefInitGetIdx = tabDefInitGetIdx + 1 > kFaceTypeCount - 1 ? 0 : tabDefInitGetIdx + 1;
        return tabDefInitTemp[static_cast<size_t>(tabDefInitGetIdx)];
    };
    auto put = [this](int j, int face) {
        if (j >= 0 && j + 1 < kTileSlots) tabDefBuf[static_cast<size_t>(j)] = tabDefBuf[static_cast<size_t>(j + 1)] = face;
    };
    int j = 0;
    for (int i = 0; i < p; ++i) {
        put(j, nextFace());
        j += 2;
    }
    for (int i = 0; i < 500; ++i) {
        const int face = nextFace();
        put(j, face);
        // When only two entries are left, the last face gets a single pair instead of four tiles.
        // With amount 18 and p = 4, entries 16 and 17 are such a pair.
        if (j + 2 >= amount) break;
        put(j + 2, face);
        j += 4;
        if (j >= amount) break;
    }
    // Swaps stay within the letter's own entries, so positions change but the number of tiles per
    // face does not.
    const int m = rng.Range(400, 700);
    for (int i = 0; i < m; ++i) {
        int a = rng.Range(0, amount), b = rng.Range(0, amount);
        std::swap(tabDefBuf[static_cast<size_t>(a)], tabDefBuf[static_cast<size_t>(b)]);
    }
}

std::vector<NewTile> BoardModel::CreateCube(int s) {
    std::vector<NewTile> made;
    // Letter 0 wipes the tile slots of the whole board, so it must be created first; creating it
    // later would remove the other letters' tiles from the grid.
    if (s == 0) {
        for (int z = 0; z <= std::min(defMaxZ, LOCMAXZ - 1); ++z)
            for (int y = 0; y <= std::min(defMaxY, LOCMAXY - 1); ++y)
                for (int x = 0; x <= std::min(defMaxX, LOCMAXX - 1); ++x) cells(x, y, z).childCubeObjIdx = -1;
    }
    if (s < 0 || s >= kLetterSlots) return made;
    // Half the glyph's width, rounded down, centres the letter on its own origin: a width of 7
    // gives 3.
    const int h = letters[static_cast<size_t>(s)].MjMastObjSecMaxX / 2;
    // The layout counts no more tiles than fit the slots; create exactly those.
    const int quota = st.CardEveryAmount[static_cast<size_t>(s)];
    int k = 0;
    for (int z = 0; z < defMaxZ; ++z)
        for (int y = 0; y < defMaxY; ++y)
            for (int x = 0; x < defMaxX; ++x) {
                const int mark = layoutMarks(x, y, z) - 48;
                if (mark < 0 || mark > 14 || mark != s) continue;
                if (k >= quota || tileCount >= kTileSlots - 1) return made;
                const int slot = tileCount + 1;
                // The waiting place is 100 units above and 2 units deeper in z than what
                // PlayPosition gives for the same cell.
                made.push_back({slot, s, {x, y, z},
                                {static_cast<float>(x - h), static_cast<float>(y + 99), static_cast<float>(z - 3 * s)}});
                cells(x, y, z) = BoardTile{slot, s, tabDefBuf[static_cast<size_t>(k)]};
                ++k;
                ++tileCount;
                // Stops the scan once the whole word's tiles exist, so the remaining layers are
                // not walked for nothing.
                if (tileCount >= st.CardDefAmount) return made;
            }
    return made;
}

Vec3 BoardModel::CamTargetPosition() const {
    const int n = MastStringMax();
    const int t = std::clamp(mjMastInitTargetIdx, 0, kLetterSlots - 2);
    // Falls back to letter 0 when the target letter has no successor in the word, because the
    // midpoint below also needs letter a + 1.
    const int a = t + 1 < n ? t : 0;
    auto pos = [this](int s) { return letters[static_cast<size_t>(s)].MjMastObjSecPos; };
    const Vec3 P = pos(a);
    float X = P.x, Z = P.z;
    // For these lengths the camera aims midway between two letters: with 4 letters and target 1, X
    // is the average of letters 1 and 2. Other lengths aim straight at letter a.
    if ((n % 2 == 0 && n <= 8) || n == 11 || n == 12) X = 0.5f * (pos(a).x + pos(a + 1).x);
    // Longer words also move the aim halfway in z from the target letter towards the last one.
    if (n >= 9) Z += 0.5f * (pos(n - 1).z - pos(t).z);
    return {X, P.y, Z};
}

// Undoes the grid offsets of the layout. For letter 2 with width 7, cell (5, 3, 8) becomes (2, 2,
// 0). A letter outside the slots is treated as having no width.
Vec3 BoardModel::PlayPosition(int x, int y, int z, int s) const {
    const int h = s >= 0 && s < kLetterSlots ? letters[static_cast<size_t>(s)].MjMastObjSecMaxX / 2 : 0;
    return {static_cast<float>(x - h), static_cast<float>(y - 1), static_cast<float>(z - 2 - 3 * s)};
}

}  // namespace lexi
