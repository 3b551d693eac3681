// The window's parts that need neither a display nor GL: what counts as a change on screen,
// how device events become the game's input, how scripts are read, the tile mesh, UTF-8.
#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "render/Fonts.h"
#include "app/InputMap.h"
#include "render/Meshes.h"
#include "render/SceneWatch.h"
#include "app/Script.h"
#include "render/SoftRaster.h"
#include "app/TimedEvents.h"
#include "render/ViewCover.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace lexi {
namespace {

// ---- What counts as a change on screen

struct WatchScene : ::testing::Test {
    Engine engine;
    SceneWatch watch;
    GameObject* tile = nullptr;
    GameObject* clock = nullptr;
    Text* clockText = nullptr;

    // Gives both layers something to watch: a tile for the world, and a text on a canvas for the
    // interface. Each Check compares with what earlier ones reported, so the look taken here
    // becomes the starting point of the tests.
    void SetUp() override {
        tile = engine.CreateObject("MJ:1:1:1:0");
        tile->AddComponent<MeshRenderer>();
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        clock = engine.CreateObject("TimeText", canvas);
        clockText = clock->AddComponent<Text>();
        clockText->SetText("00:01");
        watch.Check(engine);  // the first look always reports a change
    }
};

TEST_F(WatchScene, NothingChangedIsNoChange) {
    SceneWatch::Change ch = watch.Check(engine);
    EXPECT_FALSE(ch.world);
    EXPECT_FALSE(ch.ui);
}

TEST_F(WatchScene, AClockTickIsOnlyItsOwnRectangle) {
    clockText->SetText("00:02");
    SceneWatch::Change ch = watch.Check(engine);
    EXPECT_FALSE(ch.world);
    EXPECT_TRUE(ch.ui);
    // The interface did change, but only inside one widget, so redrawing that widget's rectangle
    // is enough, and changedWidgets says which.
    EXPECT_TRUE(ch.uiContentOnly);
    ASSERT_EQ(ch.changedWidgets.size(), 1u);
    EXPECT_EQ(ch.changedWidgets[0], clock);
}

TEST_F(WatchScene, AMovedOrHiddenWidgetRedrawsTheWholeInterface) {
    clock->SetLocalPosition({0, 40, 0});
    // Takes the move in, so the next check measures the hiding alone.
    SceneWatch::Change moved = watch.Check(engine);
    EXPECT_TRUE(moved.ui);
    EXPECT_FALSE(moved.uiContentOnly);
    clock->SetActive(false);
    SceneWatch::Change hidden = watch.Check(engine);
    EXPECT_TRUE(hidden.ui);
    EXPECT_FALSE(hidden.uiContentOnly);
}

// The rows share one tile and run in order: each change stays in place, and the check after it
// becomes the base for the next row.
TEST_F(WatchScene, WorldChangesBySize) {
    struct Case {
        const char* what;
        void (*apply)(GameObject*);
        bool changes;
    };
    const Case cases[] = {
        // A camera settling by its last float bits must not keep a still board redrawing.
        {"a millionth of a unit", [](GameObject* o) { o->SetLocalPosition(o->LocalPosition() + Vec3{1e-6f, 0, 0}); }, false},
        {"a thousandth of a unit", [](GameObject* o) { o->SetLocalPosition(o->LocalPosition() + Vec3{1e-3f, 0, 0}); }, true},
        {"shrunk by the removal step", [](GameObject* o) { o->SetLocalScale(o->LocalScale() * 0.92f); }, true},
        {"turned a degree", [](GameObject* o) { o->SetLocalRotation(Quat::Euler(1, 0, 0) * o->LocalRotation()); }, true},
        {"other materials", [](GameObject* o) { o->GetComponent<MeshRenderer>()->SetMaterial(0, std::make_shared<Material>()); }, true},
    };
    for (const Case& c : cases) {
        c.apply(tile);
        SceneWatch::Change ch = watch.Check(engine);
        EXPECT_EQ(ch.world, c.changes) << c.what;
        EXPECT_FALSE(ch.ui) << c.what;
    }
}

TEST_F(WatchScene, AnEffectChangesEveryStepItLives) {
    auto* fx = engine.CreateObject("MyShockwave")->AddComponent<ParticleEffect>();
    // Takes in the new object, which would count as a change by itself; the next check then sees
    // only the effect's step.
    watch.Check(engine);
    fx->Update(1.0f / 60.0f);
    EXPECT_TRUE(watch.Check(engine).world);
}

// Every kind of drawn field, written through its setter, against the layer it must mark: a
// fresh scene per row, one step's writes, one check.
struct DrawnScene {
    Engine engine;
    GameObject *tile, *camera, *backdrop, *effect, *clock, *face, *button, *field, *bar, *view;
    MeshRenderer* renderer;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    std::shared_ptr<Sprite> picture = std::make_shared<Sprite>();

    // Draws nothing, so adding it to an object or switching it off must leave the picture alone.
    struct Script : Component {};

