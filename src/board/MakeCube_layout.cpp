// Word to cells: the layout record of the word, the glyphs laid into the grid, and the face
// list of each letter.
#include <algorithm>

#include "board/MakeCube.h"
#include "layout/FontTable.h"
#include "layout/LevelDefLoc.h"
#include "layout/Themes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/SharedState.h"

namespace lexi {

// Turns a raw word into marked grid cells and a shuffled face list per letter. LayoutWord keeps
// the characters that have a glyph and cuts the rest of an overlong word; ApplyLevelDefLoc picks a
// random layout record for positions, colours and paths. StringToBuffer0 then stamps each glyph
// into childCubeObjLoc and records the letter's tile count, which is the amount SetLevel0 needs to
// deal faces in pairs. SetLevel0 must run for letter 0 first, since that call shuffles the face
// order the later letters continue.
std::string MakeCube::LayoutWord(const std::string& raw) {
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

void MakeCube::InitLevelDefLoc(int max) {
    // Lengths outside the tables change nothing. A word of one or two letters has to call
    // ApplyLevelDefLoc itself with a longer table.
    if (max < LevelDefLoc::kMinLetters || max > LevelDefLoc::kMaxLetters) return;
    ApplyLevelDefLoc(max, max);
}

// The table chosen and the number of letters decoded are separate, so a two-letter word can use
// table 3 with count 2.
void MakeCube::ApplyLevelDefLoc(int table, int count) {
    const auto& records = LevelDefLoc::TabDef(table);
    if (records.empty()) return;
    const int r = engine().random().Range(0, static_cast<int>(records.size()));
    const DecodedLayout d = DecodeLayoutRecord(records[static_cast<size_t>(r)], MastString, count);
    MakeCubeStatics& st = Statics();
    MjMastInitTargetIdx = d.MjMastInitTargetIdx;
    st.MastStartZoomVal = d.MastStartZoomVal;
    st.MastEndZoomVal = d.MastEndZoomVal;
    st.MastRotVal = d.MastRotVal;
    // Slots past the decoded letters are not touched and keep their earlier values.
    for (size_t k = 0; k < d.letters.size() && k < static_cast<size_t>(kLetterSlots); ++k) {
        MjMastObjSecPos[k] = d.letters[k].pos;
        MjMastColorIdx[k] = d.letters[k].colorIdx;
        MjMastPathStr[k] = d.letters[k].pathStr;
        MjMastPathSpeed[k] = d.letters[k].speed;
        MjMastPathDelay[k] = d.letters[k].delay;
    }
}

void MakeCube::StringToBuffer0(const std::string& str) {
    for (size_t k = 0; k < str.size() && k < static_cast<size_t>(kLetterSlots); ++k) {
        const int ret = static_cast<int>(k);
        // Letters stand three cells apart in depth: letter 2 gets locz 6, and its window starts at
        // grid z 7 after the shift by 1 in CopyLevelBuffer0.
        CopyLevelBuffer0(ret, static_cast<unsigned char>(str[k]), 0, 0, 3 * ret);
    }
}

int MakeCube::CopyLevelBuffer0(int ret, int rel, int locx, int locy, int locz) {
    MakeCubeStatics& st = Statics();
    const std::string_view glyph = FontTable::Glyph(rel);
    const GlyphMeasure m = MeasureGlyph(glyph.empty() ? std::string_view("z") : glyph);
    const int H = m.H, W = m.W, L = m.L;

    // Only the glyph's window is ever read, so the scratch area is just that window.
    const int wx = W + 2, wy = H + 2, wz = L + 3;
    // The buffer is shared by all letters, so it is zeroed here; otherwise marks of the previous
    // glyph would be copied again.
    scratch.assign(static_cast<size_t>(wx) * wy * wz, 0);
    auto at = [&](int x, int y, int z) -> int* {
        if (x < 0 || x >= wx || y < 0 || y >= wy || z < 0 || z >= wz) return nullptr;
        return &scratch[(static_cast<size_t>(z) * wy + static_cast<size_t>(y)) * wx + static_cast<size_t>(x)];
    };
    // The added 48 keeps letter 0 apart from the 0 of an empty cell; letter 2 is marked 50.
    const int mark = 48 + ret;
    ForEachGlyphDot(glyph, [&](int c, int r, int l) {
        // Each dot fills two cells, one behind the other, which is why the tile count below is
        // twice the dots. H - r turns the rows over, so row 0 gets the highest y.
        for (int dz : {0, 1})
            if (int* cell = at(c, H - r, l + dz)) *cell = mark;
    });

    // Tiles past the 499 slots are neither created nor counted, and counts stay even so
    // every face can still pair.
    int tiles = 2 * m.dots;
    // Dividing and multiplying by 2 rounds the free slots down to an even number: with 490 of 499
    // used, 9 are left and 8 are offered. A full board gives 0.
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
                if (v == 0) continue;
                // The shift by 1 leaves index 0 empty on each axis, which fits the free-tile scan
                // starting x and y at 1.
                const int gx = locx + 1 + x, gy = locy + 1 + y, gz = locz + 1 + z;
                if (!CellGrid<int>::Inside(gx, gy, gz)) continue;
                childCubeObjLoc(gx, gy, gz) = v;
                ++written;
            }
        // The limits only grow, so they cover the largest letter so far, and they are exclusive: W
        // = 4 at locx 0 gives 6, and scans read x from 0 to 5.
        DefMaxX = std::max(DefMaxX, std::min(locx + W + 2, LOCMAXX - 1));
        DefMaxY = std::max(DefMaxY, std::min(locy + H + 2, LOCMAXY - 1));
        DefMaxZ = std::max(DefMaxZ, std::min(locz + L + 3, LOCMAXZ - 1));
    }
    if (ret >= 0 && ret < kLetterSlots) MjMastObjSecMaxX[static_cast<size_t>(ret)] = W;
    if (written % 2 != 0) LogLine("is odd..................... " + std::to_string(rel - 32) + " " + std::to_string(written));
    return W;
}

