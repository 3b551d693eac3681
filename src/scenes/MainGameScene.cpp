// The play scene's content: the controller, the board objects, the orbit camera, the backdrop
// and the interface (HUD along the top, the word lines along the bottom, the typed test and the
// two end dialogs in the middle). Rectangles are in reference units (the shorter screen side is
// 1080), anchored so the same tree sits right on portrait phones and landscape windows.
#include "scenes/MainGameScene.h"

#include <functional>
#include <string>

#include "learn/Pronunciation.h"
#include "learn/ReviewPlay.h"
#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "play/BoardFraming.h"
#include "play/HintView.h"
#include "play/PlayScript.h"
#include "scenes/SceneBuilders.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// One palette for the whole scene: ink on warm paper, with a colour per kind of action.
constexpr Color kInk{0.13f, 0.16f, 0.27f, 1};
constexpr Color kInkSoft{0.36f, 0.40f, 0.52f, 1};
constexpr Color kOnAccent{1, 1, 1, 1};
constexpr Color kBar{1, 1, 1, 0.82f};
constexpr Color kCard{1.0f, 0.985f, 0.955f, 1};
constexpr Color kDim{0.06f, 0.08f, 0.14f, 0.55f};
constexpr Color kField{0.95f, 0.95f, 0.97f, 1};
constexpr Color kRightWord{0.10f, 0.50f, 0.30f, 1};  // the answer a wrong mark asked for

constexpr float kCameraFieldOfView = 40;
constexpr float kDialogCaptionUnits = 42;  // every button of the test and the end dialogs  // narrow enough that a three-letter word reads at distance 48

// A caption in both interface languages.
struct Caption {
    const char* en;
    const char* zh;
};

const char* Pick(const Caption& c, bool zh) { return zh ? c.zh : c.en; }

// A dialog button: name, picture (without "Final/"), caption and where it sits on the card.
struct DialogButton {
    const char* path;
    const char* sprite;
    Caption caption;
    float x;
    void (PlayScript::*handler)();
};

constexpr DialogButton kFinalButtons[] = {
    {kFinalNext, "done_next_en", {"Next", "下一組"}, -280, &PlayScript::OnButtonNext},
    {kFinalAgain, "done_again_en", {"Again", "再玩一次"}, 0, &PlayScript::OnButtonAgain},
    {kFinalExit, "done_home_en", {"Home", "主選單"}, 280, &PlayScript::OnButtonExit},
};
constexpr DialogButton kOverButtons[] = {
    {kOverAgain, "done_again_en", {"Again", "再玩一次"}, -150, &PlayScript::OnButtonAgain},
    {kOverExit, "done_home_en", {"Home", "主選單"}, 150, &PlayScript::OnButtonExit},
};
// Exit leads back to the lesson list in the lesson function, so it says so there.
constexpr Caption kExitToLessons{"Lessons", "課程列表"};

// The three figures of the HUD's second line: caption, value object and their column. The
// tiles figure reads "70 (6)", so its caption names both numbers in that order. A column edge
// is a share of the bar's width plus units: on the narrowest bar (an upright phone, 1032
// units) each column just holds its widest text, and wider bars spread them out.
struct HudEdge {
    float share, units;
};
struct HudStat {
    const char* caption;
    const char* value;
    Caption label;
    HudEdge left, right;
};
constexpr HudStat kHudStats[] = {
    {"TilesCaption", kHudTilesText, {"Tiles left (free pairs)", "剩餘字磚（可消除對數）"}, {0, 40}, {0.115f, 301}},
    {"TimeCaption", kHudTimeText, {"Time", "時間"}, {0.131f, 305}, {0.446f, 120}},
    {"BestCaption", kHudBestText, {"Best", "最佳紀錄"}, {0.463f, 122}, {1, -237}},
};
constexpr float kHudCaptionUnits = 32;  // 11.5 px on the narrowest screen

void SetRect(Widget* w, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    w->SetAnchors(anchorMin, anchorMax);
    w->SetOffsets(offsetMin, offsetMax);
}

