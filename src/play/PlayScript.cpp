/*
 * Runs one word of a set as a state machine. Start reads the menu's choices and loads the word
 * buffer, then Update counts the timers down and calls RunState, where RunStep picks the state and
 * StepCount is its countdown. Steps 1000 to 1008 set up the board and play the intro, 10000
 * follows a finished board, and 11000 and 12000 lead to the two end dialogs. Each word reloads the
 * scene, so progress through the set lives in the SharedState and not in this object.
 */
#include "play/PlayScript.h"

#include <algorithm>
#include <iterator>

#include "learn/ReviewPlay.h"
#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "play/Records.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"
#include "state/WordList.h"

namespace lexi {

namespace {

// Per difficulty 0 Easy, 1 Medium, 2 Hard, 3 Common (and any other value).
struct DifficultyNames {
    const char* prefixEn;
    const char* prefixZh;
    int hints;
    int reshuffles;
};
constexpr DifficultyNames kDifficulties[] = {
    {"Easy: ", "初級: ", 3, 3},
    {"Medium: ", "中級: ", 2, 1},
    {"Hard: ", "檢定: ", 1, 0},
    {"Common: ", "常用: ", 1, 0},
};

const DifficultyNames& Difficulty(int selDiff) {
    return kDifficulties[DifficultyRow(selDiff, static_cast<int>(std::size(kDifficulties)), 3)];
}

// The camera distance a screen of this shape starts with.
constexpr float kWideRatio = 1.34f;
constexpr float kWideDistance = 62;
constexpr float kNarrowDistance = 110;

constexpr float kButtonLock = 0.5f;

}  // namespace

// Lesson and word indexes count from 0 and are shown from 1: Easy, lesson index 4, word index 0
// reads "Easy: Lesson 5 - 1" in English. The lesson number is widened before the 1 is added, so
// the largest int does not overflow.
std::string MakeLevelName(bool zh, int selDiff, int selFun, int selLevel, int examRunIndex) {
    const DifficultyNames& d = Difficulty(selDiff);
    std::string name = zh ? d.prefixZh : d.prefixEn;
    if (selFun == 1) name += zh ? "隨選 " : "Random ";
    else name += (zh ? "課程 " : "Lesson ") + std::to_string(static_cast<long long>(selLevel) + 1);
    name += " - " + std::to_string(examRunIndex + 1);
    return name;
}

SharedState& PlayScript::State() { return Shared(engine()); }

// Logs a missing object and still returns null, so callers have to check the result.
GameObject* PlayScript::FindObject(const std::string& path) const {
    GameObject* o = engine().Find(path);
    if (!o) LogLine("Play scene object not found: " + path);
    return o;
}

Camera* PlayScript::PlayerCamera() const { return _camPlayer ? _camPlayer->GetComponent<Camera>() : nullptr; }

void PlayScript::Start() {
    Engine& e = engine();
    SharedState& s = State();

    CubeManager = FindObject(kBoardPath);
    // The height is held to at least 1 so that a window without height does not divide by zero.
    RateWH = static_cast<float>(e.screen().width) / static_cast<float>(std::max(1, e.screen().height));

    LangZhFlag = s.StartScript.LangZhFlag;
    s.StartScript.BannerViewCloseFlag = true;

    SelDiff = s.MenuScript.SelDiff;
    SelFun = s.MenuScript.SelFun;
    SelLevel = s.MenuScript.SelLevel[LessonSlot(SelDiff)];

    InitBackGround(SelDiff);
    ChangeMenuSprite();
    InitMenu();
    InitFinalDialog();
    InitOverDialog();
    InitTextWord();
    InitFinalExam();

    LogLine("RateWH " + FormatFloat(RateWH));
    // A 1280 x 720 screen has a ratio of about 1.78 and gets the wide distance; turned upright it
    // has 0.56 and gets the narrow one, which is farther away.
    s.CameraRig.closestDistance1 = RateWH >= kWideRatio ? kWideDistance : kNarrowDistance;

    LevelName = MakeLevelName(LangZhFlag, SelDiff, SelFun, SelLevel, s.MenuScript.ExamRunIndex);

    ReadRecord(SelDiff, SelLevel);
    ReviewBoardStart(*this);

    // Given out for the first word alone. The scene starts again for each later word, and
    // refilling there would hand back hints already spent in this set.
    if (s.MenuScript.ExamRunIndex == 0) {
        s.PlayScript.HintCount = Difficulty(SelDiff).hints;
        s.PlayScript.ReshuffleCount = Difficulty(SelDiff).reshuffles;
    }

    StartRunFlag = false;
    GameOverType = 0;
    SmoothZoomTime = 0;
    CheckTouchTime1 = 3;

    // Step 1000 reads this count to tell whether there is anything to play, so the buffer is
    // loaded before RunStep is set.
    s.MenuScript.BufferExamMax = LoadLevelDataToBuffer(e, strsm);

    RunStep = 1000;
}

void PlayScript::Update(float dt) {
    SharedState& s = State();

    UpdateCheckFinalExamStatus(dt);
    UpdateShowExamExampleString(dt);
    UpdateSmoothZoom(dt);
    CheckPlaySound();

    if (CheckRayTime >= 0) CheckRayTime -= dt;
    if (MouseDownFlag) MoveTime += dt;

    if (KeyBusyTime >= 0) KeyBusyTime -= dt;

    // Setting GameOverType to 1 closes this condition, so a finished board enters step 10000 once
    // although FinalFlag may stay set.
    if (GameOverType == 0 && StartRunFlag && s.MakeCube.FinalFlag) {
        GameOverType = 1;
        RunStep = 10000;
    }

    // Counted down before the state runs, so the state sees whether its time is up in this same
    // update. A negative value means no countdown.
    if (StepCount >= 0) StepCount -= dt;
    RunState(StepCount > 0);
    // A state waiting on its countdown changes the screen when it ends.
    if (StepCount > 0) engine().WakeIn(StepCount);
}

// Runs one state per call; a state that sets RunStep hands over on the next update. The waiting
// argument was worked out before the call, so it does not reflect a StepCount set in here.
void PlayScript::RunState(bool waiting) {
    SharedState& s = State();
    auto& rig = s.CameraRig;
    auto& board = s.MakeCube;
    // Update calls UpdateSmoothZoom before RunState, so a zoom requested here is first seen there
    // on the following update.
    auto smoothZoom = [this](float target, float rot) {
        TargetZoomVal = target;
        TargetRotVal = rot;
        SmoothZoomIdx = 3;
        SmoothZoomTime = 0.5f;
    };

    switch (RunStep) {
    case 1000: {
        StepCount = -0.3f;
        if (s.MenuScript.BufferExamMax <= 0 || !AddNewExam(engine())) {
            // Nothing to play: go back to where the set was chosen instead of an empty board.
            const char* back = SelFun == 1 ? "Menu" : "Level";
            LogLine(std::string("No word to play in ") + WordListResource(SelDiff) + "; back to " + back);
            // Step 0 does nothing, so the failed load is not tried again if another update comes
            // before the scene changes.
            RunStep = 0;
            engine().LoadScene(back);
            break;
        }
        CurrentWord word;
        GetExamLevel(engine(), word);
        ExamExampleString = word.ExamExampleString;
        ExamZhString = word.ExamZhString;
        ExamZhExampleString = word.ExamZhExampleString;
        if (CubeManager) CubeManager->SendMessage("Start0", SelLevel);
        RunStep = 1001;
        break;
    }
    case 1001:
        if (waiting) break;
        if (board.MastStartZoomVal != 0) smoothZoom(static_cast<float>(board.MastStartZoomVal), 0);
        RotXStepVal = 0.1f;
        GameOverType = 0;
        StepCount = 1.5f;
        RunStep = 1002;
        break;
    case 1002:
        rig.RotXVal += RotXStepVal;
        // The step shrinks on each call, from 0.1 to 0 in 34 calls, so the turn slows down and
        // then holds until the countdown ends.
        RotXStepVal = std::max(RotXStepVal - 0.003f, 0.0f);
        if (waiting) break;
        rig.RotXVal = 0;
        GameOverType = 0;
        StepCount = 7.5f;
        RunStep = 1006;
        break;
    case 1006:
        // A ready board cuts the 7.5 second wait short; otherwise the intro goes on when the time
        // runs out.
        if (board.ReadyStartFlag == 2) {
            board.ReadyStartFlag = 3;
            StepCount = -1;
        }
        // Reads StepCount itself, because waiting still holds the value from before the lines
        // above may have ended the countdown.
        if (StepCount > 0) break;
        ShowExamString();
        ShowExamExampleTime = 5;
        ShowExamExampleIdx = 1;
        if (board.MastEndZoomVal != 0) smoothZoom(static_cast<float>(board.MastEndZoomVal), board.MastRotVal);
        rig.RotXVal = 0;
        rig.RotYVal = 0;
        AniRotXVal = 10;
        StepCount = 0.75f;
        RunStep = 1007;
        break;
    case 1007:
        AniRotXVal -= 0.1f;
        // Whichever ends first moves on: the 0.75 second countdown or about 100 calls taking
        // AniRotXVal from 10 to 0.
        if (AniRotXVal > 0 && waiting) break;
        GameOverType = 0;
        CheckTouchTime1 = -1;
        // From here on hints are accepted and a finished board is noticed.
        StartRunFlag = true;
        StepCount = -1;
        RunStep = 1008;
        // The intro's turn ends here: this is the view that drags turn from and return to.
        if (CameraRig* r = Rig()) r->MarkRest();
        break;
    case 1008:
        break;
    case 10000:
        s.MenuScript.ExamRunIndex += 1;
        // With ExamRunMax at 3, the words at index 0 and 1 reload the scene for the next one, and
        // index 2 becomes 3 and ends the set.
        if (s.MenuScript.ExamRunIndex < s.MenuScript.ExamRunMax) {
            RunStep = 0;
            engine().LoadScene("MainGame");
        } else {
            // Set before SetFinalExamValue is called, so that its false result can override it
            // with step 12000 and go to the over dialog instead.
            RunStep = 19999;
            GameOverType = 1;
            s.StartScript.InterstitialReloadFlag = true;
            if (!SetFinalExamValue(true)) {
                RunStep = 12000;
                NoteTestNotShown(*this);
            }
        }
        StartRunFlag = false;
        break;
    case 19999:
        break;
    case 11000:
        CreateExpFinal(0);
        // A record is written for lessons only, not for random play or a review set.
        if (SelFun == 0 && !InReviewSet(engine())) WriteRecord(SelDiff, SelLevel, CurrentRunTime);
        StepCount = 1;
        RunStep = 11001;
        break;
    case 11001:
        if (waiting) break;
        GameOverType = 2;
        ShowFinalDialog();
        StepCount = 1;
        RunStep = 11002;
        break;
    case 12000:
        StepCount = 1;
        RunStep = 12001;
        break;
    case 12001:
        if (waiting) break;
        GameOverType = 2;
        ShowOverDialog();
        StepCount = -1;
        RunStep = 12002;
        break;
    default:  // 0, 11002, 12002: the player leaves through a dialog or Escape
        break;
    }
}

void PlayScript::OnGUI() {
    // Follows the clock until play begins and so stops at the starting moment. The GameOverType
    // test keeps it there after the board ends, when StartRunFlag is false again.
    if (!StartRunFlag && GameOverType == 0) StartRunTime = engine().Time();
    CheckKeyboard();
    Checkray();
    CheckMouse();
    CheckTouch();
    ShowUI();
}

void PlayScript::OnButtonNext() {
    // The lock is shared by the buttons and lasts half a second, counted down in Update, so a
    // double press cannot act twice.
    if (KeyBusyTime > 0) return;
    KeyBusyTime = kButtonLock;
    if (InReviewSet(engine())) {
        NextReviewSet(*this);
        return;
    }
    SharedState& s = State();
    if (SelFun == 0) {
        long long next = SelLevel + 1LL;  // wide: any lesson index a script sets
        // Past the last lesson it wraps to the first: with 20 lessons, index 19 gives 20, which
        // becomes 0.
        if (next >= s.MenuScript.MaxLevel[PlayedList(SelDiff)]) next = 0;
        s.MenuScript.SelLevel[LessonSlot(SelDiff)] = static_cast<int>(next);
    }
    // Index 0 also makes Start refill the hints and reshuffles.
    s.MenuScript.ExamRunIndex = 0;
    s.MenuScript.RestartMode = 2;
    s.StartScript.InterstitialShowFlag = true;
    LogLine("Play Next");
    engine().LoadScene("MainGame");
}

void PlayScript::OnButtonAgain() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = kButtonLock;
    SharedState& s = State();
    s.MenuScript.ExamRunIndex = 0;
    // Asked before AgainReviewSet is called, so the answer describes the set just played.
    s.StartScript.InterstitialShowFlag = !InReviewSet(engine());
    AgainReviewSet(engine());
    s.MenuScript.RestartMode = 1;
    LogLine("Play Again");
    engine().LoadScene("MainGame");
}

