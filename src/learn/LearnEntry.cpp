/*
 * Decides whether a review can be started from this scene, and leaves for the scene a button
 * opens. Start settles the list and the caption colour, then Refresh counts the due words and
 * dresses both buttons from that count. OnReview has Learning choose the words before it loads the
 * play scene. busyTime and leaving make both handlers ignore taps that come too early or after a
 * scene change was asked for.
 */
#include "learn/LearnEntry.h"

#include "learn/Learning.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "state/Difficulty.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

constexpr float kDimmed = 0.45f;

// Centres every rectangle of a button (its face and the part that takes the taps) at x.
void Shift(const ObjRef& obj, float x) {
    if (!obj) return;
    for (auto& c : obj->Components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) {
            // Half the width is kept, so only the position changes: offsets 100 to 300 moved to x
            // = 50 become -50 to 150.
            const float half = (w->OffsetMax().x - w->OffsetMin().x) * 0.5f;
            w->SetOffsets({x - half, w->OffsetMin().y}, {x + half, w->OffsetMax().y});
        }
}

}  // namespace

std::string LearnEntry::Caption(bool zh, bool levelList, int due) {
    const std::string n = std::to_string(due);
    if (!levelList) return zh ? "複習 (" + n + ")" : "Review (" + n + ")";
    if (due == 0) return zh ? "今天沒有要複習的單字" : "Nothing to review today";
    if (zh) return "複習 " + n + " 個到期的單字";
    return "Review " + n + (due == 1 ? " due word" : " due words");
}

void LearnEntry::Start() {
    Engine& e = engine();
    if (Learning* l = LearningOf(e)) l->EndReview(e);
    // -1 is left alone, since it stands for every list in the due count and in the choice of a
    // review.
    if (list >= 0) list = PlayedList(list);
    // As the scene's own buttons: the level list's are dead for its first half second, the menu's never.
    busyTime = list >= 0 ? 0.5f : 0;
    // Must be read before Refresh, which may put noneDueCaption on the label; read later, the
    // built colour would be lost.
    if (Text* t = ReviewLabel()) readyCaption = t->GetColor();
    Refresh();
}

void LearnEntry::Update(float dt) {
    if (busyTime >= 0) busyTime -= dt;
}

void LearnEntry::Refresh() {
    Engine& e = engine();
    Learning* l = LearningOf(e);
    due = l ? l->Store().DueCount(Today(e), list) : 0;
    const bool levelList = list >= 0;
    if (reviewButton) {
        reviewButton->SetActive(levelList || due > 0);
        if (Text* t = ReviewLabel()) {
            t->SetText(Caption(zh, levelList, due));
            t->SetColor(due > 0 ? readyCaption : noneDueCaption);
        }
        if (auto* b = reviewButton->GetComponent<Button>()) b->SetInteractable(due > 0);
        if (auto* face = reviewButton->GetComponent<Image>()) {
            Color c = face->GetColor();
            c.a = due > 0 ? 1.0f : kDimmed;
            face->SetColor(c);
        }
    }
    const bool beside = reviewButton && reviewButton->ActiveSelf();
    if (progressButton) Shift(progressButton, beside ? progressBesideX : progressAloneX);
}

Text* LearnEntry::ReviewLabel() const {
    if (!reviewButton) return nullptr;
    GameObject* label = reviewButton->FindChild("Label");
    return label ? label->GetComponent<Text>() : nullptr;
}

void LearnEntry::OnReview() {
    if (busyTime > 0 || leaving) return;
    Engine& e = engine();
    Learning* l = LearningOf(e);
    if (!l || !l->ArmReviewSet(e, list, origin)) {
        // Arming can fail after it has dropped words from the deck, so the count on the button is
        // taken anew.
        Refresh();
        return;
    }
    leaving = true;
    // Into a set, as a lesson button goes: the banner gives way and an interstitial may show.
    auto& start = Shared(e).StartScript;
    start.BannerViewCloseFlag = true;
    start.InterstitialShowFlag = true;
    e.LoadScene("MainGame");
}

void LearnEntry::OnProgress() {
    if (busyTime > 0 || leaving) return;
    leaving = true;
    engine().LoadScene("Progress");
}

}  // namespace lexi