Text* AddText(Engine& e, GameObject* parent, const std::string& name, const std::string& text, float size,
              Color color, int align = 0, bool bold = false) {
    auto* t = e.CreateObject(name, parent)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlign(align);
    t->SetBold(bold);
    return t;
}

Image* AddImage(Engine& e, GameObject* parent, const std::string& name, Color color, float radius = 0) {
    auto* img = e.CreateObject(name, parent)->AddComponent<Image>();
    img->SetColor(color);
    img->SetCornerRadius(radius);
    return img;
}

// A button with its pictures "Final/<sprite>" and "Final/<sprite>1" and its caption in "Text".
Button* AddButton(Engine& e, GameObject* parent, const std::string& name, const std::string& sprite,
                  const std::string& caption, float captionSize) {
    GameObject* obj = e.CreateObject(name, parent);
    auto* b = obj->AddComponent<Button>();
    b->SetNormalSprite(e.resources().Load<Sprite>("Final/" + sprite));
    b->SetPressedSprite(e.resources().Load<Sprite>("Final/" + sprite + "1"));
    Text* t = AddText(e, obj, "Text", caption, captionSize, kOnAccent, 0, true);
    t->Stretch();
    return b;
}

// Buttons call the controller through a handle, so a click never reaches a destroyed one.
void Bind(Button* b, ObjRef owner, void (PlayScript::*handler)()) {
    b->onClick = [owner, handler] {
        if (!owner) return;
        if (auto* play = owner->GetComponent<PlayScript>()) (play->*handler)();
    };
}

GameObject* BuildCamera(Engine& e, PlayScript* play) {
    auto& inputs = Shared(e).CameraRig;
    GameObject* rigObj = e.CreateObject("CameraRig");
    auto* rig = rigObj->AddComponent<CameraRig>();
    GameObject* pivot = e.CreateObject("Pivot", rigObj);
    GameObject* camObj = e.CreateObject("Main Camera", pivot);
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetFieldOfView(kCameraFieldOfView);
    camObj->AddComponent<BoardFraming>();
    rigObj->AddComponent<HintView>();
    cam->SetBackground({0.93f, 0.91f, 0.86f, 1});
    rig->pivot = pivot;
    rig->cameraObject = camObj;
    rig->targetPath = kCamTargetPath;
    rig->BindInputs(&inputs.RotXVal, &inputs.RotYVal, &inputs.closestDistance1);

    GameObject* back = e.CreateObject("Background");
    GameObject* picture = e.CreateObject(LeafName(kBackdropPath), back);
    auto* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->SetSprite(e.resources().Load<Sprite>("Main/mainmenu1"));
    sprite->SetSize({rig->backdropAspect, 1});
    rig->backdrop = picture;

    if (play) play->_camPlayer = camObj;
    return camObj;
}

void BuildHud(Engine& e, GameObject* canvas, ObjRef owner, bool zh) {
    GameObject* bar = e.CreateObject(LeafName(kHudPanel), canvas);
    auto* barImg = bar->AddComponent<Image>();
    barImg->SetColor(kBar);
    barImg->SetCornerRadius(40);
    SetRect(barImg, {0, 0}, {1, 0}, {24, 20}, {-24, 200});

    Text* level = AddText(e, bar, LeafName(kHudLevelText), "", 46, kInk, -1, true);
    SetRect(level, {0, 0}, {1, 0}, {40, 14}, {-240, 80});

    // Three columns left of the hint button, which holds the right end.
    for (const HudStat& stat : kHudStats) {
        const Vec2 from{stat.left.share, 0}, to{stat.right.share, 0};
        Text* cap = AddText(e, bar, stat.caption, Pick(stat.label, zh), kHudCaptionUnits, kInkSoft, -1);
        SetRect(cap, from, to, {stat.left.units, 86}, {stat.right.units, 124});
        Text* value = AddText(e, bar, LeafName(stat.value), "", 42, kInk, -1, true);
        SetRect(value, from, to, {stat.left.units, 124}, {stat.right.units, 174});
    }

    GameObject* hintObj = e.CreateObject(LeafName(kHintButton), bar);
    auto* hint = hintObj->AddComponent<Button>();
    hint->SetNormalSprite(e.resources().Load<Sprite>("Final/pb_hint"));
    hint->SetPressedSprite(e.resources().Load<Sprite>("Final/pb_hint1"));
    hint->Place(1, 0.5f, -120, 0, 190, 150);
    Text* hintCap = AddText(e, hintObj, "Caption", zh ? "提示" : "Hint", kHudCaptionUnits, kInk, 0, true);
    SetRect(hintCap, {0, 0}, {1, 0}, {0, 14}, {0, 56});
    Text* hintCount = AddText(e, hintObj, LeafName(kHintCountText), "", 56, kInk, 0, true);
    SetRect(hintCount, {0, 0}, {1, 1}, {0, 52}, {0, -12});
    Bind(hint, owner, &PlayScript::OnButtonHint);
}