    DrawnScene() {
        tile = engine.CreateObject("MJ:1:1:1:0");
        renderer = tile->AddComponent<MeshRenderer>();
        // The scene keeps this pointer too: rows can set the same material again, or change its
        // colour without touching the renderer that uses it.
        renderer->SetMaterial(0, material);
        tile->AddComponent<BoxCollider>();
        tile->AddComponent<Script>();
        camera = engine.CreateObject("Main Camera");
        camera->AddComponent<Camera>();
        // At 300 units neighbouring floats lie about 3e-5 apart, far more than near zero, so a
        // camera settling by its last bit moves further than the tile's ignored millionth and must
        // still count as unmoved.
        camera->SetLocalPosition({0, 40, -300});
        backdrop = engine.CreateObject("mainmenu");
        backdrop->AddComponent<SpriteRenderer>();
        effect = engine.CreateObject("MyShockwave");
        effect->AddComponent<ParticleEffect>()->SetLook("shockwave", 100);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        clock = engine.CreateObject("TimeText", canvas);
        clock->AddComponent<Text>()->SetText("00:01");
        face = engine.CreateObject("Face", canvas);
        face->AddComponent<Image>();
        button = engine.CreateObject("PbHint", canvas);
        button->AddComponent<Button>();
        field = engine.CreateObject("Field", canvas);
        field->AddComponent<InputField>();
        bar = engine.CreateObject("Bar", canvas);
        bar->AddComponent<Scrollbar>();
        view = engine.CreateObject("View", canvas);
        auto* sv = view->AddComponent<ScrollView>();
        sv->Place(0.5f, 0.5f, 0, 0, 400, 300);
        sv->SetContentHeight(900);
        sv->scrollbar = bar->GetComponent<Scrollbar>();
        engine.CreateObject("Content", view)->AddComponent<Widget>();
    }
    // Each row asks an object only for component types the constructor gave it, so the result is
    // used without a null test.
    template <class T>
    T* On(GameObject* o) {
        return o->GetComponent<T>();
    }
};

TEST(SceneWatchMarks, EachDrawnFieldMarksItsLayerAndAnUnchangedOneNothing) {
    // What one write must cause: nothing, a world redraw, a full interface redraw, both of them,
    // or a redraw of one widget. Layout and Content both report ui; uiContentOnly tells them
    // apart.
    enum Marks { None, World, Layout, Both, Content };
    struct Row {
        const char* what;
        void (*apply)(DrawnScene&);
        Marks marks;
        // A pointer to member, because the table is built before any scene exists; each row's own
        // scene supplies the object later. Rows other than Content leave it null.
        GameObject* DrawnScene::*widget = nullptr;  // the one widget a content change names
    };
    using S = DrawnScene;
    // The None rows for unchanged values write what the scene already holds, so they also fix the
    // starting values: a 60-degree lens, white materials and tints, a list scrolled to 1. Pairs of
    // rows sit on either side of the rounding, such as a tile moved by 1e-3, which marks the
    // world, and by 1e-6, which does not.
    const Row rows[] = {
        {"a tile moved a thousandth of a unit", [](S& s) { s.tile->SetLocalPosition({1e-3f, 0, 0}); }, World},
        {"a tile moved a millionth of a unit", [](S& s) { s.tile->SetLocalPosition({1e-6f, 0, 0}); }, None},
        {"a tile put where it is", [](S& s) { s.tile->SetLocalPosition(s.tile->LocalPosition()); }, None},
        {"a tile turned a degree", [](S& s) { s.tile->SetLocalEuler({1, 0, 0}); }, World},
        {"a tile turned by a float's last bit",
         [](S& s) { s.tile->SetLocalRotation({std::nextafter(1.0f, 0.0f), 0, 0, 0}); }, None},
        {"a tile shrunk by the removal step", [](S& s) { s.tile->SetLocalScale(s.tile->LocalScale() * 0.92f); }, World},
        {"a tile scaled by a millionth", [](S& s) { s.tile->SetLocalScale(s.tile->LocalScale() * 1.000001f); }, None},
        {"the camera settling by its last float bit",
         [](S& s) { s.camera->SetLocalPosition({0, 40, std::nextafter(-300.0f, 0.0f)}); }, None},
        {"a tile hidden", [](S& s) { s.tile->SetActive(false); }, Both},
        {"a shown tile shown", [](S& s) { s.tile->SetActive(true); }, None},
        {"a tile under another parent", [](S& s) { s.tile->SetParent(s.camera); }, Both},
        {"a tile's mesh", [](S& s) { s.renderer->SetMeshName("tileMask"); }, World},
        {"a tile's face material", [](S& s) { s.renderer->SetMaterial(0, std::make_shared<Material>()); }, World},
        {"a tile's material again", [](S& s) { s.renderer->SetMaterial(0, s.material); }, None},
        {"a shared material's colour",
         [](S& s) {
             const float amber[4] = {1, 0.62f, 0.05f, 1};
             // Written through the material alone: the renderer is not called, yet the layer that
             // shows it must be marked.
             s.material->SetRgba(amber);
         },
         World},
        {"a shared material's colour unchanged",
         [](S& s) {
             const float white[4] = {1, 1, 1, 1};
             s.material->SetRgba(white);
         },
         None},
        {"a shared material's picture", [](S& s) { s.material->SetPicture(std::make_shared<Bitmap>()); }, World},
        {"a tile's tint", [](S& s) { s.renderer->SetTint({1, 0.9f, 0.9f, 1}); }, World},
        {"a tile's tint unchanged", [](S& s) { s.renderer->SetTint({1, 1, 1, 1}); }, None},
        {"a tile's renderer off", [](S& s) { s.renderer->SetEnabled(false); }, World},
        {"a tile's collider off", [](S& s) { s.On<BoxCollider>(s.tile)->SetEnabled(false); }, None},
        {"a game component off", [](S& s) { s.On<S::Script>(s.tile)->SetEnabled(false); }, None},
        {"a game component added", [](S& s) { s.tile->AddComponent<S::Script>(); }, None},
        {"a renderer added", [](S& s) { s.camera->AddComponent<MeshRenderer>(); }, World},
        {"the backdrop's picture", [](S& s) { s.On<SpriteRenderer>(s.backdrop)->SetSprite(s.picture); }, World},
        {"the backdrop's size", [](S& s) { s.On<SpriteRenderer>(s.backdrop)->SetSize({1.6f, 1}); }, World},
        {"the backdrop's colour", [](S& s) { s.On<SpriteRenderer>(s.backdrop)->SetColor({1, 1, 1, 0.5f}); }, World},
        {"the camera's lens", [](S& s) { s.On<Camera>(s.camera)->SetFieldOfView(38); }, World},
        {"the camera's lens unchanged", [](S& s) { s.On<Camera>(s.camera)->SetFieldOfView(60); }, None},
        {"the camera's lens settling by its last bits", [](S& s) { s.On<Camera>(s.camera)->SetFieldOfView(60.00001f); }, None},
        {"the camera's clip planes", [](S& s) { s.On<Camera>(s.camera)->SetClip(1, 2000); }, World},
        {"the camera's background", [](S& s) { s.On<Camera>(s.camera)->SetBackground({0, 0, 0, 1}); }, World},
        {"an effect's step", [](S& s) { s.On<ParticleEffect>(s.effect)->Update(1.0f / 60.0f); }, World},
        {"an effect's look", [](S& s) { s.On<ParticleEffect>(s.effect)->SetLook("confetti", 4, 7); }, World},
        {"an object made", [](S& s) { s.engine.CreateObject("MJ:1:1:2:0"); }, Both},
        {"an object destroyed", [](S& s) { s.engine.Destroy(s.backdrop); }, Both},
        {"a widget moved", [](S& s) { s.clock->SetLocalPosition({0, 40, 0}); }, Layout},
        {"a widget moved a millionth", [](S& s) { s.clock->SetLocalPosition({1e-6f, 0, 0}); }, None},
        {"a widget's anchors", [](S& s) { s.On<Text>(s.clock)->SetAnchors({0, 0}, {1, 0}); }, Layout},
        {"a widget's offsets", [](S& s) { s.On<Text>(s.clock)->SetOffsets({10, 10}, {-10, -10}); }, Layout},
        {"a widget stretched as it is", [](S& s) { s.On<Text>(s.clock)->Stretch(); }, None},
        {"a widget off", [](S& s) { s.On<Image>(s.face)->SetEnabled(false); }, Layout},
        {"a widget hidden", [](S& s) { s.face->SetActive(false); }, Both},
        {"a list scrolled", [](S& s) { s.On<ScrollView>(s.view)->SetValue(0); }, Layout},
        {"a list scrolled to where it is", [](S& s) { s.On<ScrollView>(s.view)->SetValue(1); }, None},
        {"a list's content height", [](S& s) { s.On<ScrollView>(s.view)->SetContentHeight(1200); }, Layout},
        {"a first widget on a world object", [](S& s) { s.tile->AddComponent<Text>(); }, Both},
        {"a clock's text", [](S& s) { s.On<Text>(s.clock)->SetText("00:02"); }, Content, &S::clock},
        {"a clock's text unchanged", [](S& s) { s.On<Text>(s.clock)->SetText("00:01"); }, None},
        {"a text's size", [](S& s) { s.On<Text>(s.clock)->SetFontSize(52); }, Content, &S::clock},
        {"a text's colour", [](S& s) { s.On<Text>(s.clock)->SetColor({1, 0, 0, 1}); }, Content, &S::clock},
        {"a text's alignment", [](S& s) { s.On<Text>(s.clock)->SetAlign(-1); }, Content, &S::clock},
        {"a text's weight", [](S& s) { s.On<Text>(s.clock)->SetBold(true); }, Content, &S::clock},
        {"a picture's sprite", [](S& s) { s.On<Image>(s.face)->SetSprite(s.picture); }, Content, &S::face},
        {"a picture's colour", [](S& s) { s.On<Image>(s.face)->SetColor({1, 1, 1, 0}); }, Content, &S::face},
        {"a picture's corners", [](S& s) { s.On<Image>(s.face)->SetCornerRadius(28); }, Content, &S::face},
        {"a button pressed", [](S& s) { s.On<Button>(s.button)->OnPointerDown({}); }, Content, &S::button},
        {"a button greyed out", [](S& s) { s.On<Button>(s.button)->SetInteractable(false); }, Content, &S::button},
        {"a button's pictures", [](S& s) { s.On<Button>(s.button)->SetPressedSprite(s.picture); }, Content, &S::button},
        {"a button's colour", [](S& s) { s.On<Button>(s.button)->SetColor({0.9f, 0.9f, 0.9f, 1}); }, Content, &S::button},
        {"a field typed in", [](S& s) { s.On<InputField>(s.field)->Type("cat"); }, Content, &S::field},
        {"an empty field's backspace", [](S& s) { s.On<InputField>(s.field)->Backspace(); }, None},
        {"a field's text", [](S& s) { s.On<InputField>(s.field)->SetText("dog"); }, Content, &S::field},
        {"a field's hint", [](S& s) { s.On<InputField>(s.field)->SetPlaceholder("type"); }, Content, &S::field},
        {"a field locked", [](S& s) { s.On<InputField>(s.field)->SetReadOnly(true); }, Content, &S::field},
        {"a field's caret", [](S& s) { s.On<InputField>(s.field)->SetFocused(true); }, Content, &S::field},
        {"a field's size", [](S& s) { s.On<InputField>(s.field)->SetFontSize(42); }, Content, &S::field},
        {"a field's colours", [](S& s) { s.On<InputField>(s.field)->SetTextColor({0, 0, 1, 1}); }, Content, &S::field},
        {"a scroll bar's thumb", [](S& s) { s.On<Scrollbar>(s.bar)->SetValue(0.5f); }, Content, &S::bar},
        {"a scroll bar's thumb size", [](S& s) { s.On<Scrollbar>(s.bar)->SetSize(0.4f); }, Content, &S::bar},
        {"a new window size", [](S& s) { s.engine.screen().width = 390; }, Both},
        {"a pause", [](S& s) { s.engine.SetSuspended(true); }, Both},
    };
    for (const Row& row : rows) {
        // A fresh scene and watch for each row keep one row's writes from hiding or causing the
        // next one's marks.
        DrawnScene s;
        SceneWatch watch;
        // Takes in the building of the scene, so the check after apply reports the row's write
        // alone.
        watch.Check(s.engine);
        row.apply(s);
        SceneWatch::Change ch = watch.Check(s.engine);
        EXPECT_EQ(ch.world, row.marks == World || row.marks == Both) << row.what;
        EXPECT_EQ(ch.ui, row.marks == Layout || row.marks == Both || row.marks == Content) << row.what;
        EXPECT_EQ(ch.uiContentOnly, row.marks == Content) << row.what;
        if (row.marks == Content) {
            // The row names the member and s supplies the object; comparing the whole list also
            // refuses extra widgets.
            EXPECT_EQ(ch.changedWidgets, std::vector<const GameObject*>{s.*row.widget}) << row.what;
        }
        // Marks are used up by the check that reports them. One left behind would keep a still
        // screen redrawing.
        SceneWatch::Change after = watch.Check(s.engine);
        EXPECT_FALSE(after.world || after.ui) << row.what << ": a step without writes changes nothing";
    }
}

TEST(SceneWatchMarks, ContentChangesNameEachWidgetOnceAndGiveWayToALayoutChange) {
    DrawnScene s;
    SceneWatch watch;
    watch.Check(s.engine);
    s.On<Text>(s.clock)->SetText("00:02");
    s.On<Button>(s.button)->OnPointerDown({});
    // The clock is written a second time after the button, yet keeps its first place in the list
    // and is named once.
    s.On<Text>(s.clock)->SetText("00:03");
    SceneWatch::Change two = watch.Check(s.engine);
    EXPECT_TRUE(two.uiContentOnly);
    EXPECT_EQ(two.changedWidgets, (std::vector<const GameObject*>{s.clock, s.button}));

    // A widget drawn from a fresh object in the same step as a content change: all of it.
    s.On<Text>(s.clock)->SetText("00:04");
    // A new widget changes the layout. Everything is redrawn then, so the list of single widgets
    // comes back empty, without even the clock.
    s.engine.CreateObject("Toast", s.clock->Parent())->AddComponent<Text>()->SetText("+1");
    SceneWatch::Change both = watch.Check(s.engine);
    EXPECT_TRUE(both.ui);
    EXPECT_FALSE(both.uiContentOnly);
    EXPECT_TRUE(both.changedWidgets.empty());
}

TEST(SceneWatchMarks, SubPixelStepsThatAddUpToAVisibleMoveAreSeen) {
    // A slow drift of a fifth of the rounding step each frame must still reach the screen.
    DrawnScene s;
    SceneWatch watch;
    watch.Check(s.engine);
    // Fifty steps of 2e-5 make 1e-3, ten times the rounding step of 1e-4. About ten redraws are
    // expected, and the bounds allow one either way for where the rounding falls. Comparing each
    // frame only with the one before would report nothing, since no single step is large enough.
    int redraws = 0;
    for (int i = 1; i <= 50; ++i) {
        s.tile->SetLocalPosition({i * 2e-5f, 0, 0});
        redraws += watch.Check(s.engine).world;
    }
    EXPECT_GE(redraws, 9);
    EXPECT_LE(redraws, 11);
    // So must a lens easing a fifth of its rounding step a frame.
    redraws = 0;
    for (int i = 1; i <= 50; ++i) {
        // Near 60, floats lie about 4e-6 apart, so each step of 2e-5 survives the conversion to
        // float.
        s.On<Camera>(s.camera)->SetFieldOfView(60 - static_cast<float>(i) * 2e-5f);
        redraws += watch.Check(s.engine).world;
    }
    EXPECT_GE(redraws, 9);
    EXPECT_LE(redraws, 11);
}

// ---- Device events into the game's input

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // Tells a real mouse from the mouse events SDL makes out of touches, which carry
    // SDL_TOUCH_MOUSEID.
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, while mouse positions come in
// window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(InputMapTest, LeftButtonIsThePointerInPixels) {
    InputQueue q;
    InputMap map(q);
    map.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), 2, 800, 600);
    // Each Latch takes what has come in since the last one, so the left press below is judged on
    // its own.
    EXPECT_FALSE(q.Latch().buttonDown);
    map.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), 2, 800, 600);
    InputState s = q.Latch();
    EXPECT_TRUE(s.buttonDown);
    EXPECT_FLOAT_EQ(s.pointer.x, 200);  // window points times pixels per point
    EXPECT_FLOAT_EQ(s.pointer.y, 100);
    map.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50), 2, 800, 600);
    EXPECT_TRUE(q.Latch().buttonUp);
}

