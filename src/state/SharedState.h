#pragma once
// The values that outlive scene changes. They keep the names of the components that own them
// (MenuScript's SelDiff, MakeCube's FinalFlag, ...) but live in one object per running game,
// so every test starts from fresh values.
#include <string>
#include <vector>

#include "platform/Fields.h"
#include "state/Difficulty.h"

namespace lexi {

class Engine;

constexpr int kBufferExamSize = 1200;  // most records a word list may hold

struct MenuScriptStatics {
    int SelStyle = 0;
    int SelDiff = 0;
    int SelFun = 0;
    std::vector<int> SelLevel = std::vector<int>(kLessonSlotCount, 0);
    std::vector<int> MaxLevel = {334, 334, 334, 167};
    int RestartMode = 0;
    int ExamRunIndex = 0;
    int ExamRunMax = 3;
    std::vector<int> ExamSelIndex = std::vector<int>(5, 0);
    std::vector<std::string> ExamString = std::vector<std::string>(5);
    std::vector<std::string> ExamZhString = std::vector<std::string>(5);
    std::vector<std::string> ExamExampleString = std::vector<std::string>(5);
    std::vector<std::string> ExamZhExampleString = std::vector<std::string>(5);
    int BufferExamMax = 0;
    std::vector<std::string> BufferExamString = std::vector<std::string>(kBufferExamSize);
    std::vector<std::string> BufferExamZhString = std::vector<std::string>(kBufferExamSize);
    std::vector<std::string> BufferExamExampleString = std::vector<std::string>(kBufferExamSize);
    std::vector<std::string> BufferExamZhExampleString = std::vector<std::string>(kBufferExamSize);
    // Declared by the menu; nothing depends on them.
    int RunStep = 0;
    int SelPage = 0;
    int SelThemes = 0;
    bool InternetExistFlag = false;
    bool SelSoundFlag = false;
    int SelPageMax = 0;

    FieldTable Fields();
};

struct PlayScriptStatics {
    int HintCount = 0;
    int ReshuffleCount = 0;
    std::string ExamString;
    int PlayAudioIndex = 0;

    FieldTable Fields();
};

struct StartScriptStatics {
    bool LangZhFlag = false;
    bool InterstitialShowFlag = false;
    bool InterstitialReloadFlag = false;
    bool BannerViewReloadFlag = false;
    bool BannerViewCloseFlag = false;
    std::string AD_BANNER_ID;
    std::string AD_INTER_ID;

    FieldTable Fields();
};

struct MakeCubeStatics {
    int ReadyStartFlag = 0;
    bool FinalFlag = false;
    int SeledCount = 0;
    int CardDefAmount = 0;
    int CardAmount = 0;
    std::vector<int> CardEveryAmount = std::vector<int>(24, 0);
    int enPairAmounmt = 0;
    float RepTime = 0;
    float BusyTime = 0;
    int MastStartZoomVal = 0;
    int MastEndZoomVal = 0;
    float MastRotVal = 0;

    FieldTable Fields();
};

struct LevelScriptStatics {
    int RecordRunLevelMax = 0;

    FieldTable Fields();
};

// Inputs of the orbit camera rig.
struct CameraRigStatics {
    float RotXVal = 0;
    float RotYVal = 0;
    float closestDistance1 = 0;

    FieldTable Fields();
};

struct UI_ScriptStatics {
    std::string UiTextLevelStr;
    std::string UiTextTilesStr;
    std::string UiTextTimeStr;
    std::string UiTextBestStr;
    float ProgressBarVal = 0;

    FieldTable Fields();
};

struct SharedState {
    MenuScriptStatics MenuScript;
    PlayScriptStatics PlayScript;
    StartScriptStatics StartScript;
    MakeCubeStatics MakeCube;
    LevelScriptStatics LevelScript;
    CameraRigStatics CameraRig;
    UI_ScriptStatics UI_Script;

    // Owner name -> its field table, in a fixed order.
    std::vector<std::pair<std::string, FieldTable>> Owners();
};

// The running game's shared state (installed by the game at start-up).
SharedState& Shared(Engine& engine);

}  // namespace lexi
