// The heads-up display, the word and example lines, the end dialogs, the background picture,
// the Chinese button pictures, the pending sound and the final effect.
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "play/PlayScript.h"
#include "play/Records.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Buttons that get Chinese pictures: "Final/" + sprite, pressed "Final/" + sprite + "1".
struct ZhButton {
    const char* path;
    const char* sprite;
};
constexpr ZhButton kZhButtons[] = {
    {kFinalNext, "done_next_zh"}, {kFinalAgain, "done_again_zh"}, {kFinalExit, "done_home_zh"},
    {kOverAgain, "done_again_zh"}, {kOverExit, "done_home_zh"},    {kExamSubmit, "done_submit_zh"},
};

// Sound codes of PlayScript's PlayAudioIndex.
constexpr int kSoundStart = 1;
constexpr int kSoundHint = 10;
constexpr float kSoundVolume = 0.7f;

constexpr float kExampleCycle = 5;
constexpr float kBestShownFrom = 5;  // best times below this are stored but not shown

void SetText(const ObjRef& obj, const std::string& value) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<Text>()) t->SetText(value);
}

}  // namespace

// Caches the labels that ShowUI writes on each call and blanks them, so no text from the scene
// itself shows before the first update.
void PlayScript::InitMenu() {
    LevelObjText = FindObject(kHudLevelText);
    TilesObjText = FindObject(kHudTilesText);
    TimeObjText = FindObject(kHudTimeText);
    BestObjText = FindObject(kHudBestText);
    HintObjText = FindObject(kHintCountText);
    for (auto* t : {&LevelObjText, &TilesObjText, &TimeObjText, &BestObjText, &HintObjText}) SetText(*t, "");
}

void PlayScript::InitBackGround(int red) {
    // Easy, and any difficulty without a picture, keeps the scene's own.
    const int row = DifficultyRow(red, kDifficultyCount, 0);
    if (row == 0) return;
    // Picture names count from 1 while rows count from 0, so row 1 loads "Main/mainmenu2".
    auto sprite = engine().resources().Load<Sprite>("Main/mainmenu" + std::to_string(row + 1));
    GameObject* bg = FindObject(kBackdropPath);
    if (!bg) return;
    if (auto* r = bg->GetComponent<SpriteRenderer>()) r->SetSprite(sprite);
}

// LangZhFlag must be set before this runs, since otherwise the buttons keep the scene's pictures.
// A button that is not found is skipped and the rest are still changed.
void PlayScript::ChangeMenuSprite() {
    if (!LangZhFlag) return;
    Resources& res = engine().resources();
    for (const ZhButton& b : kZhButtons) {
        GameObject* obj = FindObject(b.path);
        Button* button = obj ? obj->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->SetNormalSprite(res.Load<Sprite>(std::string("Final/") + b.sprite));
        button->SetPressedSprite(res.Load<Sprite>(std::string("Final/") + b.sprite + "1"));
    }
}

void PlayScript::InitFinalDialog() {
    FinalDialogObject = FindObject(kFinalPanel);
    if (FinalDialogObject) FinalDialogObject->SetActive(false);
}

void PlayScript::InitOverDialog() {
    OverDialogObject = FindObject(kOverPanel);
    if (OverDialogObject) OverDialogObject->SetActive(false);
}

void PlayScript::ShowFinalDialog() {
    if (!FinalDialogObject) return;
    FinalDialogObject->SetActive(true);
    MakeRoomForDialog(FinalDialogObject.get());
}

void PlayScript::ShowOverDialog() {
    if (!OverDialogObject) return;
    OverDialogObject->SetActive(true);
    MakeRoomForDialog(OverDialogObject.get());
}

// Does nothing unless the test panel is still active, so a dialog without a test stays where the
// scene put it. The panels themselves are not moved, only their direct children.
void PlayScript::MakeRoomForDialog(GameObject* dialog) {
    GameObject* exam = FinalExamObjects.get();
    if (!dialog || !exam || !exam->ActiveSelf()) return;
    auto* area = exam->GetComponent<Widget>();
    if (!area) return;
    // The canvas in reference units: the test's card is 1000 x 1000, the dialog's 900 x 560.
    const Screen& scr = engine().screen();
    // UiScale is used as pixels per reference unit, so dividing turns the screen size into the
    // units of the card sizes below.
    const float k = area->UiScale();
    const float across = static_cast<float>(scr.width) / k, upDown = static_cast<float>(scr.height) / k;
    // Side by side, the dialog narrows to a card of kNarrow units (its buttons still fit).
    constexpr float kNarrow = 760, kGap = 40;
    Vec3 examShift, dialogShift;
    if (across >= 1000 + kNarrow + 2 * kGap) {
        // Side by side needs 1000 + 760 + 80 = 1840 units. The test moves by -400 and covers -900
        // to 100, while the dialog moves by 520 and covers 140 to 900, which leaves the gap of 40.
        examShift = {-(kNarrow + kGap) * 0.5f, 0, 0};
        dialogShift = {(1000 + kGap) * 0.5f, 0, 0};
        for (GameObject* child : dialog->Children())
            if (auto* w = child->GetComponent<Widget>()) {
                // The card may reach 380 units either side of its middle and other wide children
                // 350, 30 less. A card from -450 to 450 becomes -380 to 380. Children no wider
                // than 700 keep their size, and a second call changes nothing more.
                float half = std::min(kNarrow * 0.5f - (child->Name() == "Card" ? 0 : 30), w->OffsetMax().x);
                if (w->OffsetMax().x - w->OffsetMin().x > kNarrow - 60 || child->Name() == "Card") {
                    float mid = (w->OffsetMin().x + w->OffsetMax().x) * 0.5f;
                    w->SetOffsets({mid - half, w->OffsetMin().y}, {mid + half, w->OffsetMax().y});
                }
            }
    } else if (upDown >= 1000 + 560 + 40) {
        // Y grows downward here, so the test goes above the dialog. Shifts of -300 and 520 put
        // them at -800 to 200 and 240 to 800, again 40 apart.
        examShift = {0, -(560 + 40) * 0.5f, 0};
        dialogShift = {0, (1000 + 40) * 0.5f, 0};
    } else {
        // No room for both: the dialog keeps to the bottom edge, over the least of the marks.
        dialogShift = {0, std::max(0.0f, upDown * 0.5f - 300), 0};
    }
    // When neither layout fits, the test keeps the default shift. On a canvas 1080 units high the
    // dialog moves down by 540 - 300 = 240, and its 560-unit card ends 20 units above the bottom
    // edge.
    for (GameObject* child : exam->Children()) child->SetLocalPosition(examShift);
    for (GameObject* child : dialog->Children()) child->SetLocalPosition(dialogShift);
}