TEST(InputMapTest, MouseEventsMadeFromFingersAreNotCountedTwice) {
    InputQueue q;
    InputMap map(q);
    map.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), 1, 800, 600);
    // The finger event behind it already counts as the press; taking both would press twice for
    // one tap.
    EXPECT_FALSE(q.Latch().buttonDown);
}

TEST(InputMapTest, TheFirstFingerIsThePointerAndEveryFingerATouch) {
    InputQueue q;
    InputMap map(q);
    // A quarter of 800 is 200, and half of 600 is 300.
    map.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), 1, 800, 600);
    InputState s = q.Latch();
    EXPECT_TRUE(s.buttonDown);
    EXPECT_FLOAT_EQ(s.pointer.x, 200);
    EXPECT_FLOAT_EQ(s.pointer.y, 300);
    EXPECT_EQ(s.TouchCount(), 1);
    map.Handle(Finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f), 1, 800, 600);
    s = q.Latch();
    EXPECT_EQ(s.TouchCount(), 2);  // a pinch
    // The second finger adds a touch but no second press: the press belongs to finger 7 and is
    // only held now.
    EXPECT_FALSE(s.buttonDown);
    EXPECT_TRUE(s.buttonHeld);
    // The second finger moving does not drag the pointer.
    map.Handle(Finger(SDL_FINGERMOTION, 9, 0.9f, 0.9f), 1, 800, 600);
    EXPECT_FLOAT_EQ(q.Latch().pointer.x, 200);
    // Finger 7 is the pointer, so its lifting is the release even though finger 9 stays down and
    // remains a touch.
    map.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), 1, 800, 600);
    s = q.Latch();
    EXPECT_TRUE(s.buttonUp);
    EXPECT_EQ(s.TouchCount(), 1);
}

