#pragma once
// The main menu ("Menu"): a main page with a start button, then the selection page where the
// player picks the tile theme, the difficulty and the function, with a help dialog over it.
// Play stores the selection and opens the level list or, for a random set, the play scene.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "state/ScenePaths.h"

namespace lexi {

class MenuScript : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    void OnButtonMainStart();
    void OnButtonHelp();
    // The selection page's way back to the title page (Escape leaves the game, as it always did).
    void OnButtonBack();
    void OnButtonPlay();
    void OnSelStyle(int ret);
    void OnSelDiff(int ret);
    void OnSelFun(int ret);

    // Pages.
    static constexpr int kMainPage = 0;
    static constexpr int kSelPage = 1;
    static constexpr int kHelpPage = 40;

    bool LangZhFlag = false;
    int MainPage = kMainPage;
    bool ChangedSettingFlag = false;
    float BusyTime = 0;

    ObjRef MenuMainObject, MenuSelObject, DialogObjectHelp;
    ObjRef MenuObjectStyleMahjong, MenuObjectStylePlant, MenuObjectStyleGm, MenuObjectStyleFruit,
        MenuObjectStyleSel;
    ObjRef MenuObjectDiffEasy, MenuObjectDiffMedium, MenuObjectDiffExam, MenuObjectDiffLife,
        MenuObjectDiffSelLight;
    ObjRef MenuObjectFunRandom, MenuObjectFunLeson, MenuObjectFunSelLight;

private:
    void ReadSetting();
    void WriteSetting();
    void InitMenu();
    void ChangeMenuPage();
    void SetStyleStatus();
    void SetDiffStatus();
    void SetFunStatus();
    void Checkray();
};

}  // namespace lexi
