// The play scene end to end with the real board, played the way a person plays it: every tap is
// a pointer press and release at a tile's screen position ("tile NAME", then "tap X Y"), cast
// through the camera. An Easy lesson set is played through its three boards, the typed test is
// answered in its fields, the record is stored; Again replays the same words; a wrong answer
// then ends on the over dialog and stores nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "board/MakeCube.h"
#include "platform/CameraRig.h"
#include "play/Records.h"

using namespace lexi;
using namespace lexi::test;

namespace {

struct BoardTile {
    std::string name;
    int x, y, z, letter, type;
    bool free;
};

// A player that sees the board's faces and which tiles are free, and acts only through the
// pointer.
class Player {
public:
    explicit Player(PlayGame& game) : g(game) {}

    MakeCube* board() {
        GameObject* o = g.engine().Find("Scripts");
        return o ? o->GetComponent<MakeCube>() : nullptr;
    }

    std::vector<BoardTile> Tiles() {
        std::vector<BoardTile> out;
        MakeCube* b = board();
        for (int z = 0; z < b->Model().DefMaxZ(); ++z)
            for (int y = 0; y < b->Model().DefMaxY(); ++y)
                for (int x = 0; x < b->Model().DefMaxX(); ++x) {
                    int slot = b->Model().Tile(x, y, z).childCubeObjIdx;
                    GameObject* t = slot > 0 ? b->TileObject(slot) : nullptr;
                    if (!t) continue;
                    out.push_back({t->Name(), x, y, z, b->Model().Tile(x, y, z).childCubeObjMast, b->Model().Tile(x, y, z).childCubeObjType,
                                   b->Model().CheckOneCanbeSelect(x, y, z) == 0});
                }
        return out;
    }

    // Where "tile NAME" says the tile is.
    std::optional<Vec2> Locate(const std::string& name) {
        std::string a = g.Do("tile " + name);
        size_t x = a.find("\"x\":"), y = a.find("\"y\":");
        if (x == std::string::npos || y == std::string::npos) return std::nullopt;
        return Vec2{std::strtof(a.c_str() + x + 4, nullptr), std::strtof(a.c_str() + y + 4, nullptr)};
    }

    // What a tap at p would hit: nothing off the screen or on a button.
    std::string HitAt(Vec2 p) {
        const Screen& scr = g.engine().screen();
        if (p.x < 0 || p.y < 0 || p.x >= scr.width || p.y >= scr.height) return {};
        if (g.game->Ui().HitTest(p)) return {};
        Camera* cam = g.play()->_camPlayer->GetComponent<Camera>();
        RaycastHit hit;
        if (!Raycast(g.engine(), cam->ScreenPointToRay(p), 2000, hit)) return {};
        return hit.object->Name();
    }

