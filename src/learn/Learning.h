#pragma once
// The learning features of one running game, an engine service: the store of their tables, the
// calendar they count days by, and the review in progress.
//
// A review set is three due words of one list (fewer when fewer are due), oldest due first,
// played as a normal set: its list becomes the selected difficulty and its records are handed
// to the game's own word choice as a set to replay (RestartMode 1), so the boards, the test
// and the end dialogs are the game's. From the main menu the list is that of the oldest due
// word; from a level list it is that list. The review ends when its origin scene opens again
// or a set that is not a review begins.
#include <memory>
#include <string>
#include <vector>

#include "learn/LearnStore.h"

namespace lexi {

class Calendar;
class Engine;

constexpr int kReviewSetWords = 3;
// The origin scenes a review returns to.
constexpr const char* kReviewFromMenu = "Menu";
constexpr const char* kReviewFromLevel = "Level";

struct ReviewSession {
    bool armed = false;   // a review set waits for its first board
    bool active = false;  // the set being played is a review set
    std::string origin;   // "Menu" or "Level"
    int listFilter = -1;  // the level list's difficulty, or -1 for every list
    int list = 0;         // the list of the set being played
    int words = 0;        // its words, 1 to 3
    int savedRunMax = 3;  // MenuScript's ExamRunMax before the review changed it
};

class Learning {
public:
    // The tables in the settings database at path; in memory for an empty path.
    explicit Learning(const std::string& storePath);

    LearnStore& Store() { return *tables; }
    const ReviewSession& Session() const { return review; }
    bool InReview() const { return review.active || review.armed; }

    // Chooses the next review set of listFilter (-1: every list) and hands it to the game's
    // word choice; false when no word is due.
    bool ArmReviewSet(Engine& engine, int listFilter, const std::string& origin);
    // Again on a review set: the same words once more.
    void RearmReviewSet() { review.armed = review.active; }
    // A play scene starts: a set that begins without being armed is not a review.
    void BeginBoard(Engine& engine);
    void EndReview(Engine& engine);

    // Records of the list (as the game numbers them); read once per list.
    int ListSize(Engine& engine, int list);

private:
    std::unique_ptr<LearnStore> tables;
    ReviewSession review;
    std::vector<int> listSizes = std::vector<int>(4, -1);
};

// The running game's learning service (null in a game without one) and its today.
Learning* LearningOf(Engine& engine);
int Today(Engine& engine);

}  // namespace lexi