void PlayScript::OnButtonExit() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = kButtonLock;
    State().StartScript.InterstitialShowFlag = true;
    engine().LoadScene(SceneToLeaveTo(engine(), SelFun));
}

void PlayScript::OnButtonPause() {
    if (engine().Suspended() || RunStep >= 10000) return;  // the end dialogs hold their own exits
    GameObject* panel = FindObject(kPausePanel);
    auto* ui = engine().Service<UiSystem>();
    // Both are checked before anything changes, so the game is never suspended without a dialog to
    // resume it from.
    if (!panel || !ui) return;
    panel->SetActive(true);
    // Escape keeps its meaning behind the dialog: it leaves the board.
    ui->SetModal(panel, [this] { OnButtonLeave(); });
    engine().SetSuspended(true);
}

// Each part is undone on its own, so the suspension is lifted even when the panel or the UI
// service is missing.
void PlayScript::OnButtonResume() {
    if (GameObject* panel = FindObject(kPausePanel)) panel->SetActive(false);
    if (auto* ui = engine().Service<UiSystem>()) ui->ClearModal();
    engine().SetSuspended(false);
}

void PlayScript::OnButtonLeave() {
    // Resumes first, so that the next scene does not begin suspended with this dialog still modal.
    OnButtonResume();
    engine().LoadScene(SceneToLeaveTo(engine(), SelFun));
}

// Climbs from the camera to its pivot and on to the rig above it, giving null if a link is absent.
CameraRig* PlayScript::Rig() const {
    GameObject* pivot = _camPlayer ? _camPlayer->Parent() : nullptr;
    GameObject* rig = pivot ? pivot->Parent() : nullptr;
    return rig ? rig->GetComponent<CameraRig>() : nullptr;
}

void PlayScript::OnButtonViewReset() {
    if (CameraRig* r = Rig()) r->ReturnToRest();
}

void PlayScript::OnButtonHint() {
    // A refused press returns before the lock is set, so it does not hold up the other buttons.
    if (KeyBusyTime > 0 || GameOverType != 0 || !StartRunFlag) return;
    KeyBusyTime = kButtonLock;
    if (CubeManager) CubeManager->SendMessage("SetHint", 0);
}

void PlayScript::OnButtonReshuffle() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = kButtonLock;
}

void PlayScript::OnButtonSound(bool on) { (void)on; }

}  // namespace lexi
