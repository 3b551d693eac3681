#pragma once
// Where the play controller hands over to the learning features: a board's start, the test's
// judgement (or a test that could not be shown), Next and Again in a review set, and the way
// out of the play scene. Each call is one line in the controller; the rules live here.
#include <string>

#include "platform/Component.h"

namespace lexi {

class Engine;
class PlayScript;

// A board starts: a set that begins unarmed ends any review; a review board gets its title
// ("Easy: Review - 2") and shows no best time, since it is no lesson.
void ReviewBoardStart(PlayScript& play);
bool InReviewSet(Engine& engine);
// Questions in the set's test: the review set's words, else the game's three.
int QuestionsInSet(Engine& engine);

// The test was judged: every word answered wrong enters the review deck, every word of a review
// answered right moves on; the set's history row is written with them.
void NoteTestJudged(PlayScript& play);
// The test could not be built: the set failed without asking, so all its words enter the deck.
void NoteTestNotShown(PlayScript& play);

// Next in a review set: the next due words, or the "all reviewed" message and back to where
// the review began. No interstitial between review sets.
void NextReviewSet(PlayScript& play);
// Again in a review set plays its words once more.
void AgainReviewSet(Engine& engine);
// The scene that Exit, the pause dialog's leave and Escape open.
std::string SceneToLeaveTo(Engine& engine, int selFun);

// The "all reviewed" message of the play scene: shown by NextReviewSet when nothing is due,
// it leaves for the review's origin after a moment, or at once on a tap.
class ReviewDone : public Component {
public:
    void Start() override;
    void Update(float dt) override;
    void Leave();

private:
    float left = 0;
    bool gone = false;
};

}  // namespace lexi
