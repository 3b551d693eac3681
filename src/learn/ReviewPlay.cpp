/*
 * Turns what happens on the play board into learning records and steers a review from one set to
 * the next. A judged test, or one that could not be shown, becomes a SetOutcome that goes to the
 * learning store with today's date. Next arms another review set or ends the review, and
 * ReviewDone then counts down and loads the scene the review came from. Everything is reached
 * through LearningOf(engine); where that gives null, nothing is recorded and the set counts as an
 * ordinary one.
 */
#include "learn/ReviewPlay.h"

#include <algorithm>
#include <vector>

#include "learn/Learning.h"
#include "learn/ListNames.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "play/PlayScript.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Long enough to read two short lines.
constexpr float kDoneSeconds = 1.6f;

// A running review wins over SelFun, so its sets are not filed as lessons or random sets. Only a
// lesson carries its level; the other kinds get -1.
SetOutcome OutcomeOf(const PlayScript& play, Engine& engine) {
    SetOutcome o;
    o.list = PlayedList(play.SelDiff);
    o.kind = InReviewSet(engine) ? SetKind::Review : play.SelFun == 1 ? SetKind::Random : SetKind::Lesson;
    o.lesson = o.kind == SetKind::Lesson ? play.SelLevel : -1;
    o.seconds = play.CurrentRunTime;
    return o;
}

void Record(Engine& engine, const SetOutcome& o) {
    Learning* l = LearningOf(engine);
    if (!l) return;
    l->Store().RecordSet(o, Today(engine));
}

}  // namespace

bool InReviewSet(Engine& engine) {
    Learning* l = LearningOf(engine);
    return l && l->Session().active;
}

int QuestionsInSet(Engine& engine) {
    Learning* l = LearningOf(engine);
    // The clamp keeps a review test between one question and QuestionAmount, so a session with 0
    // words still asks 1.
    return l && l->Session().active ? std::clamp(l->Session().words, 1, QuestionAmount) : QuestionAmount;
}

void ReviewBoardStart(PlayScript& play) {
    Engine& e = play.engine();
    Learning* l = LearningOf(e);
    if (!l) return;
    // BeginBoard can end the review, so the session is looked at only after it.
    l->BeginBoard(e);
    if (!l->Session().active) return;
    const bool zh = play.LangZhFlag;
    play.LevelName = std::string(ListNameOf(play.SelDiff).In(zh)) + ": " + (zh ? "複習" : "Review") + " - " +
                     std::to_string(Shared(e).MenuScript.ExamRunIndex + 1);
    play.RecordTime = 0;
    play.RecordTimeFormatted.clear();
}

void NoteTestJudged(PlayScript& play) {
    Engine& e = play.engine();
    const auto& m = Shared(e).MenuScript;
    SetOutcome o = OutcomeOf(play, e);
    o.passed = true;
    for (int i = 0; i < play.QuestionCount; ++i) {
        // Results are stored by question, words by slot. With the order 2, 0, 1 the first result
        // belongs to the word in slot 2.
        const int k = std::clamp(play.FinalExamOrder[i], 0, QuestionAmount - 1);
        o.answers.push_back({m.ExamSelIndex[k], play.FinalExamAnswerResult[i]});
        o.passed = o.passed && play.FinalExamAnswerResult[i];
    }
    Record(e, o);
}

void NoteTestNotShown(PlayScript& play) {
    Engine& e = play.engine();
    const auto& m = Shared(e).MenuScript;
    SetOutcome o = OutcomeOf(play, e);
    for (int k = 0; k < QuestionsInSet(e); ++k) o.answers.push_back({m.ExamSelIndex[k], false});
    Record(e, o);
}

void NextReviewSet(PlayScript& play) {
    Engine& e = play.engine();
    Learning* l = LearningOf(e);
    if (!l) return;
    // A copy, because ArmReviewSet works on the same Learning object and the origin is still
    // needed when it arms nothing.
    const ReviewSession s = l->Session();
    if (l->ArmReviewSet(e, s.listFilter, s.origin)) {
        LogLine("Play Next");
        e.LoadScene("MainGame");
        return;
    }
    if (GameObject* done = e.Find(kReviewDonePanel)) {
        done->SetActive(true);
    } else {
        e.LoadScene(s.origin);
    }
}

void AgainReviewSet(Engine& engine) {
    if (Learning* l = LearningOf(engine)) l->RearmReviewSet();
}

std::string SceneToLeaveTo(Engine& engine, int selFun) {
    Learning* l = LearningOf(engine);
    if (l && l->InReview() && !l->Session().origin.empty()) return l->Session().origin;
    return selFun == 1 ? "Menu" : "Level";
}

void ReviewDone::Start() { left = kDoneSeconds; }

void ReviewDone::Update(float dt) {
    left -= dt;
    if (left <= 0) Leave();
    else engine().WakeIn(left);  // the scene it leaves to shows then
}

void ReviewDone::Leave() {
    // The countdown and a tap can both arrive here; the scene is loaded once.
    if (gone) return;
    gone = true;
    engine().LoadScene(SceneToLeaveTo(engine(), 0));
}

}  // namespace lexi
