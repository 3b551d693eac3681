#include "art/BoardPaths.h"

#include "platform/BezierPath.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// Where a letter starts and a point it passes on its way to the origin. The camera rests in
// front of the word and below it, looking up at it: "above" starts high and close to the
// camera, "beside" wide at the camera's height, "behind" below and behind the camera.
struct PathShape {
    const char* id;
    Vec3 start;
    Vec3 via;
};

constexpr PathShape kPaths[] = {
    {"03010", {-10, 36, -40}, {-5, 15, -16}},
    {"03011", {0, 38, -40}, {0, 16, -16}},
    {"03012", {10, 36, -40}, {5, 15, -16}},
    {"03030", {-8, -34, -62}, {-5, -11, -26}},
    {"03031", {0, -36, -64}, {0, -12, -26}},
    {"03032", {8, -34, -62}, {5, -11, -26}},

    {"04010", {-6, 38, -40}, {-9, 16, -14}},
    {"04011", {6, 38, -40}, {9, 16, -14}},
    {"04020", {-36, -20, -40}, {-17, -5, -16}},
    {"04021", {-34, -10, -44}, {-15, -1, -18}},
    {"04022", {34, -10, -44}, {15, -1, -18}},
    {"04023", {36, -20, -40}, {17, -5, -16}},
    {"04030", {-12, -32, -62}, {-8, -10, -24}},
    {"04031", {-4, -36, -64}, {-3, -12, -26}},
    {"04032", {4, -36, -64}, {3, -12, -26}},
    {"04033", {12, -32, -62}, {8, -10, -24}},

    {"05010", {0, 40, -38}, {-8, 17, -14}},
    {"05011", {0, 40, -38}, {8, 17, -14}},
    {"05020", {-38, -22, -38}, {-18, -6, -15}},
    {"05021", {-34, -10, -44}, {-15, -1, -18}},
    {"05022", {0, -46, -26}, {0, -18, -9}},
    {"05023", {34, -10, -44}, {15, -1, -18}},
    {"05024", {38, -22, -38}, {18, -6, -15}},
    {"05030", {-14, -30, -62}, {-9, -9, -24}},
    {"05031", {-7, -34, -64}, {-5, -11, -26}},
    {"05032", {0, -38, -66}, {0, -13, -26}},
    {"05033", {7, -34, -64}, {5, -11, -26}},
    {"05034", {14, -30, -62}, {9, -9, -24}},
};

// The shapes above are drawn at full reach; flights use a little over half of it, so every
// start still lies outside the framed view.
constexpr float kFlightReach = 0.55f;

// A path is laid out in units of its own, this many of them long whatever its reach, and its
// instance is scaled up to the reach: at the layout's speed (10 units a second along the path)
// every flight takes two thirds of a second. The intro's timing is the game's: the last letter
// is shown 0.75 s before the intro ends, so it lands with a few steps to spare, before the
// camera's closing turn and before play opens.
constexpr float kFlightUnits = 6.5f;

// The length of a path of cubic segments, along a fine polyline (well within a step's travel).
float PathLength(const std::vector<Vec3>& p) {
    float length = 0;
    for (size_t i = 0; i + 3 < p.size(); i += 3) {
        Vec3 last = p[i];
        for (int k = 1; k <= 64; ++k) {
            const float t = k / 64.0f, u = 1 - t;
            const Vec3 q = p[i] * (u * u * u) + p[i + 1] * (3 * u * u * t) + p[i + 2] * (3 * u * t * t) + p[i + 3] * (t * t * t);
            length += Vec3::Distance(q, last);
            last = q;
        }
    }
    return length;
}

// A Catmull-Rom curve through start, via and the origin, as two cubic Bezier segments: it
// passes every point with one tangent, so the flight has no kink.
std::vector<Vec3> SmoothThrough(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 before = a - (b - a), after = c + (c - b);
    const Vec3 p[5] = {before, a, b, c, after};
    std::vector<Vec3> out{a};
    for (int i = 1; i <= 2; ++i) {
        out.push_back(p[i] + (p[i + 1] - p[i - 1]) * (1.0f / 6));
        out.push_back(p[i + 1] - (p[i + 2] - p[i]) * (1.0f / 6));
        out.push_back(p[i + 1]);
    }
    return out;
}

}  // namespace

std::vector<std::string> BoardPathIds() {
    std::vector<std::string> ids;
    for (const PathShape& s : kPaths) ids.emplace_back(s.id);
    return ids;
}

std::vector<Vec3> BoardPathPoints(const std::string& id) {
    for (const PathShape& s : kPaths)
        if (id == s.id) return SmoothThrough(s.start * kFlightReach, s.via * kFlightReach, {0, 0, 0});
    return {};
}

void RegisterBoardPaths(Resources& res) {
    for (const PathShape& s : kPaths) {
        auto prefab = std::make_shared<Prefab>();
        prefab->path = std::string("Paths/Path") + s.id;
        std::vector<Vec3> world = BoardPathPoints(s.id);
        const float scale = PathLength(world) / kFlightUnits;
        for (Vec3& q : world) q = q * (1 / scale);
        auto points = std::make_shared<const std::vector<Vec3>>(std::move(world));
        prefab->make = [points, scale](Engine& e) {
            GameObject* root = e.CreateObject("Path");
            root->SetLocalScale({scale, scale, scale});
            root->AddComponent<BezierPath>()->SetPoints(*points);
            return root;
        };
        res.Register<Prefab>(prefab->path, prefab);
    }
}

}  // namespace lexi