void PlayScript::InitTextWord() {
    TextWord = FindObject(kWordLine);
    TextExample = FindObject(kExampleLine);
    SetText(TextWord, "");
    SetText(TextExample, "");
}

void PlayScript::ShowExamString() {
    const std::string& word = State().PlayScript.ExamString;
    SetText(TextWord, LangZhFlag ? word + " - " + ExamZhString : word);
}

// Alternates the example and its Chinese version in one line. ShowExamExampleIdx names the text
// due next: 1 the example, 2 the Chinese one, 0 none. The cycle only runs once ShowExamExampleTime
// has also been set above zero.
void PlayScript::UpdateShowExamExampleString(float dtime) {
    // Once the game is over both lines are blanked on each call, and index 0 keeps the cycle below
    // from writing them again.
    if (GameOverType != 0) {
        ShowExamExampleIdx = 0;
        SetText(TextWord, "");
        SetText(TextExample, "");
    }
    if ((ShowExamExampleIdx == 1 || ShowExamExampleIdx == 2) && ShowExamExampleTime > 0) {
        ShowExamExampleTime -= dtime;
        if (ShowExamExampleTime <= 0) {
            SetText(TextExample, ShowExamExampleIdx == 1 ? ExamExampleString : ExamZhExampleString);
            // The timer is refilled before WakeIn is called, so the engine is asked for the full
            // five seconds and not for a spent wait.
            ShowExamExampleTime = kExampleCycle;
            ShowExamExampleIdx = ShowExamExampleIdx == 1 ? 2 : 1;
        }
        engine().WakeIn(ShowExamExampleTime);  // the next example line
    }
}

void PlayScript::ShowUI() {
    SharedState& s = State();
    double elapsed = engine().Time() - StartRunTime;
    // After the game ends, or once the ceiling is reached, CurrentRunTime keeps its last value, so
    // the clock on display stands still.
    if (GameOverType == 0 && elapsed < kRecordTimeCeiling) CurrentRunTime = static_cast<float>(elapsed);
    FinalTimeFormatted = FormatPlayTime(CurrentRunTime);
    // The running clock shows whole seconds: the next one is the next change.
    if (GameOverType == 0 && StartRunFlag && elapsed < kRecordTimeCeiling)
        engine().WakeIn(std::floor(CurrentRunTime) + 1 - elapsed);

    SetText(LevelObjText, LevelName);
    // A CardAmount of 24 with an enPairAmounmt of 12 shows as "24 (12)". With no cards, or after
    // the game, the label is emptied.
    std::string tiles;
    if (s.MakeCube.CardAmount != 0 && GameOverType == 0)
        tiles = std::to_string(s.MakeCube.CardAmount) + " (" + std::to_string(s.MakeCube.enPairAmounmt) + ")";
    SetText(TilesObjText, tiles);
    SetText(TimeObjText, FinalTimeFormatted);
    SetText(BestObjText, RecordTime >= kBestShownFrom ? RecordTimeFormatted : std::string());
    SetText(HintObjText, std::to_string(s.PlayScript.HintCount));
}

// The request is a single shared slot: a code written before this call replaces an earlier one. It
// is cleared even if the code is unknown, so a sound plays once per request.
void PlayScript::CheckPlaySound() {
    int& request = State().PlayScript.PlayAudioIndex;
    if (request == kSoundStart) engine().PlayOneShot(AudioStart, kSoundVolume);
    else if (request == kSoundHint) engine().PlayOneShot(AudioHint, kSoundVolume);
    request = 0;
}

void PlayScript::CreateExpFinal(int rec) {
    (void)rec;
    auto prefab = engine().resources().Load<Prefab>("Particles/MyFinalLeapDown");
    GameObject* fx = engine().Instantiate(prefab.get());
    if (!fx) return;
    if (_camPlayer) fx->SetParent(_camPlayer.get());
    else LogLine("Play scene has no main camera for the final effect");
    // Set after the parent, so the offset is measured from the camera and the effect follows the
    // view. Without a camera object the same numbers place it in the scene.
    fx->SetLocalPosition({0, 0.5f, 60});
    fx->SetLocalRotation(Quat::Identity());
    SeledExpFinal = fx;
}

}  // namespace lexi