    // A screen point that shows the tile: its centre if nothing covers it, otherwise a visible
    // spot of its surface (as a person would tap the part they can see).
    std::optional<Vec2> TapPoint(const std::string& name) {
        auto centre = Locate(name);
        if (!centre) return std::nullopt;
        if (HitAt(*centre) == name) return centre;
        GameObject* t = g.engine().FindByName(name);
        auto* box = t->GetComponent<BoxCollider>();
        Camera* cam = g.play()->_camPlayer->GetComponent<Camera>();
        const float f[] = {-0.45f, -0.25f, 0, 0.25f, 0.45f};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f})
                for (float u : f)
                    for (float v : f) {
                        float c[3] = {u, v, 0};
                        float local[3];
                        for (int k = 0, m = 0; k < 3; ++k) local[k] = k == axis ? side : c[m++];
                        Vec3 lp{box->center.x + local[0] * box->size.x, box->center.y + local[1] * box->size.y,
                                box->center.z + local[2] * box->size.z};
                        Vec3 s = cam->WorldToScreenPoint(t->TransformPoint(lp));
                        if (s.z <= 0) continue;
                        Vec2 p{s.x, s.y};
                        if (HitAt(p) == name) return p;
                    }
        return std::nullopt;
    }

    void Tap(Vec2 p) { g.Do("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }

    // Waits, as a player would, until the letters have landed, the board takes taps and the
    // camera has reached its target.
    void Settle() {
        g.StepUntil(
            [&] {
                MakeCube* b = board();
                for (int s = 0; s < b->Model().MastStringMax(); ++s) {
                    GameObject* sec = b->MjMastObjSec[s].get();
                    if (sec && Vec3::Distance(sec->WorldPosition(), b->Model().Letter(s).MjMastObjSecPos) > 0.01f) return false;
                }
                GameObject* rig = g.engine().Find("CameraRig");
                GameObject* target = g.engine().Find("CamTarget");
                return g.State().MakeCube.BusyTime <= 0 &&
                       Vec3::Distance(rig->WorldPosition(), target->WorldPosition()) < 0.01f;
            },
            3000);
        g.Step(2);
    }

    // Clears the board in view; true once the board's last pair is gone.
    bool ClearBoard() {
        for (int guard = 0; guard < 400; ++guard) {
            if (g.State().MakeCube.CardAmount == 0) return true;
            Settle();
            MakeCube* b = board();
            auto tiles = Tiles();
            int active = b->Model().SeledMastId();
            int left = active >= 0 ? g.State().MakeCube.CardEveryAmount[active] : 0;
            if (active < 0 || left == 0) {
                // Switch to a letter that still has tiles: one tap on any tile of it.
                for (auto& t : tiles) {
                    if (t.letter == active) continue;
                    if (auto p = TapPoint(t.name)) {
                        Tap(*p);
                        break;
                    }
                }
                ++switches;
                continue;
            }
            if (!TapPair(tiles, active)) {
                ++stuck;
                // Turn the view a little and look again.
                g.Do("press 300 500");
                for (int i = 1; i <= 12; ++i) g.Do("move " + std::to_string(300 + 12 * i) + " 500");
                g.Do("release 444 500");
            }
        }
        return g.State().MakeCube.CardAmount == 0;
    }

    int switches = 0;
    int stuck = 0;
    int pairs = 0;

private:
    bool TapPair(const std::vector<BoardTile>& tiles, int active) {
        std::map<int, std::vector<const BoardTile*>> byFace;
        for (auto& t : tiles)
            if (t.letter == active && t.free) byFace[t.type].push_back(&t);
        for (auto& [face, group] : byFace) {
            if (group.size() < 2) continue;
            for (size_t i = 0; i < group.size(); ++i)
                for (size_t j = i + 1; j < group.size(); ++j) {
                    auto a = TapPoint(group[i]->name), b = TapPoint(group[j]->name);
                    if (!a || !b) continue;
                    int before = g.State().MakeCube.CardAmount;
                    Tap(*a);
                    g.Step(2);
                    Tap(*b);
                    g.Step(2);
                    if (g.State().MakeCube.CardAmount == before - 2) {
                        ++pairs;
                        return true;
                    }
                    return true;  // the board changed under us (a mismatch): look again
                }
        }
        return false;
    }

    PlayGame& g;
};

// The set's three words, from the scene's shared state.
std::vector<std::string> SetWords(PlayGame& g) {
    auto& m = g.State().MenuScript;
    return {m.ExamString[0], m.ExamString[1], m.ExamString[2]};
}

// Plays the three boards of a set; returns the words in the order played.
std::vector<std::string> PlaySet(PlayGame& g, Player& player) {
    std::vector<std::string> played;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(g.UntilPlay()) << "word " << k;
        EXPECT_EQ(g.State().MenuScript.ExamRunIndex, k);
        played.push_back(player.board()->Model().MastString());
        EXPECT_TRUE(player.ClearBoard()) << "board of " << played.back();
        // FinalFlag comes 2 s after the last pair; the first two words then reload the scene.
        int frames = g.StepUntil([&] { return g.play()->GameOverType != 0 || g.State().MenuScript.ExamRunIndex > k; },
                                 400);
        EXPECT_GE(frames, 0);
        g.Step();
    }
    return played;
}

void AnswerTest(PlayGame& g, const std::function<std::string(const std::string&)>& answerFor) {
    PlayScript* p = g.play();
    ASSERT_EQ(p->RunStep, 19999);
    for (int i = 0; i < QuestionAmount; ++i) {
        std::string field = "UiGroup/Canvas/ExamPanel/Exams" + std::to_string(i) + "/InputField";
        g.Do("click " + field);
        g.Do("type " + answerFor(g.State().MenuScript.ExamString[p->FinalExamOrder[i]]));
    }
    g.Step(40);  // past the button lock
    g.Do("click UiGroup/Canvas/ExamPanel/PbSubmit");
}

}  // namespace

namespace {

// What the screen shows: the lens and every object's place, in units far below a pixel, and
// every text. Two views show the same when their texts are equal and no place moved by more
// than one such unit (a camera easing onto its target creeps by that long after it looks still).
struct Shown {
    std::vector<long long> places;
    std::string texts;
    explicit Shown(PlayGame& g) {
        auto put = [this](float x, float perUnit) { places.push_back(std::llround(static_cast<double>(x) * perUnit)); };
        for (const auto& o : g.engine().Objects()) {
            if (!o->ActiveInHierarchy()) continue;
            const Vec3 p = o->WorldPosition();
            const Quat q = o->WorldRotation();
            for (float c : {p.x, p.y, p.z}) put(c, 1e4f);
            for (float c : {q.w, q.x, q.y, q.z}) put(c, 1e5f);
            if (auto* cam = o->GetComponent<Camera>()) put(cam->FieldOfView(), 1e4f);
            if (auto* t = o->GetComponent<Text>()) texts += t->GetText() + "\n";
        }
    }
    bool operator==(const Shown& o) const {
        if (texts != o.texts || places.size() != o.places.size()) return false;
        for (size_t i = 0; i < places.size(); ++i)
            if (std::llabs(places[i] - o.places[i]) > 1) return false;
        return true;
    }
};

}  // namespace

