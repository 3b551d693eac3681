// The engine core: objects, transforms, components, messages, destruction and scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

using namespace lexi;

namespace {

// Writes each call it gets into a list shared by several recorders, which makes the order between
// components visible. The list is only borrowed and must outlive every step and message.
struct Recorder : Component {
    std::vector<std::string>* events;
    std::string tag;
    Recorder(std::vector<std::string>* e, std::string t) : events(e), tag(std::move(t)) {}
    void Awake() override {
        events->push_back(tag + ".Awake");
        // Handlers are registered in Awake, so a component takes messages before its first step
        // and even if it never starts.
        OnMessage("Ping", [this](const MessageArg& a) { events->push_back(tag + ".Ping" + ArgString(a)); });
    }
    void Start() override { events->push_back(tag + ".Start"); }
    void Update(float) override { events->push_back(tag + ".Update"); }
    void OnGUI() override { events->push_back(tag + ".OnGUI"); }
};

// Rotations go through rounded sines and cosines, so exact comparison would fail on results such
// as a cosine of 90 degrees that is not quite 0.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Engine, FindsByPathIgnoringTrailingSlashAndInactiveObjects) {
    Engine e;
    GameObject* a = e.CreateObject("A");
    GameObject* b = e.CreateObject("B", a);
    GameObject* c = e.CreateObject("C", b);
    // C keeps its own active flag; only its parent is off. It must still be found by path, yet
    // count as inactive.
    b->SetActive(false);
    EXPECT_EQ(e.Find("A/B/C"), c);
    EXPECT_EQ(e.Find("A/B/C/"), c);
    EXPECT_EQ(e.Find("/A/B"), b);
    EXPECT_EQ(e.Find("A/X"), nullptr);
    EXPECT_EQ(e.Find(""), nullptr);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_EQ(c->Path(), "A/B/C");
}

TEST(Engine, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    Engine e;
    GameObject* a = e.CreateObject("A");
    GameObject* b = e.CreateObject("B", a);
    GameObject* c = e.CreateObject("C", b);
    GameObject* off = e.CreateObject("Off");
    off->SetActive(false);
    struct Change {
        std::function<void()> make;
        bool cActive;
    };
    // Each row acts on the state the rows before it left, so their order matters. For example, the
    // fifth row moves B under an inactive object, and the sixth turns that object on, which must
    // reach C two levels down without B or C being touched.
    const Change changes[] = {
        {[] {}, true},
        {[&] { a->SetActive(false); }, false},
        {[&] { a->SetActive(false); }, false},
        {[&] { a->SetActive(true); }, true},
        {[&] { b->SetParent(off); }, false},
        {[&] { off->SetActive(true); }, true},
        {[&] { off->SetActive(false); }, false},
        {[&] { b->SetParent(a); }, true},
        {[&] { c->SetActive(false); }, false},
        {[&] { c->SetActive(true); }, true},
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i].make();
        EXPECT_EQ(c->ActiveInHierarchy(), changes[i].cActive) << "change " << i;
        // B has the same state as C except when C's own flag is what is off. That is the case only
        // at change 8: C is inactive, everything above it is active, so B is expected active.
        EXPECT_EQ(b->ActiveInHierarchy(), changes[i].cActive || !c->ActiveSelf()) << "change " << i;
    }
    // A component that deactivates a parent during a step stops the components below it from
    // the next call on, within the same step.
    std::vector<std::string> ev;
    struct Switch : Component {
        GameObject* target;
        explicit Switch(GameObject* t) : target(t) {}
        void Update(float) override { target->SetActive(false); }
    };
    // Switch must be added before the recorder, because updates run in the order the components
    // were added, although C is older than S. All starts come before the first update, so the
    // recorder still gets Start; then B goes off and neither Update nor OnGUI reaches it.
    e.CreateObject("S")->AddComponent<Switch>(b);
    c->AddComponent<Recorder>(&ev, "c");
    e.Step(0.016f);
    EXPECT_EQ(ev, (std::vector<std::string>{"c.Awake", "c.Start"}));
}