// Round sign buttons just under the bar: pause on the left, the view's reset on the right.
void BuildCornerButtons(Engine& e, GameObject* canvas, ObjRef owner) {
    struct Corner {
        const char* name;
        const char* sprite;
        float anchorX, x;
        void (PlayScript::*handler)();
    };
    const Corner corners[] = {{"PbPause", "pb_pause", 0, 100, &PlayScript::OnButtonPause},
                              {"PbView", "pb_view", 1, -100, &PlayScript::OnButtonViewReset}};
    for (const Corner& c : corners) {
        GameObject* obj = e.CreateObject(c.name, canvas);
        auto* b = obj->AddComponent<Button>();
        b->SetNormalSprite(e.resources().Load<Sprite>(std::string("Final/") + c.sprite));
        b->SetPressedSprite(e.resources().Load<Sprite>(std::string("Final/") + c.sprite + "1"));
        b->Place(c.anchorX, 0, c.x, 290, 120, 120);
        Bind(b, owner, c.handler);
    }
}

// A dialog at path: a dim over the whole screen and a card of w x h units in its middle.
GameObject* DialogPanel(Engine& e, GameObject* canvas, const char* path, float w, float h) {
    GameObject* panel = e.CreateObject(LeafName(path), canvas);
    auto* dim = panel->AddComponent<Image>();
    dim->SetColor(kDim);
    dim->Stretch();
    AddImage(e, panel, "Card", kCard, 48)->Place(0.5f, 0.5f, 0, 0, w, h);
    return panel;
}

void BuildPauseDialog(Engine& e, GameObject* canvas, ObjRef owner, bool zh, bool lessons) {
    GameObject* panel = DialogPanel(e, canvas, kPausePanel, 760, 460);
    AddText(e, panel, "Title", zh ? "暫停" : "Paused", 72, kInk, 0, true)->Place(0.5f, 0.5f, 0, -110, 700, 100);
    Button* resume = AddButton(e, panel, "PbResume", "done_next_en", zh ? "繼續" : "Resume", 42);
    resume->Place(0.5f, 0.5f, -150, 90, 250, 116);
    Bind(resume, owner, &PlayScript::OnButtonResume);
    const Caption leave = lessons ? kExitToLessons : Caption{"Menu", "主選單"};
    Button* exit = AddButton(e, panel, "PbLessons", "done_home_en", Pick(leave, zh), 42);
    exit->Place(0.5f, 0.5f, 150, 90, 250, 116);
    Bind(exit, owner, &PlayScript::OnButtonLeave);
    panel->SetActive(false);  // opened by the pause button
}

void BuildWordLines(Engine& e, GameObject* canvas) {
    GameObject* lines = e.CreateObject("TextMessages", canvas);
    auto* area = lines->AddComponent<Widget>();
    SetRect(area, {0, 1}, {1, 1}, {40, -300}, {-40, -24});
    Text* word = AddText(e, lines, LeafName(kWordLine), "", 76, kInk, 0, true);
    SetRect(word, {0, 0}, {1, 0}, {0, 0}, {0, 104});
    Text* example = AddText(e, lines, LeafName(kExampleLine), "", 40, kInk, 0);
    SetRect(example, {0, 0}, {1, 0}, {0, 116}, {0, 276});
}

