// The Bezier path component, the intro paths, the letter followers and the two-stage mover.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "art/BoardPaths.h"
#include "layout/MoveToPos.h"
#include "layout/PathFollower.h"
#include "platform/BezierPath.h"

using namespace lexi;
using namespace lexi::test;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A straight path of the given length along +x, handles at the thirds.
std::vector<Vec3> Straight(float length) { return {{0, 0, 0}, {length / 3, 0, 0}, {2 * length / 3, 0, 0}, {length, 0, 0}}; }

const std::vector<Vec3> kCurve = {{0, 0, 0}, {10, 25, 0}, {30, -20, 5}, {40, 0, 10}, {50, 20, 15}, {20, 30, -10}, {0, 10, 0}};

Vec3 Bezier(const std::vector<Vec3>& p, size_t seg, double t) {
    double u = 1 - t;
    auto at = [&](int i) { return p[seg * 3 + static_cast<size_t>(i)]; };
    return at(0) * static_cast<float>(u * u * u) + at(1) * static_cast<float>(3 * u * u * t) +
           at(2) * static_cast<float>(3 * u * t * t) + at(3) * static_cast<float>(t * t * t);
}

}  // namespace

TEST(Path, StraightLineDistancesAndEndModes) {
    Engine e;
    auto* path = e.CreateObject("P")->AddComponent<BezierPath>();
    path->SetPoints(Straight(3));
    EXPECT_NEAR(path->Length(), 3, 1e-5);
    struct Case {
        float d;
        EndOfPath mode;
        float x;
    };
    const Case cases[] = {{1.5f, EndOfPath::Stop, 1.5f}, {5, EndOfPath::Stop, 3},    {-1, EndOfPath::Stop, 0},
                          {4, EndOfPath::Loop, 1},        {-1, EndOfPath::Loop, 2},   {4, EndOfPath::Reverse, 2},
                          {7, EndOfPath::Reverse, 1},     {6, EndOfPath::Reverse, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(path->LocalPointAtDistance(c.d, c.mode).x, c.x, 1e-4) << c.d << " mode " << static_cast<int>(c.mode);
}

TEST(Path, PointAtDistanceIsExactAlongACurve) {
    Engine e;
    auto* path = e.CreateObject("P")->AddComponent<BezierPath>();
    path->SetPoints(kCurve);
    // A fine polyline as the reference: its cumulative length at every sample.
    const int n = 200000;
    std::vector<Vec3> pts;
    std::vector<double> cum{0};
    for (size_t seg = 0; seg < 2; ++seg)
        for (int i = (seg == 0 ? 0 : 1); i <= n; ++i) {
            Vec3 p = Bezier(kCurve, seg, static_cast<double>(i) / n);
            if (!pts.empty()) cum.push_back(cum.back() + Vec3::Distance(p, pts.back()));
            pts.push_back(p);
        }
    const double length = cum.back();
    EXPECT_NEAR(path->Length(), length, 1e-3 * length);
    for (double frac : {0.0, 0.1, 0.37, 0.5, 0.51, 0.8, 0.999, 1.0}) {
        const double d = frac * length;
        size_t i = static_cast<size_t>(std::lower_bound(cum.begin(), cum.end(), d) - cum.begin());
        i = std::min(i, pts.size() - 1);
        const float tol = static_cast<float>(1e-3 * length);
        ExpectNear(path->LocalPointAtDistance(static_cast<float>(d)), pts[i], tol, "at " + std::to_string(frac));
        // And the closest distance to that point gives the distance back.
        EXPECT_NEAR(path->ClosestDistanceToPoint(pts[i]), d, tol) << frac;
    }
    // A point off the path is nearest to the path's start here.
    EXPECT_NEAR(path->ClosestDistanceToPoint({-10, -5, 0}), 0, 1e-3 * length);
}

TEST(Path, WorldPlacementAndRotation) {
    Engine e;
    GameObject* o = e.CreateObject("P");
    auto* path = o->AddComponent<BezierPath>();
    path->SetPoints(Straight(10));
    o->SetLocalPosition({5, 1, 2});
    ExpectNear(path->PointAtDistance(4), {9, 1, 2}, 1e-4f);
    EXPECT_NEAR(path->ClosestDistanceToPoint({8, 7, 2}), 3, 1e-3);
    // Along +x: looking down the path turns +z onto +x.
    ExpectNear(path->RotationAtDistance(2).Rotate({0, 0, 1}), {1, 0, 0}, 1e-4f);
}

TEST(Path, ChangeListenersHearEditsAndCanLeave) {
    Engine e;
    auto* path = e.CreateObject("P")->AddComponent<BezierPath>();
    int a = 0, b = 0;
    int idB = 0;
    path->AddChangeListener([&] {
        ++a;
        path->RemoveChangeListener(idB);  // one listener removing another mid-call
    });
    idB = path->AddChangeListener([&] { ++b; });
    path->SetPoints(Straight(2));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    path->NotifyChanged();
    EXPECT_EQ(a, 2);
    // A path of fewer than four points has no length and answers with its first point.
    path->SetPoints({{1, 2, 3}});
    EXPECT_EQ(path->Length(), 0);
    ExpectNear(path->LocalPointAtDistance(5), {1, 2, 3}, 0);
}

TEST(Path, IntroPathsStartFarAwayAndEndAtTheirOrigin) {
    for (const std::string& id : BoardPathIds()) {
        auto points = BoardPathPoints(id);
        ASSERT_EQ(points.size(), 7u) << id;
        ExpectNear(points.back(), {0, 0, 0}, 0, id);
        // Smooth: the handles on either side of the middle anchor are in line with it.
        Vec3 in = points[3] - points[2], out = points[4] - points[3];
        EXPECT_NEAR(Vec3::Dot(in.Normalized(), out.Normalized()), 1, 1e-5) << id;
        const Vec3 s = points.front();
        EXPECT_GE(s.Length(), 20) << id;  // far enough to start outside the framed view
        switch (id[3]) {
            case '1': EXPECT_TRUE(s.y > std::fabs(s.x) && s.z < 0) << id; break;                  // above, near the camera
            case '2': EXPECT_TRUE(std::fabs(s.x) > std::fabs(s.y) || s.y < -std::fabs(s.z)) << id; break;  // beside (or below)
            case '3': EXPECT_TRUE(s.z < 0 && s.y < 0 && -s.z > -s.y) << id; break;                // behind the camera
            default: ADD_FAILURE() << id;
        }
    }
    EXPECT_TRUE(BoardPathPoints("09999").empty());
}

TEST(Path, FollowerArrivesOnTimeAndRevealsWhenItsDelayEnds) {
    Engine e;
    GameObject* pathObj = e.CreateObject("Path");
    pathObj->AddComponent<BezierPath>()->SetPoints(Straight(25));
    GameObject* sec = e.CreateObject("Sec");
    auto* f = sec->AddComponent<PathFollower>();
    f->pathInstance = pathObj;
    f->Speed = 10;
    f->DelayTime = 0.5f;
    e.Step(kDt);  // start-up: on the path's start
    EXPECT_EQ(f->endMode, 2);
    EXPECT_NEAR(f->TotalTime, 25, 1e-4);
    f->StartFlag = 1;
    int frames = 0;
    while (f->StartFlag == 1) {
        e.Step(kDt);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(f->StartFlag, 2);
    EXPECT_EQ(sec->WorldPosition().x, 0);  // the frame the delay runs out the section stays
    int flying = 0;
    while (sec->WorldPosition().x < 25 - 1e-4f) {
        e.Step(kDt);
        ++flying;
        ASSERT_LT(flying, 1000);
    }
    EXPECT_NEAR(flying * kDt, 2.5f, kDt + 1e-4f);
    e.Step(kDt);
    EXPECT_NEAR(sec->WorldPosition().x, 25, 1e-4);
}

TEST(Path, SpinningLettersTurnOnceAndComeToRestUnturned) {
    for (bool spin : {true, false}) {
        Engine e;
        GameObject* pathObj = e.CreateObject("Path");
        pathObj->AddComponent<BezierPath>()->SetPoints(Straight(20));
        GameObject* sec = e.CreateObject("Sec");
        auto* f = sec->AddComponent<PathFollower>();
        f->pathInstance = pathObj;
        f->Speed = 10;
        f->DelayTime = 0.01f;
        f->RotFreeFlag = spin;
        f->StartFlag = 1;
        e.Step(kDt);
        e.Step(kDt);  // delay out
        for (int i = 0; i < 60; ++i) e.Step(kDt);  // one second: half the path
        const float yaw = sec->LocalRotation().ToEuler().y;
        if (spin) EXPECT_NEAR(yaw, f->distanceTravelled / 20 * 360, 1e-2);
        else EXPECT_NEAR(yaw, 0, 1e-4);
        for (int i = 0; i < 90; ++i) e.Step(kDt);
        ExpectNear(sec->LocalRotation().Rotate({0, 0, 1}), {0, 0, 1}, 1e-5f);
        EXPECT_NEAR(sec->WorldPosition().x, 20, 1e-4);
    }
}

TEST(Path, LettersOfTheFirstThreeLetterRecordAppearOnTheirDelays) {
    // Find a seed whose draw is TabDef3 entry 0 (delays 0.5, 1.0, 1.5 s at one depth).
    for (unsigned seed = 1; seed < 200; ++seed) {
        BoardRig rig(seed);
        rig.Build("cat");
        MakeCube& b = *rig.board;
        if (b.Model().Letter(0).MjMastPathStr != "03010" || b.Model().Letter(1).MjMastPathStr != "03011" || b.Model().Letter(1).MjMastObjSecPos.z != -20) continue;
        ASSERT_TRUE(rig.StepUntil([&] { return b.RunStep == 1003; }, 5));
        const double armed = rig.engine.Time();
        double shown[3] = {-1, -1, -1}, ready = -1;
        while (rig.engine.Time() - armed < 4) {
            rig.Steps(1);
            for (int s = 0; s < 3; ++s)
                if (shown[s] < 0 && b.MjMastObjSec[static_cast<size_t>(s)]->LocalScale().x == 1)
                    shown[s] = rig.engine.Time() - armed;
            if (ready < 0 && rig.st().ReadyStartFlag == 2) ready = rig.engine.Time() - armed;
        }
        const double want[3] = {0.5, 1.0, 1.5};
        // Start-up of the followers, the countdown and the board's reveal: up to three frames late.
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(shown[s], want[s] + 1.5 * kDt, 1.5 * kDt + 1e-4) << s;
        EXPECT_NEAR(ready, 2.25, 2 * kDt);
        return;
    }
    FAIL() << "no seed drew the first record";
}

TEST(Path, LettersWithoutAPathRestOnTheirLayoutPosition) {
    BoardRig rig(5);
    rig.Build("cat");
    MakeCube& b = *rig.board;
    const struct {
        const char* path;
        Vec3 pos;
    } letters[] = {{"09999", {3, 0, -20}},   // names no asset
                   {"00123", {9, 0, -20}}};  // no intro path at all
    for (int s = 0; s < 2; ++s) {
        BoardLetter l = b.Model().Letter(s);
        l.MjMastPathStr = letters[s].path;
        l.MjMastObjSecPos = letters[s].pos;
        b.Model().SetLetter(s, l);
    }
    BoardRig::TakeLog();
    const int before = static_cast<int>(rig.engine.Objects().size());
    b.InitMastObjSec(2);
    EXPECT_TRUE(BoardRig::Logged(BoardRig::TakeLog(), "Resource not found: prefab \"Paths/Path09999\""));
    EXPECT_EQ(static_cast<int>(rig.engine.Objects().size()), before + 2);  // two sections, no path instance
    EXPECT_EQ(b.Follower(0), nullptr);
    EXPECT_EQ(b.Follower(1), nullptr);
    EXPECT_EQ(b.MjMastObjSec[0]->LocalPosition(), (Vec3{3, 0, -20}));
    EXPECT_EQ(b.MjMastObjSec[1]->LocalPosition(), (Vec3{9, 0, -20}));
}

TEST(Path, MoveToPosWaitsMovesWaitsMoves) {
    Engine e;
    GameObject* o = e.CreateObject("Mover");
    auto* m = o->AddComponent<MoveToPos>();
    m->Step = 1;
    m->DesPostion0 = {10, 0, 0};
    m->DesPostion1 = {10, 10, 0};
    auto runUntilStep = [&](int step) {
        int frames = 0;
        while (m->Step != step && frames < 1000) {
            e.Step(kDt);
            ++frames;
        }
        return frames;
    };
    EXPECT_NEAR(runUntilStep(2) * kDt, 0.3f, 1.5f * kDt);
    EXPECT_NEAR(runUntilStep(3) * kDt, 0.5f, 1.5f * kDt);
    EXPECT_EQ(o->WorldPosition(), (Vec3{10, 0, 0}));  // 5 units/s for 0.5 s falls short: it jumps
    EXPECT_NEAR(runUntilStep(4) * kDt, 0.1f, 1.5f * kDt);
    runUntilStep(-1);
    EXPECT_EQ(o->WorldPosition(), (Vec3{10, 10, 0}));
    const int frames = runUntilStep(7);
    EXPECT_EQ(frames, 1000);  // idle from then on
}