TEST(InputMapTest, KeysTheGameReads) {
    InputQueue q;
    InputMap map(q);
    map.Handle(KeyDown(SDLK_AC_BACK), 1, 800, 600);
    InputState s = q.Latch();
    EXPECT_TRUE(s.KeyDown(Key::Escape));  // Android's back leaves a screen like Escape
    EXPECT_TRUE(s.KeyDown(Key::Back));
    map.Handle(KeyDown(SDLK_ESCAPE, true), 1, 800, 600);
    EXPECT_FALSE(q.Latch().KeyDown(Key::Escape));  // a held Escape leaves once
    map.Handle(KeyDown(SDLK_BACKSPACE, true), 1, 800, 600);
    EXPECT_TRUE(q.Latch().KeyDown(Key::Backspace));  // a held Backspace keeps deleting
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text array has a fixed size; snprintf keeps within it and ends the string. The
    // character takes three bytes of UTF-8.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "貓");
    map.Handle(text, 1, 800, 600);
    EXPECT_EQ(q.Latch().typed, "貓");
}

// ---- Scripts

// A click reaches the game in the steps of its real time, however late the host woke to read it.
TEST(TimedEventsTest, AShortClickKeepsItsLengthInSteps) {
    constexpr double kStep = 1.0 / 60;
    struct Case {
        double hold;       // seconds between the press and the release
        double readLate;   // how long both waited in SDL's queue before the host read them
        int stepsApart;    // steps from the press's step to the release's
    };
    // Steps end at multiples of 1/60 s. The press at 1.001 s goes to step 61, which ends at 1.0167
    // s. Held 0.06 s, the release at 1.061 s goes to step 64, three later; held 0.12 s, it comes
    // at 1.121 s and goes to step 68, seven later. Late reading changes nothing, so 0.08 s gives
    // four steps either way.
    const Case cases[] = {{0.06, 0.0, 3}, {0.08, 0.0, 4}, {0.08, 0.15, 4}, {0.12, 0.1, 7}, {0.0, 0.0, 0}};
    for (const Case& c : cases) {
        TimedEvents events;
        SDL_Event down{}, up{};
        down.type = SDL_MOUSEBUTTONDOWN;
        up.type = SDL_MOUSEBUTTONUP;
        // The press at 1.001 s, the release `hold` later, both read at once after readLate.
        const Uint32 pressMs = 1001, releaseMs = pressMs + static_cast<Uint32>(std::lround(c.hold * 1000));
        // SDL stamps events in milliseconds. The difference between this stamp and readMs tells
        // how long the event waited.
        down.common.timestamp = pressMs;
        up.common.timestamp = releaseMs;
        const Uint32 readMs = releaseMs + static_cast<Uint32>(std::lround(c.readLate * 1000));
        // The same moment is given on the host's clock in seconds and on SDL's in milliseconds, so
        // the wait can be subtracted. Both events are read together here; going by arrival alone
        // would put them in one step.
        events.Push(down, readMs / 1000.0, readMs);
        events.Push(up, readMs / 1000.0, readMs);
        // -1 stands for not delivered. The limit of 200 steps ends the loop even if an event were
        // never handed out, and the checks below then fail.
        int pressStep = -1, releaseStep = -1;
        for (int step = 1; step < 200 && !events.Empty(); ++step)
            events.DeliverUntil(step * kStep, [&](const SDL_Event& e) {
                (e.type == SDL_MOUSEBUTTONDOWN ? pressStep : releaseStep) = step;
            });
        EXPECT_EQ(releaseStep - pressStep, c.stepsApart) << "hold " << c.hold << " read " << c.readLate << " late";
        EXPECT_EQ(pressStep, 61) << "the press belongs to the step of 1.001 s";
    }
}