void BuildExamPanel(Engine& e, GameObject* canvas, ObjRef owner, bool zh) {
    GameObject* panel = e.CreateObject(LeafName(kExamPanel), canvas);
    panel->AddComponent<Image>()->SetColor(kDim);
    panel->GetComponent<Image>()->Stretch();

    // A card of 1000 x 1000 units in the middle; the rows sit on it at fixed offsets.
    Image* card = AddImage(e, panel, "Card", kCard, 44);
    card->Place(0.5f, 0.5f, 0, 0, 1000, 1000);
    Text* title = AddText(e, panel, "Title", zh ? "請填入空格中的單字" : "Fill in the missing words", 46, kInk, 0, true);
    title->Place(0.5f, 0.5f, 0, -440, 900, 70);

    for (int i = 0; i < QuestionAmount; ++i) {
        GameObject* row = e.CreateObject(kExamRowPrefix + std::to_string(i), panel);
        auto* rowRect = row->AddComponent<Widget>();
        float top = -370 + 250.0f * i;
        rowRect->Place(0.5f, 0.5f, 0, top + 115, 920, 230);

        Text* q = AddText(e, row, kExamRowQuestion, "", 38, kInk, -1);
        SetRect(q, {0, 0}, {1, 0}, {0, 0}, {0, 104});
        Text* second = AddText(e, row, kExamRowSecondLine, "", 30, kInkSoft, -1);
        SetRect(second, {0, 0}, {1, 0}, {0, 104}, {0, 110});

        GameObject* fieldObj = e.CreateObject(kExamRowField, row);
        auto* field = fieldObj->AddComponent<InputField>();
        field->SetPlaceholder(zh ? "輸入單字" : "type the word");
        field->SetFontSize(42);
        field->SetTextColor(kInk);
        field->SetColor(kField);
        field->characterLimit = 64;  // room for any word a list can hold, in any script
        SetRect(field, {0, 0}, {1, 0}, {0, 116}, {-140, 200});

        Image* mark = AddImage(e, row, kExamRowMark, {1, 1, 1, 1});
        SetRect(mark, {1, 0}, {1, 0}, {-110, 114}, {-22, 202});
        // The right word, shown at the end of the answer beside a wrong mark.
        Text* right = AddText(e, row, kExamRowRightWord, "", 40, kRightWord, 1, true);
        SetRect(right, {0, 0}, {1, 0}, {0, 116}, {-164, 200});
    }

    Button* submit = AddButton(e, panel, LeafName(kExamSubmit), "done_submit_en", zh ? "送出" : "Submit",
                               kDialogCaptionUnits);
    submit->Place(0.5f, 0.5f, 0, 420, 380, 104);
    Bind(submit, owner, &PlayScript::OnbuttonCheckFinalExam);
    panel->SetActive(false);  // shown by the controller after the set's last board
}

// Takes every press over it, so nothing beneath answers; a tap on it calls onTap.
class TapAnywhere : public Widget {
public:
    std::function<void()> onTap;
    bool Interactive() const override { return true; }
    void OnPointerUp(Vec2, bool inside) override {
        if (inside && onTap) onTap();
    }
};

