#pragma once
// The review deck's rule: Leitner boxes. A word answered wrong goes to box 1, due the next day;
// a right answer on or after its due day moves it up one box, due after 1, 2, 4, 8 or 16 days
// for boxes 1 to 5; a right answer past box 5 means the word is learned and leaves the deck.
// A right answer before the word is due (the set played again the same day) is counted but
// moves nothing: spacing is what the boxes are for.
#include <optional>

namespace lexi {

constexpr int kReviewBoxes = 5;

// Days between a word's promotion into box and its next review: 1, 2, 4, 8, 16.
int BoxInterval(int box);

// A word of the deck; days are calendar day numbers (platform/Calendar.h).
struct DeckWord {
    int list = 0;
    int record = 0;
    int box = 1;
    int due = 0;
    int timesRight = 0;
    int timesWrong = 0;
    int lastSeen = 0;
};

enum class DeckPlace { Absent, InDeck, Learned };

struct AnswerResult {
    DeckPlace place = DeckPlace::Absent;
    DeckWord word;  // the word as it now stands (when InDeck or Learned)
};

// What one answer in a test makes of a word: `card` is the word's row if it is in the deck.
AnswerResult AnswerWord(const std::optional<DeckWord>& card, int list, int record, bool right, int today);

}  // namespace lexi
