/*
 * Carries a review from the deck into the game's shared menu state and back out of it.
 * ArmReviewSet draws the due words and writes them there as a set to replay, BeginBoard turns the
 * armed review into the active one at the set's first board, and EndReview restores the run length
 * that was borrowed.
 */
#include "learn/Learning.h"

#include <algorithm>

#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/Difficulty.h"
#include "state/SharedState.h"
#include "state/WordList.h"

namespace lexi {

Learning::Learning(const std::string& storePath) : tables(std::make_unique<LearnStore>(storePath)) {}

Learning* LearningOf(Engine& engine) { return engine.Service<Learning>(); }

int Today(Engine& engine) {
    if (Calendar* c = engine.Service<Calendar>()) return c->Today();
    return Calendar().Today();
}

int Learning::ListSize(Engine& engine, int list) {
    const int at = PlayedList(list);
    if (listSizes[at] < 0) {
        // Counted as the game loads a list (a piece with eight quotes is a record), without the
        // log lines of its damaged pieces, which the game's own loading already writes.
        int records = 0;
        if (auto text = engine.resources().LoadText(WordListResource(at)))
            for (const std::string& piece : CutWordListPieces(text->text))
                records += std::count(piece.begin(), piece.end(), '"') == 8;
        // The size is capped at kBufferExamSize and cached; a list whose text does not load is
        // cached as 0.
        listSizes[at] = std::min(records, kBufferExamSize);
    }
    return listSizes[at];
}

bool Learning::ArmReviewSet(Engine& engine, int listFilter, const std::string& origin) {
    const int today = Today(engine);
    std::vector<DeckWord> due;
    int list = listFilter;
    // A word the list no longer holds cannot be played; it leaves the deck and the draw goes on.
    for (bool clean = false; !clean;) {
        if (listFilter < 0) {
            // Asked again on each pass, because dropping a word can make another list's word the
            // oldest.
            auto oldest = tables->Due(today, -1, 1);
            if (oldest.empty()) return false;
            list = oldest.front().list;
        }
        due = tables->Due(today, list, kReviewSetWords);
        clean = true;
        for (const DeckWord& w : due) {
            if (PlayedList(w.list) == w.list && w.record >= 0 && w.record < ListSize(engine, w.list)) continue;
            tables->Forget(w.list, w.record);
            clean = false;
        }
    }
    if (due.empty()) return false;

    auto& m = Shared(engine).MenuScript;
    // Arming again during a review must not save the review's own run length as the one to
    // restore.
    if (!InReview()) review.savedRunMax = m.ExamRunMax;
    review.armed = true;
    review.active = false;
    review.origin = origin;
    review.listFilter = listFilter;
    review.list = list;
    review.words = static_cast<int>(due.size());
    m.SelDiff = list;
    // All three slots are filled, the last word repeating: records 7 and 12 give 7, 12, 12, with
    // ExamRunMax at 2.
    for (int k = 0; k < kReviewSetWords; ++k)
        m.ExamSelIndex[k] = due[std::min(k, review.words - 1)].record;
    m.ExamRunIndex = 0;
    m.RestartMode = 1;
    m.ExamRunMax = review.words;
    return true;
}

void Learning::BeginBoard(Engine& engine) {
    // Later boards of a set leave the session alone; only board 0 can start or end a review.
    if (Shared(engine).MenuScript.ExamRunIndex != 0) return;
    if (review.armed) {
        review.armed = false;
        review.active = true;
    } else {
        EndReview(engine);
    }
}

void Learning::EndReview(Engine& engine) {
    // Outside a review savedRunMax holds just its default, which must not overwrite the game's
    // value.
    if (!InReview()) return;
    Shared(engine).MenuScript.ExamRunMax = review.savedRunMax;
    review = ReviewSession{};
}

}  // namespace lexi