// Over the end dialog when Next finds no word left to review; it leaves by itself, or at a tap.
void BuildReviewDonePanel(Engine& e, GameObject* canvas, bool zh) {
    GameObject* panel = e.CreateObject(LeafName(kReviewDonePanel), canvas);
    auto* dim = panel->AddComponent<Image>();
    dim->SetColor(kDim);
    dim->Stretch();
    panel->AddComponent<ReviewDone>();
    auto* tap = panel->AddComponent<TapAnywhere>();
    tap->Stretch();
    tap->onTap = [ref = ObjRef(panel)] {
        if (auto* d = ref ? ref->GetComponent<ReviewDone>() : nullptr) d->Leave();
    };
    Image* card = AddImage(e, panel, "Card", kCard, 48);
    card->Place(0.5f, 0.5f, 0, 0, 820, 340);
    AddText(e, panel, "Title", zh ? "全部複習完了！" : "All reviewed!", 72, kInk, 0, true)
        ->Place(0.5f, 0.5f, 0, -50, 760, 100);
    AddText(e, panel, "Subtitle", zh ? "今天沒有要複習的單字了" : "No more words are due today", 38, kInkSoft, 0)
        ->Place(0.5f, 0.5f, 0, 60, 760, 60);
    panel->SetActive(false);
}

template <size_t N>
void BuildDialog(Engine& e, GameObject* canvas, const char* path, ObjRef owner, bool zh, bool lessons,
                 Caption title, Caption subtitle, const DialogButton (&buttons)[N]) {
    GameObject* panel = DialogPanel(e, canvas, path, 900, 560);
    AddText(e, panel, "Title", Pick(title, zh), 72, kInk, 0, true)->Place(0.5f, 0.5f, 0, -170, 820, 100);
    AddText(e, panel, "Subtitle", Pick(subtitle, zh), 38, kInkSoft, 0)->Place(0.5f, 0.5f, 0, -70, 820, 60);
    for (const DialogButton& d : buttons) {
        bool exit = d.handler == &PlayScript::OnButtonExit;
        Button* b = AddButton(e, panel, LeafName(d.path), d.sprite, Pick(exit && lessons ? kExitToLessons : d.caption, zh),
                              kDialogCaptionUnits);
        b->Place(0.5f, 0.5f, d.x, 140, 250, 116);
        Bind(b, owner, d.handler);
    }
    panel->SetActive(false);  // shown by the controller at the end of a set
}

}  // namespace

PlayScript* BuildPlayController(Engine& engine) {
    return engine.CreateObject(kPlayControllerPath)->AddComponent<PlayScript>();
}

void BuildPlaySceneContent(Engine& engine, PlayScript* play) {
    Engine& e = engine;
    if (play) {
        play->AudioStart = e.resources().Load<AudioClip>("Sounds/IntroSweep");
        play->AudioHint = e.resources().Load<AudioClip>("Sounds/HintChime");
    }
    BuildCamera(e, play);

    bool zh = Shared(e).StartScript.LangZhFlag;
    bool lessons = SceneToLeaveTo(e, Shared(e).MenuScript.SelFun) == "Level";
    ObjRef owner = play ? play->gameObject() : nullptr;
    GameObject* group = e.CreateObject("UiGroup");
    GameObject* canvasObj = e.CreateObject("Canvas", group);
    canvasObj->AddComponent<Canvas>()->Stretch();

    // Creation order is drawing and hit order: the dialogs lie over the test.
    BuildHud(e, canvasObj, owner, zh);
    BuildWordLines(e, canvasObj);
    BuildCornerButtons(e, canvasObj, owner);
    BuildExamPanel(e, canvasObj, owner, zh);
    BuildDialog(e, canvasObj, kFinalPanel, owner, zh, lessons, {"Well done!", "過關！"},
                {"All three words right", "三個單字全部答對"}, kFinalButtons);
    BuildDialog(e, canvasObj, kOverPanel, owner, zh, lessons, {"Not quite", "再接再厲"},
                {"Play the set again to pass it", "再玩一次就能過關"}, kOverButtons);
    BuildPauseDialog(e, canvasObj, owner, zh, lessons);
    BuildReviewDonePanel(e, canvasObj, zh);
    // Made last, so each step it sees what the controller and the board did in it.
    if (play) play->gameObject()->AddComponent<Pronunciation>()->controller = owner;
}

void BuildMainGameScene(Engine& engine) {
    PlayScript* play = BuildPlayController(engine);
    BuildBoardObjects(engine);
    BuildPlaySceneContent(engine, play);
}

}  // namespace lexi