TEST(Engine, NextWakeIsTheSoonestAskedForInTheLastStep) {
    Engine e;
    // Asks for every wake time in its list on each update, so a test changes the requests by
    // editing the list between steps.
    struct Timer : Component {
        std::vector<double> asks;
        void Update(float) override {
            for (double a : asks) engine().WakeIn(a);
        }
    };
    auto* a = e.CreateObject("A")->AddComponent<Timer>();
    auto* b = e.CreateObject("B")->AddComponent<Timer>();
    e.Step(0.016f);
    EXPECT_EQ(e.NextWake(), Engine::kNoWake);
    // The smaller time comes second in the list, and the other component asks later for 0.6, so
    // neither the first nor the last request may win, only the smallest.
    a->asks = {0.9, 0.4};
    b->asks = {0.6};
    e.Step(0.016f);
    EXPECT_EQ(e.NextWake(), 0.4);
    a->asks.clear();
    e.Step(0.016f);
    EXPECT_EQ(e.NextWake(), 0.6) << "asked anew every step, or forgotten";
    b->asks.clear();
    e.Step(0.016f);
    EXPECT_EQ(e.NextWake(), Engine::kNoWake);
}

TEST(Engine, EulerAnglesTurnZThenXThenY) {
    // 270 degrees about x shows a tile's top (+y) towards a camera that looks along +z.
    ExpectNear(Quat::Euler(270, 0, 0).Rotate({0, 1, 0}), {0, 0, -1});
    ExpectNear(Quat::Euler(0, 90, 0).Rotate({0, 0, 1}), {1, 0, 0});
    // z first, then x: (1,0,0) -> z90 -> (0,1,0) -> x90 -> (0,0,1)
    ExpectNear(Quat::Euler(90, 0, 90).Rotate({1, 0, 0}), {0, 0, 1});
    // Different angle triples can describe the same rotation, so the angles themselves are not
    // compared. The vector {1, 2, 3} lies on no axis, so a turn about any one axis would move it.
    Vec3 e = Quat::Euler(30, 200, 10).ToEuler();
    Quat back = Quat::Euler(e);
    ExpectNear(back.Rotate({1, 2, 3}), Quat::Euler(30, 200, 10).Rotate({1, 2, 3}));
}

TEST(Engine, WorldAndLocalPositionsFollowParents) {
    Engine e;
    GameObject* root = e.CreateObject("Root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalEuler({0, 90, 0});
    root->SetLocalScale({2, 2, 2});
    GameObject* child = e.CreateObject("Child", root);
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0,0,1) doubled is (0,0,2), turned 90 degrees about y
    // it is (2,0,0), and the root's place makes it (12,0,0).
    ExpectNear(child->WorldPosition(), {12, 0, 0});
    child->SetWorldPosition({10, 4, 0});
    // The way back: (10,4,0) less the root's place is (0,4,0), the turn about y leaves it alone,
    // and halving gives (0,2,0).
    ExpectNear(child->LocalPosition(), {0, 2, 0});
    // A parent scaled to zero (a hidden letter) must not poison its children with NaN.
    root->SetLocalScale({0, 0, 0});
    child->SetWorldPosition({5, 5, 5});
    EXPECT_FALSE(std::isnan(child->LocalPosition().x));
}

TEST(Engine, StepRunsStartOnceThenUpdateThenInterfacePass) {
    Engine e;
    std::vector<std::string> ev;
    GameObject* o = e.CreateObject("O");
    o->AddComponent<Recorder>(&ev, "a");
    o->AddComponent<Recorder>(&ev, "b");
    e.Step(1.0f / 60);
    e.Step(1.0f / 60);
    // Awake runs inside AddComponent, before any step. Each phase then passes over all components
    // before the next phase begins, and the second step has no Start.
    std::vector<std::string> want = {"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "b.Update",
                                     "a.OnGUI", "b.OnGUI", "a.Update", "b.Update", "a.OnGUI", "b.OnGUI"};
    EXPECT_EQ(ev, want);
    EXPECT_EQ(e.Frame(), 2);
    EXPECT_NEAR(e.Time(), 2.0 / 60, 1e-6);
}