TEST(ScriptSourceTest, AFileGivesItsLinesThenEnds) {
    std::string path = ::testing::TempDir() + "/script.txt";
    std::ofstream(path) << "wait 1\r\nstate\nquit";  // CRLF and no final line break
    ScriptSource s;
    ASSERT_TRUE(s.Open(path));
    std::string line;
    ASSERT_TRUE(s.Next(line));
    EXPECT_EQ(line, "wait 1");
    ASSERT_TRUE(s.Next(line));
    EXPECT_EQ(line, "state");
    ASSERT_TRUE(s.Next(line));
    EXPECT_EQ(line, "quit");
    EXPECT_FALSE(s.Next(line));
    // Next returns false both for "nothing yet" and for "no more"; Ended tells the two apart, and
    // for a plain file it must be the latter.
    EXPECT_TRUE(s.Ended());
}

TEST(ScriptSourceTest, APipeWaitsForWholeLinesAndNeverEnds) {
    std::string path = ::testing::TempDir() + "/script.fifo";
    // mkfifo fails if the name exists, so a pipe left by a broken-off run is removed first.
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ScriptSource s;
    // A blocking open of a pipe for reading would wait here for a writer, and the one writer is
    // this same thread, further down.
    ASSERT_TRUE(s.Open(path));
    std::string line;
    EXPECT_FALSE(s.Next(line));  // no writer yet: nothing, and no end
    // Opening the writing end returns at once because the source already holds the reading end.
    FILE* w = std::fopen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    std::fputs("sta", w);
    // Without the flush the half line would stay in stdio's buffer and the pipe would look empty.
    std::fflush(w);
    EXPECT_FALSE(s.Next(line));  // half a line waits
    std::fputs("te\n", w);
    std::fflush(w);
    ASSERT_TRUE(s.Next(line));
    EXPECT_EQ(line, "state");
    // With its last writer gone a pipe reads as end of file, which the source must take as a
    // pause.
    std::fclose(w);
    EXPECT_FALSE(s.Next(line));
    EXPECT_FALSE(s.Ended());  // the next writer may come
    unlink(path.c_str());
}

