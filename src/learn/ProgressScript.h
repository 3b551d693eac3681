#pragma once
// The progress page ("Progress"): for the list picked on its tabs (the selected difficulty
// first) the lessons passed, the words learned, the words in review and due today, the five
// fastest lessons and a chart of the sets played on each of the last 30 days with the current
// streak. Home or Escape goes back to the main menu. The page lays itself out in one column on
// a tall screen and in two side by side on a wide one.
#include <array>
#include <string>

#include "learn/Progress.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class ProgressScript : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    void OnList(int list);
    void OnButtonHome();

    int list = 0;
    bool zh = false;
    ListProgress shown;

    // Texts of the page for its figures, in the interface language.
    static std::string LessonsText(const ListProgress& p);
    static std::string DueText(bool zh, const ListProgress& p);
    static std::string StreakText(bool zh, int days);
    static std::string BestRowText(bool zh, const LessonTime& t);

private:
    void Show();
    void Layout();
    void SetText(const std::string& path, const std::string& text);

    float busyTime = 0.3f;
    float laidOutW = -1, laidOutH = -1;
};

}  // namespace lexi