TEST(Engine, InactiveObjectsDoNotRunAndMessagesNeedNoReceiver) {
    Engine e;
    std::vector<std::string> ev;
    GameObject* o = e.CreateObject("O");
    o->AddComponent<Recorder>(&ev, "a");
    o->SetActive(false);
    e.Step(0.016f);
    // Awake had already run when the object was switched off; Start waits for a step in which the
    // object is active.
    EXPECT_EQ(ev, std::vector<std::string>{"a.Awake"});
    o->SendMessage("Ping", 7);
    o->SendMessage("Nobody", std::string("x"));
    // The message reached an inactive object, and the one without a handler added nothing after
    // it.
    EXPECT_EQ(ev.back(), "a.Ping7");
}

TEST(Engine, DestructionHappensAtEndOfStepAndHandlesTurnEmpty) {
    Engine e;
    GameObject* p = e.CreateObject("P");
    GameObject* c = e.CreateObject("C", p);
    // The handle is on the child while only the parent is destroyed, so it also shows that
    // destruction takes the whole subtree. The plain pointers p and c must not be used after the
    // step.
    ObjRef ref = c;
    e.Destroy(p);
    EXPECT_TRUE(ref);  // still there until the step ends
    e.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(e.Find("P"), nullptr);
}

TEST(Engine, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    Engine e;
    int builds = 0;
    e.RegisterScene("One", [&](Engine& en) { en.CreateObject("InOne"); ++builds; });
    e.RegisterScene("Two", [&](Engine& en) { en.CreateObject("InTwo"); ++builds; });
    e.LoadSceneNow("One");
    // Created while One is the current scene, so it would go with that scene if it were not marked
    // as persistent.
    GameObject* keeper = e.CreateObject("Keeper");
    e.DontDestroyOnLoad(keeper);
    e.LoadScene("Two");
    e.LoadScene("One");  // the first request of a step wins
    EXPECT_NE(e.Find("InOne"), nullptr);  // nothing happens before the step ends
    e.Step(0.016f);
    EXPECT_EQ(e.SceneName(), "Two");
    EXPECT_EQ(e.Find("InOne"), nullptr);
    EXPECT_NE(e.Find("InTwo"), nullptr);
    EXPECT_NE(e.Find("Keeper"), nullptr);
    Log::Get().ClearCaptured();
    e.LoadSceneNow("Nowhere");
    EXPECT_EQ(Log::Get().Captured().back(), "Scene not found: Nowhere");
}