TEST(ScriptSourceTest, APipesLinesWakeTheHostOnceUntilTheyAreRead) {
    std::string path = ::testing::TempDir() + "/wake.fifo";
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Guards wakes, which the callback raises while the test thread reads it. It is declared
    // outside the block below, with the condition variable and the counter, so all three outlive
    // the source whose watcher uses them.
    std::mutex m;
    std::condition_variable woken;
    int wakes = 0;
    // Waits for at least n wakes; the five seconds only bound a failing run, because notify_all
    // ends the wait early.
    auto waitForWakes = [&](int n) {
        std::unique_lock<std::mutex> l(m);
        return woken.wait_for(l, std::chrono::seconds(5), [&] { return wakes >= n; });
    };
    {
        ScriptSource s;
        ASSERT_TRUE(s.Open(path));
        s.WakeOnInput([&] {
            std::lock_guard<std::mutex> l(m);
            ++wakes;
            woken.notify_all();
        });
        FILE* w = std::fopen(path.c_str(), "w");
        ASSERT_NE(w, nullptr);
        std::fputs("state\nstep 1\n", w);
        std::fflush(w);
        ASSERT_TRUE(waitForWakes(1));
        std::fputs("stats\n", w);  // more before it was read: no second wake yet
        std::fflush(w);
        std::string line;
        // Reading on until Next returns false is what allows the next wake, so the loop must empty
        // the pipe.
        std::vector<std::string> got;
        while (s.Next(line)) got.push_back(line);
        EXPECT_EQ(got, (std::vector<std::string>{"state", "step 1", "stats"}));
        {
            std::lock_guard<std::mutex> l(m);
            EXPECT_EQ(wakes, 1);
        }
        std::fputs("quit\n", w);  // read empty: the next line wakes again
        std::fflush(w);
        ASSERT_TRUE(waitForWakes(2));
        ASSERT_TRUE(s.Next(line));
        EXPECT_EQ(line, "quit");
        std::fclose(w);
    }  // the watcher stops with its source
    unlink(path.c_str());
}

// ---- The tile mesh

