#pragma once
// The doors to the learning features on the main menu and the level lists: the Review button,
// captioned with how many words are due (on the main menu shown only when a word is due, on a
// level list always, dimmed when that list has none due), and on the main menu the button of
// the progress page. Its scene opening ends a review that led back to it.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace lexi {

class LearnEntry : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    void OnReview();
    void OnProgress();

    // Scene content, set by the scene builder.
    ObjRef reviewButton;       // its child "Label" carries the caption
    ObjRef progressButton;     // main menu only
    int list = -1;             // the level list's difficulty; -1 on the main menu (every list)
    std::string origin;        // the scene this entry is in
    bool zh = false;
    float progressAloneX = 0;  // where the progress button sits while Review is hidden
    float progressBesideX = 0;  // ... and beside a shown Review
    // The caption's colour while nothing is due: the plate is dimmed, so the caption it was
    // built with (light on the bright plate) would vanish into it.
    Color noneDueCaption{0, 0, 0, 1};

    // The caption for a number of due words.
    static std::string Caption(bool zh, bool levelList, int due);

private:
    void Refresh();
    Text* ReviewLabel() const;

    int due = 0;
    Color readyCaption{1, 1, 1, 1};  // as built
    float busyTime = 0;
    bool leaving = false;
};

}  // namespace lexi