TEST(Engine, RandomRangeExcludesHighAndEmptyRangeGivesLow) {
    Random r(42);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    // A reversed range counts as empty too: it gives its low end instead of failing.
    EXPECT_EQ(r.Range(5, 2), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

// The draws a seed gives are fixed numbers, whatever standard library the build has: the
// browser build must replay the desktop's seeded games draw for draw.
TEST(Engine, RandomDrawsAreTheSameOnEveryLibrary) {
    struct Case {
        uint32_t seed;
        int low, high;
        std::vector<int> draws;
    };
    // The second row spans 4294967294 values, more than an int holds, so the width has to be
    // worked out in a wider or unsigned type. In the third row 0 is the only value the range
    // allows.
    const Case cases[] = {
        {5, 0, 10, {2, 0, 8, 8, 2, 3, 9, 9}},
        {42, -2147483647, 2147483647, {-538846106}},
        {1, 0, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(r.Range(c.low, c.high), c.draws[i]) << c.seed << " #" << i;
    }
    Random big(42);
    // This one-value draw comes first on purpose of the number below: how far it moves the
    // generator on is thereby fixed as well.
    big.Range(0, 1);
    EXPECT_EQ(big.Range(100, 2000000000), 1593085988);
    Random f(7);
    // Hexadecimal literals give the floats exactly, so the draws can be compared bit for bit
    // without a tolerance.
    for (float want : {-0x1.b1dc3ep-1f, -0x1.17346cp-1f, 0x1.1ea308p-1f, -0x1.72bebp-2f}) EXPECT_EQ(f.RangeFloat(-1, 1), want);
}

TEST(Engine, MissingResourceIsNullWithOneLogLine) {
    Engine e;
    Log::Get().ClearCaptured();
    EXPECT_EQ(e.resources().Load<Prefab>("MjCube/Nothing"), nullptr);
    EXPECT_EQ(e.resources().Load<Prefab>("MjCube/Nothing"), nullptr);
    // The second request for the same path adds no line. The count is taken before the calls
    // below, so nothing they log can change it.
    EXPECT_EQ(Log::Get().Captured().size(), 1u);
    EXPECT_EQ(e.Instantiate(nullptr), nullptr);
    EXPECT_EQ(e.resources().LoadText("../etc/passwd"), nullptr);
}

// A tap shorter than one step puts both events in the queue between two latches. The first latch
// shows the press, the second the release and the third nothing, so a step never sees both at
// once.
TEST(Engine, InputLatchSplitsAPressAndReleaseOfOneStep) {
    InputQueue q;
    q.PointerDown({10, 10});
    q.PointerUp({10, 10});
    InputState s1 = q.Latch();
    InputState s2 = q.Latch();
    InputState s3 = q.Latch();
    EXPECT_TRUE(s1.buttonDown);
    EXPECT_FALSE(s1.buttonUp);
    EXPECT_TRUE(s2.buttonUp);
    EXPECT_FALSE(s3.buttonDown || s3.buttonUp);
    // A stray release with nothing held is dropped, and does not cut the next press short.
    q.PointerUp({0, 0});
    // This latch is where the stray release must vanish. If it stayed queued, it would show as a
    // release after the next press, while the button is still held.
    q.Latch();
    q.PointerDown({0, 0});
    EXPECT_TRUE(q.Latch().buttonDown);
    EXPECT_FALSE(q.Latch().buttonUp);
}

TEST(Engine, MouseAxesAreZeroWhileTheButtonIsUp) {
    InputQueue q;
    q.PointerMove({100, 100});
    // Takes (100,100) as the starting point, so the next move is a real 50 pixels and the zero
    // below comes from the button being up, not from a missing earlier position.
    q.Latch();
    q.PointerMove({150, 80});
    InputState idle = q.Latch();
    EXPECT_EQ(idle.mouseX, 0);
    q.PointerDown({150, 80});
    // Latches the press at (150,80), so the drag is measured from there: 10 to the right, and from
    // row 80 up to row 60.
    q.Latch();
    q.PointerMove({160, 60});
    InputState drag = q.Latch();
    EXPECT_FLOAT_EQ(drag.mouseX, 10 * InputQueue::kAxisPerPixel);
    EXPECT_FLOAT_EQ(drag.mouseY, 20 * InputQueue::kAxisPerPixel);  // up is positive
}

TEST(Ui, ButtonsScrolledOutOfTheirViewportTakeNoTaps) {
    Engine e;
    e.screen() = {1080, 1080, 96};
    UiSystem ui(e);
    GameObject* view = e.CreateObject("View");
    auto* sv = view->AddComponent<ScrollView>();
    sv->Place(0, 0, 540, 300, 1080, 200);  // rows 200..400
    GameObject* content = e.CreateObject("Content", view);
    content->AddComponent<Widget>();
    // 1000 units of content in a viewport of 200 leave 800 to scroll, so a value of 0.5 moves the
    // content by 400.
    sv->SetContentHeight(1000);
    GameObject* below = e.CreateObject("Below", content);
    auto* b = below->AddComponent<Button>();
    b->Place(0.5f, 0, 0, 500, 200, 100);  // rows 650..750 inside the content: outside the viewport
    // The point is the button's own centre: the viewport's top at 200 plus 500. Only the clipping
    // by the viewport can make this miss.
    EXPECT_EQ(ui.HitTest({540, 700}), nullptr);
    sv->SetValue(0.5f);  // scrolled half way: 400 units up, the button shows at rows 250..350
    // The rectangle must already include the scroll, with no step in between: centre 700 less 400
    // is 300, the middle of the viewport.
    Rect r = b->ScreenRect();
    EXPECT_FLOAT_EQ(r.Center().y, 300);
    EXPECT_EQ(ui.HitTest(r.Center()), b);
}
