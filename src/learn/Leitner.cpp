/*
 * Works out the deck rule as plain arithmetic on day numbers, storing nothing; the caller saves
 * the returned card.
 */
#include "learn/Leitner.h"

#include <algorithm>

namespace lexi {

// Box 3 gives 1 << 2 = 4 days; numbers outside 1 to 5 are clamped first.
int BoxInterval(int box) { return 1 << (std::clamp(box, 1, kReviewBoxes) - 1); }

AnswerResult AnswerWord(const std::optional<DeckWord>& card, int list, int record, bool right, int today) {
    AnswerResult r;
    if (!card && right) return r;  // a word never missed is no business of the deck
    DeckWord w = card.value_or(DeckWord{list, record, 1, today, 0, 0, today});
    w.lastSeen = today;
    r.place = DeckPlace::InDeck;
    if (!right) {
        w.timesWrong += 1;
        w.box = 1;
        w.due = today + BoxInterval(1);
    } else {
        w.timesRight += 1;
        if (w.due <= today) {
            w.box += 1;
            // From box 5 the count reaches 6, which means learned; due is then left unchanged.
            if (w.box > kReviewBoxes) r.place = DeckPlace::Learned;
            else w.due = today + BoxInterval(w.box);
        }
    }
    r.word = w;
    return r;
}

}  // namespace lexi
