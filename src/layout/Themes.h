/*
 * Holds the constant tables that lead from a face type to a material name. A type is first turned
 * into its index in TabDefInit, and that index then picks a name in the chosen theme's list, so
 * the order of each list is part of the data: moving a name changes the picture of a face in that
 * theme. kThemes ties the lists to theme numbers and folders. Letter colours take a separate
 * route, with the index appended to a prefix.
 */
#pragma once
// Face types and the material names of every theme. A face type's position in TabDefInit
// is its face index, which picks the face picture in every theme's name table.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lexi {

// The 34 face types, 16 * group + rank, then a 0 nobody reads.
inline constexpr std::array<int, 35> TabDefInit = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19,
                                                   20, 21, 22, 23, 24, 25, 33, 34, 35, 36, 37, 38,
                                                   39, 40, 41, 49, 50, 51, 52, 53, 54, 55, 0};
// One less than the array's size, which leaves out the closing 0. Type 17 sits at index 9 and type
// 55 at 33, the highest face index.
inline constexpr int kFaceTypeCount = 34;
inline constexpr int kLetterColourCount = 12;

// Face index of a face type, or -1 for a value that is no face.
int FaceIndexOfType(int type);

// One name per face index, in the order of TabDefInit: type 49 has index 27, which is mjpng_ee.
inline constexpr std::array<std::string_view, 34> TabMahjongMats = {
    "mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5", "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9",
    "mjpng_c1", "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6", "mjpng_c7", "mjpng_c8", "mjpng_c9",
    "mjpng_t1", "mjpng_t2", "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7", "mjpng_t8", "mjpng_t9",
    "mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb"};

// Has more names than there are face types. Index 33 is frb_pomegranate, so the names after it are
// not reached through FaceIndexOfType.
inline constexpr std::array<std::string_view, 44> TabFruitMats = {
    "frb_apple",        "frb_avocado",     "frb_banana",          "frb_blueberry",     "frb_cantaloupemelon",
    "frb_cherry",       "frb_coconut",     "frb_dragon_fruit",    "frb_durian",        "frb_grape",
    "frb_green_apple",  "frb_guava",       "frb_jujube",          "frb_kiwi",          "frb_lemon",
    "frb_litchi",       "frb_longan_fruit", "frb_loquat_fruit",   "frb_mango",         "frb_mirablle",
    "frb_mulberry",     "frb_orange",      "frb_oriental_melon",  "frb_papaya",        "frb_passion",
    "frb_peach",        "frb_pear",        "frb_pepino",          "frb_persimmon",     "frb_pineapple",
    "frb_pink_pear",    "frb_plantain",    "frb_plum",            "frb_pomegranate",   "frb_pomelo",
    "frb_star_fruit",   "frb_strawberry",  "frb_sugar_apple",     "frb_sun",           "frb_tangerine",
    "frb_tomato",       "frb_watermelon",  "frb_waxapple",        "frb_yellow_cherry_tomato"};

// Runs in fours, so index i has the numbers i / 4 + 1 and i % 4 in its name: index 33 is gm_09_01.
inline constexpr std::array<std::string_view, 68> TabGemMats = {
    "gm_01_00", "gm_01_01", "gm_01_02", "gm_01_03", "gm_02_00", "gm_02_01", "gm_02_02", "gm_02_03", "gm_03_00",
    "gm_03_01", "gm_03_02", "gm_03_03", "gm_04_00", "gm_04_01", "gm_04_02", "gm_04_03", "gm_05_00", "gm_05_01",
    "gm_05_02", "gm_05_03", "gm_06_00", "gm_06_01", "gm_06_02", "gm_06_03", "gm_07_00", "gm_07_01", "gm_07_02",
    "gm_07_03", "gm_08_00", "gm_08_01", "gm_08_02", "gm_08_03", "gm_09_00", "gm_09_01", "gm_09_02", "gm_09_03",
    "gm_10_00", "gm_10_01", "gm_10_02", "gm_10_03", "gm_11_00", "gm_11_01", "gm_11_02", "gm_11_03", "gm_12_00",
    "gm_12_01", "gm_12_02", "gm_12_03", "gm_13_00", "gm_13_01", "gm_13_02", "gm_13_03", "gm_14_00", "gm_14_01",
    "gm_14_02", "gm_14_03", "gm_15_00", "gm_15_01", "gm_15_02", "gm_15_03", "gm_16_00", "gm_16_01", "gm_16_02",
    "gm_16_03", "gm_17_00", "gm_17_01", "gm_17_02", "gm_17_03"};

