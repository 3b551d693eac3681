#pragma once
// The level list ("Level"): the lessons of the chosen difficulty as a scrolling list of buttons.
// Lessons up to the one after the furthest pass are open, that one has an orange caption, later
// ones are grey and cannot be tapped; an open lesson shows a star per recorded pass, up to five.
// A tapped lesson opens the play scene; a random button plays any lesson; home returns to "Menu".
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "state/ScenePaths.h"

namespace lexi {

class Scrollbar;

class LevelScript : public Component {
public:
    // Lessons that can carry records; the scene holds this many buttons.
    static constexpr int kRecordSlots = 340;
    static constexpr int kStarCount = 5;
    // Build steps.
    static constexpr int kStepBuild = 1002;
    static constexpr int kStepScroll = 1090;
    static constexpr int kStepReady = 1091;

    void Start() override;
    void Update(float dt) override;

    void OnButtonHome();
    void OnButtonReshuffle();
    void ClickListButton(const std::string& str);

    // The lesson number (from 1) a button name carries after its first six characters, or 0
    // when the name carries none: not 7 to 9 characters, a non-digit there, or outside 1..maxLevel.
    static int LessonNumberFromName(const std::string& name, int maxLevel);

    bool LangZhFlag = false;
    int SelDiff = 0;
    int MaxLevel = 0;
    int SelLevel = 0;
    std::vector<int> RecordCount = std::vector<int>(kRecordSlots, 0);
    int RunStep = 0;
    float BusyTime = 0;
    ObjRef MyScrollbar;

    Scrollbar* scrollbar() const;

private:
    void ReadSetting(int red);
    void WriteSetting(int red);
    void ReadRecord(int red);
    void InitMenuPanel();
    bool InitButtonList(int rep);
    void SetScrollBarPos();
};

}  // namespace lexi