void MakeCube::SetLevel0(int rei, int amount, int rel) {
    Random& rng = engine().random();
    if (rei == 0) {
        for (int i = 0; i < kFaceTypeCount; ++i) TabDefInitTemp[static_cast<size_t>(i)] = TabDefInit[static_cast<size_t>(i)];
        for (int i = 0; i < 200; ++i) {
            int a = rng.Range(0, kFaceTypeCount), b = rng.Range(0, kFaceTypeCount);
            std::swap(TabDefInitTemp[static_cast<size_t>(a)], TabDefInitTemp[static_cast<size_t>(b)]);
        }
        // nextFace steps before it reads, so -1 makes the first face come from entry 0.
        TabDefInitGetIdx = -1;
    }
    amount = std::clamp(amount, 0, kTileSlots);
    const float share = rel < 10 ? 0.1f : rel < 20 ? 0.2f : rel < 30 ? 0.3f : 0.4f;
    // The first p faces get one pair each and the later ones two pairs. With rel 0 and amount 40,
    // p is 4: four faces fill 8 entries, then eight faces fill the other 32. A higher rel
    // therefore brings more different faces.
    const int p = static_cast<int>(share * static_cast<float>(amount));
    auto nextFace = [this] {
        TabDefInitGetIdx = TabDefInitGetIdx + 1 > kFaceTypeCount - 1 ? 0 : TabDefInitGetIdx + 1;
        return TabDefInitTemp[static_cast<size_t>(TabDefInitGetIdx)];
    };
    auto put = [this](int j, int face) {
        // A pair is written whole or not at all, so the end of the buffer cannot split one.
        if (j >= 0 && j + 1 < kTileSlots) TabDefBuf[static_cast<size_t>(j)] = TabDefBuf[static_cast<size_t>(j + 1)] = face;
    };
    int j = 0;
    for (int i = 0; i < p; ++i) {
        put(j, nextFace());
        j += 2;
    }
    for (int i = 0; i < 500; ++i) {
        const int face = nextFace();
        put(j, face);
        // When only two entries are left, the last face gets a single pair: with amount 42,
        // entries 40 and 41.
        if (j + 2 >= amount) break;
        put(j + 2, face);
        j += 4;
        if (j >= amount) break;
    }
    // Swapping within the first amount entries changes their order only, so each face keeps its
    // even count.
    const int m = rng.Range(400, 700);
    for (int i = 0; i < m; ++i) {
        int a = rng.Range(0, amount), b = rng.Range(0, amount);
        std::swap(TabDefBuf[static_cast<size_t>(a)], TabDefBuf[static_cast<size_t>(b)]);
    }
}

}  // namespace lexi