// The number in the name is the index plus one, padded to two digits: index 0 is plant_mat_01.
inline constexpr std::array<std::string_view, 36> TabPlantMats = {
    "plant_mat_01", "plant_mat_02", "plant_mat_03", "plant_mat_04", "plant_mat_05", "plant_mat_06",
    "plant_mat_07", "plant_mat_08", "plant_mat_09", "plant_mat_10", "plant_mat_11", "plant_mat_12",
    "plant_mat_13", "plant_mat_14", "plant_mat_15", "plant_mat_16", "plant_mat_17", "plant_mat_18",
    "plant_mat_19", "plant_mat_20", "plant_mat_21", "plant_mat_22", "plant_mat_23", "plant_mat_24",
    "plant_mat_25", "plant_mat_26", "plant_mat_27", "plant_mat_28", "plant_mat_29", "plant_mat_30",
    "plant_mat_31", "plant_mat_32", "plant_mat_33", "plant_mat_34", "plant_mat_35", "plant_mat_36"};

// Also numbered from one, but without padding: index 8 is Orpng_c9.
inline constexpr std::array<std::string_view, 36> TabOracleMats = {
    "Orpng_c1",  "Orpng_c2",  "Orpng_c3",  "Orpng_c4",  "Orpng_c5",  "Orpng_c6",  "Orpng_c7",  "Orpng_c8",
    "Orpng_c9",  "Orpng_c10", "Orpng_c11", "Orpng_c12", "Orpng_c13", "Orpng_c14", "Orpng_c15", "Orpng_c16",
    "Orpng_c17", "Orpng_c18", "Orpng_c19", "Orpng_c20", "Orpng_c21", "Orpng_c22", "Orpng_c23", "Orpng_c24",
    "Orpng_c25", "Orpng_c26", "Orpng_c27", "Orpng_c28", "Orpng_c29", "Orpng_c30", "Orpng_c31", "Orpng_c32",
    "Orpng_c33", "Orpng_c34", "Orpng_c35", "Orpng_c36"};

// Owns no text: in kThemes the views and the span point at literals and at the tables above, which
// last for the whole run.
struct ThemeInfo {
    // ThemeOf compares this number, so the position in kThemes matters only for the first entry.
    int number;
    std::string_view name;
    // Ends in a slash, because FaceMaterialPath joins it directly to the name.
    std::string_view folder;
    std::span<const std::string_view> mats;
};

// The first entry is also what ThemeOf returns for an unknown number, so it has to stay in front.
inline constexpr std::array<ThemeInfo, 5> kThemes = {{
    {0, "Mahjong", "CellMaterials/Mahjong/", TabMahjongMats},
    {1, "Fruit", "CellMaterials/Fruit/", TabFruitMats},
    {2, "Gem", "CellMaterials/Gem/", TabGemMats},
    {3, "Plant", "CellMaterials/Plant/", TabPlantMats},
    {4, "Oracle", "CellMaterials/Oracle/", TabOracleMats},
}};

// The theme of a theme number; Mahjong for any number not listed.
const ThemeInfo& ThemeOf(int style);

// Resource path of the face material of a face index (0..33) in a theme.
std::string FaceMaterialPath(int style, int faceIndex);

// The index is appended unpadded: 11 gives CellMaterials/Genel/mp_mat_11.
inline constexpr std::string_view kPlainMaterialPrefix = "CellMaterials/Genel/mp_mat_";
inline constexpr std::string_view kBodyMaterialPath = "CellMaterials/Genel/mjpng_xx";

// Resource path of the plain material of a letter colour index (0..11).
std::string PlainMaterialPath(int colourIndex);

}  // namespace lexi
