// Face types, theme tables and the materials every live tile gets.
#include <gtest/gtest.h>

#include <map>

#include "BoardFixture.h"
#include "layout/Themes.h"

using namespace lexi;
using namespace lexi::test;

TEST(LayoutThemes, TablesAndLookups) {
    EXPECT_EQ(TabMahjongMats.size(), 34u);
    EXPECT_EQ(TabFruitMats.size(), 44u);
    EXPECT_EQ(TabGemMats.size(), 68u);
    EXPECT_EQ(TabPlantMats.size(), 36u);
    EXPECT_EQ(TabOracleMats.size(), 36u);
    struct Case {
        int style, type;
        const char* path;
    };
    // Styles 7 and -1 have no table of their own and take the Mahjong faces.
    const Case cases[] = {
        {0, 49, "CellMaterials/Mahjong/mjpng_ee"}, {1, 49, "CellMaterials/Fruit/frb_pepino"},
        {2, 55, "CellMaterials/Gem/gm_09_01"},     {7, 55, "CellMaterials/Mahjong/mjpng_bb"},
        {-1, 1, "CellMaterials/Mahjong/mjpng_w1"}, {3, 17, "CellMaterials/Plant/plant_mat_10"},
        {4, 41, "CellMaterials/Oracle/Orpng_c27"},
    };
    for (const Case& c : cases) EXPECT_EQ(FaceMaterialPath(c.style, FaceIndexOfType(c.type)), c.path);
    // Types have gaps: 0 and 16 belong to no face and give -1, while 55 gives 33, the last of the
    // 34 faces.
    EXPECT_EQ(FaceIndexOfType(0), -1);
    EXPECT_EQ(FaceIndexOfType(16), -1);
    EXPECT_EQ(FaceIndexOfType(55), 33);
    EXPECT_EQ(TabGemMats[67], "gm_17_03");
    EXPECT_EQ(TabFruitMats[43], "frb_yellow_cherry_tomato");
}

TEST(LayoutThemes, PlainColoursBeforeTheFirstTapThenTheTappedLetterShowsItsFaces) {
    for (int style : {0, 1, 2, 3, 4, 7}) {
        BoardRig rig(11);
        // Drops earlier log lines, so that the search for missing resources at the end of the loop
        // covers this style alone.
        BoardRig::TakeLog();
        rig.Build("cart", style);
        MakeCube& b = *rig.board;
        // Each colour index twice among the 24 letter entries.
        std::map<int, int> colours;
        for (int i = 0; i < 24; ++i) ++colours[b.Model().ColorCard(static_cast<size_t>(i))];
        EXPECT_EQ(colours.size(), 12u);
        for (auto& [c, n] : colours) EXPECT_EQ(n, 2);

        // Checks the live tiles of all four letters. The active letter shows its face in slot 0
        // and a shared material in slot 1; the others carry their letter's plain colour in both.
        // Passing -1 matches no letter, so all must be plain.
        auto check = [&](int active) {
            for (int s = 0; s < 4; ++s)
                for (const Cell& c : rig.LiveCells(s)) {
                    auto* r = rig.TileAt(c)->GetComponent<MeshRenderer>();
                    ASSERT_TRUE(r->MaterialAt(0) && r->MaterialAt(1));
                    if (s == active) {
                        EXPECT_EQ(r->MaterialAt(0)->path, FaceMaterialPath(style, FaceIndexOfType(rig.Type(c))));
                        EXPECT_EQ(r->MaterialAt(1)->path, "CellMaterials/Genel/mjpng_xx");
                    } else {
                        const std::string plain = PlainMaterialPath(b.Model().ColorCard(static_cast<size_t>(s)));
                        EXPECT_EQ(r->MaterialAt(0)->path, plain);
                        EXPECT_EQ(r->MaterialAt(1)->path, plain);
                    }
                }
        };
        check(-1);
        ASSERT_TRUE(rig.RunUntilPlayable());
        rig.TapCell(rig.LiveCells(0)[0]);
        rig.Settle();
        check(0);
        rig.TapCell(rig.LiveCells(2)[0]);
        // The second tap moves the faces on: letter 2 now shows them, and letter 0, which showed
        // them a moment ago, must be back to its plain colour.
        check(2);
        EXPECT_FALSE(BoardRig::Logged(BoardRig::TakeLog(), "Resource not found")) << style;
    }
}
