// The glyph font and the rules that measure and draw a glyph.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "layout/FontTable.h"

using namespace lexi;

TEST(LayoutFont, MeasuresOfTheGlyphsThatMatter) {
    struct Case {
        char c;
        int W, H, dots;
    };
    // Width counts empty columns of the longest row; ")" has six rows; the last three codes
    // have no rows at all.
    const Case cases[] = {
        {' ', 5, 7, 0},  {'!', 1, 7, 5},  {')', 6, 6, 7},  {'6', 6, 7, 15}, {'D', 6, 7, 18}, {'A', 5, 7, 18},
        {'O', 5, 7, 16}, {'0', 5, 7, 16}, {'i', 1, 7, 5},  {'l', 3, 7, 10}, {'B', 5, 7, 20}, {'`', 3, 7, 3},
        {'{', 0, 0, 0},  {'|', 0, 0, 0},  {'}', 0, 0, 0},
    };
    for (const Case& k : cases) {
        GlyphMeasure m = MeasureGlyph(FontTable::Glyph(k.c));
        EXPECT_EQ(std::make_tuple(m.W, m.H, m.dots), std::make_tuple(k.W, k.H, k.dots)) << "'" << k.c << "'";
        EXPECT_EQ(m.L, k.H > 0 ? 1 : 0) << "'" << k.c << "'";
    }
    EXPECT_EQ(FontTable::Glyph('O'), FontTable::Glyph('0'));
}

TEST(LayoutFont, EveryGlyphIsClosedAndHasEvenTiles) {
    for (int code = FontTable::kFirstCode; code <= FontTable::kLastCode; ++code) {
        std::string_view g = FontTable::Glyph(code);
        ASSERT_FALSE(g.empty()) << code;
        EXPECT_EQ(g.back(), 'z') << code;
        if (g.size() > 1) {
            EXPECT_EQ(g[g.size() - 2], '/') << code;
        }
    }
    EXPECT_TRUE(FontTable::Glyph(31).empty());
    EXPECT_TRUE(FontTable::Glyph(126).empty());
    EXPECT_TRUE(FontTable::Glyph(-1).empty());
}

TEST(LayoutFont, DashLayersAndUnevenRows) {
    // The first row starts on layer 0 for the measure and every later row on layer 1, so a
    // dash in a later row reaches one layer further; rows of uneven length take the longest.
    struct Case {
        const char* glyph;
        int W, H, L, dots;
    };
    const Case cases[] = {
        {"x/xxx/x./z", 3, 3, 1, 5},
        {"xx-x/x/z", 2, 2, 1, 4},
        {"x/x-x/z", 1, 2, 2, 3},
        {"x/x-x-x/z", 1, 2, 3, 4},
        {"#.x/z", 3, 1, 1, 2},
        {"z", 0, 0, 0, 0},
        {"x/zxxxx/", 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        GlyphMeasure m = MeasureGlyph(k.glyph);
        EXPECT_EQ(std::make_tuple(m.W, m.H, m.L, m.dots), std::make_tuple(k.W, k.H, k.L, k.dots)) << k.glyph;
    }
    std::vector<std::tuple<int, int, int>> dots;
    ForEachGlyphDot("x.x/-x/z", [&](int c, int r, int l) { dots.emplace_back(c, r, l); });
    const std::vector<std::tuple<int, int, int>> want = {{0, 0, 1}, {2, 0, 1}, {0, 1, 2}};
    EXPECT_EQ(dots, want);
}