TEST(PlayScene, AStillBoardWithALetterOpenTellsTheStepOfItsNextChange) {
    // A window whose screen stood still sleeps until the step the game names. With a letter
    // open the lens has eased onto it and the clock runs: nothing on screen may change before
    // the step named (a step later at most counts as in it: the clock counts in float).
    PlayGame::Options o;
    o.fakeBoard = false;
    o.before = [](SharedState& s) {
        s.MenuScript.SelDiff = 0;
        s.MenuScript.SelFun = 0;
        s.MenuScript.SelLevel[0] = 0;
    };
    PlayGame g(o);
    g.Step();
    Player player(g);
    ASSERT_TRUE(g.UntilPlay());
    player.Settle();
    Camera* cam = g.play()->_camPlayer->GetComponent<Camera>();
    const float wordLens = cam->FieldOfView();
    for (const auto& t : player.Tiles()) {
        if (!t.free) continue;
        if (auto p = player.TapPoint(t.name)) {
            player.Tap(*p);
            break;
        }
    }
    ASSERT_GE(g.StepUntil([&] { return player.board()->Model().SeledMastId() >= 0; }, 60), 0) << "a letter is open";
    // Still: half a second without a change (the window sleeps after that much).
    int quiet = 0;
    Shown still(g);
    for (int i = 0; i < 1800 && quiet < 30; ++i) {
        g.Step();
        Shown now(g);
        quiet = now == still ? quiet + 1 : 0;
        if (quiet == 0) still = now;
    }
    ASSERT_EQ(quiet, 30) << "the lens comes to rest";
    EXPECT_LT(cam->FieldOfView(), wordLens - 1) << "narrowed onto the open letter";
    int changes = 0;
    const double end = g.engine().Time() + 6;
    while (g.engine().Time() < end) {
        const double ahead = g.engine().NextWake();
        ASSERT_LE(ahead, 1.0 + 1e-6) << "the clock's next second at the latest";
        const int steps = std::max(1, static_cast<int>(std::ceil(ahead * 60 - 1e-6)));
        const Shown before(g);
        g.Step(steps - 1);
        ASSERT_TRUE(Shown(g) == before) << "changed before the step it named, at " << g.engine().Time();
        g.Step();
        if (Shown(g) == before) g.Step();
        if (!(Shown(g) == before)) ++changes;
    }
    EXPECT_GE(changes, 5);
}

TEST(PlayScene, EasyLessonPlayedThroughTheCameraThenAgainThenFailed) {
    PlayGame::Options o;
    o.fakeBoard = false;
    o.before = [](SharedState& s) {
        s.MenuScript.SelDiff = 0;
        s.MenuScript.SelFun = 0;
        s.MenuScript.SelLevel[0] = 0;
        s.MenuScript.ExamRunIndex = 0;
        s.MenuScript.RestartMode = 0;
    };
    PlayGame g(o);
    g.Step();
    if (!g.engine().Find("Scripts")->GetComponent<MakeCube>()) GTEST_SKIP() << "no board in the play scene yet";
    Player player(g);

    // ---- The lesson: three boards, the test answered right, the final dialog, the record.
    std::vector<std::string> played = PlaySet(g, player);
    EXPECT_EQ(played, (std::vector<std::string>{"cat", "sun", "red"}));
    EXPECT_EQ(SetWords(g), played);
    float clock = g.play()->CurrentRunTime;
    EXPECT_GT(clock, 2);
    AnswerTest(g, [](const std::string& w) { return w; });
    ASSERT_GE(g.StepUntil([&] { return g.Active("UiGroup/Canvas/FinalPanel"); }, 400), 0);
    EXPECT_FALSE(g.Active("UiGroup/Canvas/OverPanel"));
    Prefs& prefs = g.engine().prefs();
    EXPECT_EQ(prefs.GetInt("RecordRunLevelMax0"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("RecordTime0_0"), clock);
    EXPECT_EQ(prefs.GetInt("RecordCount0_0"), 1);
    EXPECT_NE(g.Do("state").find("\"UiGroup/Canvas/MenuPanel/TimeText\":\"" + FormatPlayTime(clock) + "\""),
              std::string::npos);

    // ---- Again: the same three words in the same order.
    g.Step(40);
    g.Do("click UiGroup/Canvas/FinalPanel/PbAgain");
    EXPECT_EQ(g.State().MenuScript.RestartMode, 1);
    played = PlaySet(g, player);
    EXPECT_EQ(played, (std::vector<std::string>{"cat", "sun", "red"}));

    // ---- One wrong answer: the over dialog, and the record stays as it was.
    int wrong = 0;
    AnswerTest(g, [&](const std::string& w) { return wrong++ == 1 ? w + "x" : w; });
    ASSERT_GE(g.StepUntil([&] { return g.Active("UiGroup/Canvas/OverPanel"); }, 400), 0);
    EXPECT_FALSE(g.Active("UiGroup/Canvas/FinalPanel"));
    EXPECT_EQ(prefs.GetInt("RecordRunLevelMax0"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("RecordTime0_0"), clock);
    EXPECT_EQ(prefs.GetInt("RecordCount0_0"), 1);

    RecordProperty("pairs", player.pairs);
    RecordProperty("letter_switches", player.switches);
    RecordProperty("looked_again", player.stuck);
    std::printf("pairs %d, letter switches %d, turned to look again %d\n", player.pairs, player.switches,
                player.stuck);
}
