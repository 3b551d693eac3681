#pragma once
// MenuScript's SelDiff (0 Easy, 1 Medium, 2 Hard, 3 Common) picks a row of every table kept per
// difficulty: word lists, lesson counts, lesson slots, names, budgets and pictures. A driver
// script may set any value, so each table names the row that stands in for a difficulty it has
// no row for (the word list is Easy's, the names and budgets are Common's).
namespace lexi {

constexpr int kDifficultyCount = 4;
// SelLevel keeps one lesson index more than there are lists; the fifth belongs to no list.
constexpr int kLessonSlotCount = 5;

// The row of selDiff in a table of rows entries, or standIn when it has none (-1 for "none").
constexpr int DifficultyRow(int selDiff, int rows, int standIn) {
    return selDiff >= 0 && selDiff < rows ? selDiff : standIn;
}

// The word list a difficulty plays and its lesson count: Easy's for any other value.
constexpr int PlayedList(int selDiff) { return DifficultyRow(selDiff, kDifficultyCount, 0); }
// The SelLevel slot a difficulty keeps its lesson in: the first for any other value.
constexpr int LessonSlot(int selDiff) { return DifficultyRow(selDiff, kLessonSlotCount, 0); }

}  // namespace lexi