TEST(MeshesTest, RoundedBoxFacesOutwardWithThePictureOnTop) {
    // Half sizes: the box reaches from -0.47 to 0.47 in x. The smaller height lets the bounds
    // check notice a mixed-up axis.
    const float hx = 0.47f, hy = 0.44f, hz = 0.47f;
    for (int steps : {0, 1, 2}) {
        SCOPED_TRACE(steps);
        MeshData m = RoundedBox(hx, hy, hz, 0.12f, steps);
        ASSERT_FALSE(m.indices.empty());
        if (steps == 0) {
            // A box with cut edges has 6 sides and 12 edge strips of two triangles each, and 8
            // single corner triangles: 12 + 24 + 8 = 44.
            EXPECT_EQ(m.indices.size(), 44u * 3);
            // Closed: every edge is shared by exactly two triangles, in opposite directions
            // (by position: the picture's corners are doubled where the bends begin).
            auto key = [&m](uint16_t i) {
                const float* p = m.vertices[i].pos;
                // Rounding to a ten-thousandth gives doubled vertices at one place the same key,
                // which their indices would not.
                return std::array<long, 3>{std::lround(p[0] * 1e4f), std::lround(p[1] * 1e4f), std::lround(p[2] * 1e4f)};
            };
            // Counts edges with their direction. In a closed surface with consistent winding the
            // neighbour walks a shared edge the other way, so each direction occurs once and its
            // reverse exists. A hole lacks the reverse; a flipped triangle repeats a direction.
            std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) ++edges[{key(m.indices[i + k]), key(m.indices[i + (k + 1) % 3])}];
            for (const auto& [e, n] : edges) {
                EXPECT_EQ(n, 1);
                EXPECT_EQ(edges.count({e.second, e.first}), 1u);
            }
        }
        // The picture ends where the flat side ends: a triangle that carried it onto a bend
        // would smear its edge over the tile's side.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            int onPicture = 0;
            for (int k = 0; k < 3; ++k) onPicture += m.vertices[m.indices[i + k]].face > 0.5f ? 1 : 0;
            EXPECT_TRUE(onPicture == 0 || onPicture == 3) << "triangle " << i / 3 << " has " << onPicture << " picture corners";
        }
        int pictureVertices = 0;
        for (const MeshVertex& v : m.vertices) {
            float len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
            EXPECT_NEAR(len, 1.0f, 1e-4f);
            EXPECT_LE(std::fabs(v.pos[0]), hx + 1e-5f);
            EXPECT_LE(std::fabs(v.pos[1]), hy + 1e-5f);
            EXPECT_LE(std::fabs(v.pos[2]), hz + 1e-5f);
            if (v.face > 0.5f) {
                ++pictureVertices;
                EXPECT_GT(v.normal[1], 0.999f);  // only the flat +y side shows the picture
                EXPECT_GE(v.uv[0], 0.0f);
                EXPECT_LE(v.uv[0], 1.0f);
                EXPECT_GE(v.uv[1], 0.0f);
                EXPECT_LE(v.uv[1], 1.0f);
            }
        }
        // Without this the picture checks above would pass on a mesh with no picture at all.
        EXPECT_GT(pictureVertices, 0);
        // Counter-clockwise seen from outside: each triangle's normal points away from the centre.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const float* a = m.vertices[m.indices[i]].pos;
            const float* b = m.vertices[m.indices[i + 1]].pos;
            const float* c = m.vertices[m.indices[i + 2]].pos;
            Vec3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            Vec3 n = Vec3::Cross(e1, e2);
            // A sliver's normal is almost zero and its direction is mostly rounding error, so its
            // sign says nothing.
            if (n.Length() < 1e-9f) continue;  // the rounded corners have a few slivers
            Vec3 centre{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
            // The box is convex and centred on the origin, so the triangle's centre, taken as a
            // direction, points outwards; a positive product means the winding does too.
            EXPECT_GT(Vec3::Dot(n, centre), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshesTest, ThePictureReadsUprightOnATileTurnedTowardsTheCamera) {
    // The board turns tiles 270 degrees about x: mesh +z becomes world up, so the top of the
    // picture (v = 0) must sit at the mesh's +z edge, and its left (u = 0) at -x.
    MeshData m = RoundedBox(0.5f, 0.5f, 0.5f, 0.1f, 1);
    for (const MeshVertex& v : m.vertices) {
        if (v.face < 0.5f) continue;
        // Comparing halves checks the direction of each axis without fixing the exact coordinates.
        EXPECT_EQ(v.uv[1] < 0.5f, v.pos[2] > 0) << v.pos[2];
        EXPECT_EQ(v.uv[0] < 0.5f, v.pos[0] < 0) << v.pos[0];
    }
}

// ---- UTF-8

TEST(Utf8Test, DecodeOneReadsEachCharacterAndBadBytesAsThemselves) {
    struct Case {
        const char* text;
        std::vector<unsigned> codepoints;
    };
    // A broken sequence gives its first byte as a character and reading goes on at the next byte,
    // so the letters after it survive. Literals such as "\x80" "a" are split because the hex
    // escape would otherwise swallow the a as another digit.
    const Case cases[] = {
        {"cat", {'c', 'a', 't'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE8\xB2\x93", {0x8C93}},              // 貓
        {"\xF0\x9F\x8D\x8E", {0x1F34E}},          // beyond 16 bits
        {"\xE8\xB2", {0xE8, 0xB2}},                // cut short
        {"\x80" "a", {0x80, 'a'}},                 // a stray continuation byte
        {"\xE8" "ab", {0xE8, 'a', 'b'}},           // a lead byte without its followers
    };
    for (const Case& c : cases) {
        std::vector<unsigned> got;
        ForEachCodepoint(c.text, [&](unsigned cp) { got.push_back(cp); });
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

// ---- A picture filling the view

TEST(ViewCoverTest, OnlyAQuadAroundTheWholeViewCoversIt) {
    struct Case {
        const char* what;
        // Corners as x, y, z, w before the division by w; after it the view runs from -1 to 1.
        float quad[4][4];
        bool covers;
    };
    // The far quad covers because 30 / 10 is 3. A turned quad with reach r holds the points where
    // |x| + |y| is at most r, and a corner of the view needs 1 + 1 = 2: 1.8 misses it though it
    // passes the edges, 2.2 holds it. A corner with negative w has no place on the screen, so that
    // quad is refused.
    const Case cases[] = {
        {"just past the edges", {{-1.02f, -1.02f, 0, 1}, {1.02f, -1.02f, 0, 1}, {1.02f, 1.02f, 0, 1}, {-1.02f, 1.02f, 0, 1}}, true},
        {"the other winding", {{-1.02f, -1.02f, 0, 1}, {-1.02f, 1.02f, 0, 1}, {1.02f, 1.02f, 0, 1}, {1.02f, -1.02f, 0, 1}}, true},
        {"far away and large", {{-30, -30, 5, 10}, {30, -30, 5, 10}, {30, 30, 5, 10}, {-30, 30, 5, 10}}, true},
        {"a strip short at the top", {{-2, -2, 0, 1}, {2, -2, 0, 1}, {2, 0.9f, 0, 1}, {-2, 0.9f, 0, 1}}, false},
        {"turned, reaching past the edges but not the corners", {{0, -1.8f, 0, 1}, {1.8f, 0, 0, 1}, {0, 1.8f, 0, 1}, {-1.8f, 0, 0, 1}}, false},
        {"turned and large enough", {{0, -2.2f, 0, 1}, {2.2f, 0, 0, 1}, {0, 2.2f, 0, 1}, {-2.2f, 0, 0, 1}}, true},
        {"a corner behind the eye", {{-2, -2, 0, 1}, {2, -2, 0, 1}, {2, 2, 0, -1}, {-2, 2, 0, 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(QuadCoversView(c.quad), c.covers) << c.what;
}

// ---- The first frame, drawn on the CPU

// An ImGui frame with the built-in font, drawn by the CPU rasterizer over black.
struct CpuFrame : ::testing::Test {
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from reading or writing its settings file in the working folder.
        io.IniFilename = nullptr;
        io.DisplaySize = {64, 48};
        io.Fonts->AddFontDefault();
        // Builds the atlas, which has to exist before NewFrame. The pixels belong to the context's
        // atlas and stay valid until TearDown destroys it.
        io.Fonts->GetTexDataAsAlpha8(&atlas.pixels, &atlas.width, &atlas.height);
        io.Fonts->SetTexID(kAtlasId);
        ImGui::NewFrame();
        list = ImGui::GetBackgroundDrawList();
    }
    void TearDown() override { ImGui::DestroyContext(context); }
    SoftFrame Draw() {
        // Ends the frame SetUp began, so a test calls Draw once, after its last shape.
        ImGui::Render();
        SoftFrame frame(64, 48, 0x000000);
        frame.Draw(*ImGui::GetDrawData(), {atlas.pixels, atlas.width, atlas.height}, kAtlasId);
        return frame;
    }
    // Pixels lie row after row: (5, 2) in a frame 64 wide is entry 2 * 64 + 5 = 133.
    static uint32_t At(const SoftFrame& f, int x, int y) { return f.Pixels()[static_cast<size_t>(y) * f.Width() + x]; }

    // Only a mark to recognise the font's texture by; it is not a real address and must not be
    // followed.
    inline static void* const kAtlasId = reinterpret_cast<void*>(7);
    ImGuiContext* context = nullptr;
    ImDrawList* list = nullptr;
    struct {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
    } atlas;
};

TEST_F(CpuFrame, AnOpaqueRectangleCoversExactlyItsPixels) {
    list->AddRectFilled({10, 10}, {30, 20}, IM_COL32(255, 0, 0, 255));
    SoftFrame f = Draw();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Left and top edges count, right and bottom do not: columns 10 to 29 and rows 10 to
            // 19, so touching rectangles neither overlap nor leave a gap.
            bool in = x >= 10 && x < 30 && y >= 10 && y < 20;
            ASSERT_EQ(At(f, x, y), in ? 0xFF0000u : 0u) << x << "," << y;
        }
}

TEST_F(CpuFrame, ATranslucentSquareBlendsOnceAlongItsDiagonal) {
    // Two triangles share the diagonal through pixel centres; each pixel is blended once.
    list->AddRectFilled({0, 0}, {40, 40}, IM_COL32(255, 255, 255, 128));
    SoftFrame f = Draw();
    // This pixel lies on the diagonal. Half-white over black gives about 128 a channel and a
    // second blend about 192, so a doubled diagonal would differ from the rest.
    uint32_t first = At(f, 0, 0);
    EXPECT_NE(first, 0u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(f, x, y), first) << x << "," << y;
    EXPECT_EQ(At(f, 40, 40), 0u);
}

TEST_F(CpuFrame, TextIsAntialiasedAndKeptInsideItsClip) {
    // The text starts at 2 and is wider than the 18 pixels left to the clip, so there is something
    // to cut off.
    list->PushClipRect({0, 0}, {20, 48});
    // Scaled from its baked size, so its edges are sampled between texels.
    list->AddText(ImGui::GetFont(), 21.0f, {2, 10}, IM_COL32(255, 255, 255, 255), "Wide text");
    list->PopClipRect();
    SoftFrame f = Draw();
    std::set<uint32_t> shades;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (x >= 20) {
                ASSERT_EQ(At(f, x, y), 0u) << x << "," << y;
            }
            shades.insert(At(f, x, y));
        }
    EXPECT_GT(shades.size(), 3u);  // black, white and the edges between
}

TEST_F(CpuFrame, APartOfTheWindowGetsThePixelsTheWholeFrameHasThere) {
    // Text, a translucent shape and a clip crossing the part's edges: the part, drawn over what
    // it held, matches the whole frame pixel for pixel inside it (the clock's tick on a still
    // screen is drawn this way).
    list->AddRectFilled({3, 5}, {50, 30}, IM_COL32(40, 200, 90, 150));
    list->PushClipRect({0, 0}, {41, 48});
    list->AddText(ImGui::GetFont(), 17.0f, {6, 12}, IM_COL32(255, 255, 255, 255), "00:12 wide");
    list->PopClipRect();
    // Called here rather than through Draw, because the same draw data is drawn twice, into the
    // whole frame and into the part.
    ImGui::Render();
    SoftFrame whole(64, 48, 0x102030);
    whole.Draw(*ImGui::GetDrawData(), {atlas.pixels, atlas.width, atlas.height}, kAtlasId);
    // The part spans x 13 to 43 and y 9 to 25. The text's clip at 41 falls inside it, at the
    // part's own column 28.
    const int x0 = 13, y0 = 9, w = 31, h = 17;
    // Starts from the pixels the whole frame had before drawing, since the translucent shape
    // blends with what is beneath; x0 and y0 say where in the window the part lies.
    SoftFrame part(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0x102030), x0, y0);
    part.Draw(*ImGui::GetDrawData(), {atlas.pixels, atlas.width, atlas.height}, kAtlasId);
    std::set<uint32_t> shades;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(part, x, y), At(whole, x0 + x, y0 + y)) << x << "," << y;
            shades.insert(At(part, x, y));
        }
    EXPECT_GT(shades.size(), 4u) << "the part holds text over the shape";
}

TEST_F(CpuFrame, CommandsOnOtherTexturesAreLeftOutAndCounted) {
    // The image uses 99 and not kAtlasId. Leaving it out must neither paint its area nor stop the
    // rectangle after it.
    list->AddImage(reinterpret_cast<void*>(99), {0, 0}, {10, 10});
    list->AddRectFilled({20, 0}, {30, 10}, IM_COL32(0, 255, 0, 255));
    SoftFrame f = Draw();
    EXPECT_EQ(f.Skipped(), 1);
    EXPECT_EQ(At(f, 5, 5), 0u);
    EXPECT_EQ(At(f, 25, 5), 0x00FF00u);
}

}  // namespace
}  // namespace lexi
