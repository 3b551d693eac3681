#pragma once
// The play scene's controller. It drives everything around one board: the word choice and the
// board's start, the camera intro, the play clock, the reload for the next word of the set, the
// final test and the end dialogs. It talks to the board only by messages to "Scripts" and
// through the board's statics, and to the camera only through the rig's three inputs.
//
// The component is split by concern: PlayScript.cpp (start-up, frame steps, state machine,
// buttons), PlayScript_input.cpp (keys, taps, drag, pinch, smooth zoom), PlayScript_hud.cpp
// (texts, dialogs, background, sounds, final effect), PlayScript_exam.cpp (the typed test) and
// PlayScript_records.cpp (the lesson's record).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace lexi {

class Camera;
class CameraRig;
struct SharedState;

constexpr int QuestionAmount = 3;

class PlayScript : public Component {
public:
    void Start() override;
    void Update(float dt) override;
    void OnGUI() override;

    // ---- Buttons; all share the lock KeyBusyTime.
    void OnButtonNext();
    void OnButtonAgain();
    void OnButtonExit();
    void OnButtonHint();
    void OnButtonReshuffle();
    void OnButtonSound(bool on);
    void OnbuttonCheckFinalExam();
    // The pause dialog: the game stands still behind it, as behind a full-screen ad.
    void OnButtonPause();
    void OnButtonResume();
    void OnButtonLeave();
    // Eases the view back to where it rested when play began (also a double tap on empty space).
    void OnButtonViewReset();

    // ---- Input and camera (every interface pass, and the smooth zoom every frame).
    void CheckKeyboard();
    void Checkray();
    bool CheckRayed();
    void CheckMouse();
    void CheckTouch();
    void UpdateSmoothZoom(float dtime);

    // ---- Display, dialogs and sounds.
    void InitMenu();
    void InitBackGround(int red);
    void ChangeMenuSprite();
    void InitFinalDialog();
    void InitOverDialog();
    void ShowFinalDialog();
    void ShowOverDialog();
    // After a test, moves the test's card and the end dialog apart so the marks stay in view.
    void MakeRoomForDialog(GameObject* dialog);
    void InitTextWord();
    void ShowExamString();
    void UpdateShowExamExampleString(float dtime);
    void ShowUI();
    void CheckPlaySound();
    void CreateExpFinal(int rec);

    // ---- Final test.
    void InitFinalExam();
    bool SetFinalExamValue(bool flag);
    void CheckAnswerResult();
    void UpdateCheckFinalExamStatus(float dtime);

    // ---- Records of the lesson.
    void ReadRecord(int ret, int rel);
    void WriteRecord(int red, int rel, float val);

    // ---- Scene data, set by the scene builder.
    ObjRef _camPlayer;  // the object carrying the camera taps are cast through
    double lastEmptyTap = -1;  // engine time of the last tap that met no tile
    std::shared_ptr<AudioClip> AudioStart;
    std::shared_ptr<AudioClip> AudioHint;

    // ---- Controller state.
    ObjRef CubeManager;
    bool LangZhFlag = false;
    int SelDiff = 0;
    int SelFun = 0;
    int SelLevel = 0;
    float RateWH = 0;
    std::string LevelName;
    int RunStep = 0;
    float StepCount = 0;
    float KeyBusyTime = 0.5f;  // buttons are dead for the first half second of a scene
    int GameOverType = 0;
    bool StartRunFlag = false;
    double StartRunTime = 0;  // engine time, kept as wide as the engine's clock
    float CurrentRunTime = 0;
    float RotXStepVal = 0;
    float AniRotXVal = 0;

    // The current word's texts (the word itself is PlayScript's static ExamString).
    std::string ExamExampleString;
    std::string ExamZhString;
    std::string ExamZhExampleString;
    std::vector<std::string> strsm;  // pieces of the loaded list

    // ---- Input state.
    float _fDistance = 2000;
    float CheckRayTime = 0;
    float CheckTouchTime = 0;
    float CheckTouchTime1 = 3;
    bool MouseDownFlag = false;
    float MoveTime = 0;
    bool MoveingFlag = false;
    float MoveEnableVal = 0.5f;
    float MouseMoveScale = 0.8f;
    bool ScrZoom = false;
    float ScrTouchDistanceo = 0;
    Vec3 initialTouch0Position;
    Vec3 initialTouch1Position;
    int SmoothZoomIdx = 0;
    float SmoothZoomTime = 0;
    float TargetZoomVal = 0;
    float TargetRotVal = 0;

    // ---- Display state.
    ObjRef LevelObjText, TilesObjText, TimeObjText, BestObjText, HintObjText;
    ObjRef FinalDialogObject, OverDialogObject;
    ObjRef TextWord, TextExample;
    std::string FinalTimeFormatted;
    float ShowExamExampleTime = 0;
    int ShowExamExampleIdx = 0;
    ObjRef SeledExpFinal;

    // ---- Final test state; entries 0 to QuestionAmount - 1 are used.
    ObjRef FinalExamObjects;
    ObjRef FinalSubmitButtonObjects;
    std::array<ObjRef, 5> FinalExamText;
    std::array<ObjRef, 5> FinalChinText;
    std::array<ObjRef, 5> FinalFieldText;
    std::array<ObjRef, 5> FinalExamAnswerObj;
    std::array<ObjRef, 5> FinalRightWordText;  // the right word beside a wrong mark
    std::array<int, 5> FinalExamOrder{0, 1, 2, 3, 4};
    std::array<bool, 5> FinalExamAnswerResult{};
    int FinalExamStatus = 0;
    float FinalExamTime = 0;
    int QuestionCount = QuestionAmount;  // a review set of fewer words asks fewer

    // ---- Record of the lesson.
    float RecordTime = 0;
    std::string RecordTimeFormatted;

    // The ray of a tap at a screen pixel, cast from the play camera as far as taps reach: what
    // the game's taps, the driver's pick and its tile positions all go by. False: no hit.
    bool CastTap(Vec2 pixel, RaycastHit& hit) const;
    bool HasPlayerCamera() const { return PlayerCamera() != nullptr; }
    // The screen pixel at which a world point shows through the play camera; false when there
    // is no camera or the point is behind it.
    bool ScreenPointOf(const Vec3& world, Vec2& pixel) const;

private:
    SharedState& State();
    // The object at path, or null with one log line naming the path.
    GameObject* FindObject(const std::string& path) const;
    void RunState(bool waiting);
    void SetRecordDisplay(float time);
    Camera* PlayerCamera() const;
    CameraRig* Rig() const;
};

// Pieces of text cut at every occurrence of word, compared without regard to ASCII case and
// taken literally (a word is never a pattern). An empty word cuts nothing.
std::vector<std::string> SplitAtWord(const std::string& text, const std::string& word);
// The test's judgement: the answer without its space characters, in lower case, equals the word
// in lower case.
bool AnswerMatches(const std::string& answer, const std::string& word);
// The level title: difficulty prefix, function part and word number.
std::string MakeLevelName(bool zh, int selDiff, int selFun, int selLevel, int examRunIndex);

}  // namespace lexi
