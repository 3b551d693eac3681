#include "art/BoardPaths.h"

#include "platform/BezierPath.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// Where a letter starts and a point it passes on its way to the origin. The camera rests
// about 60 units in front of the word (-z): "above" starts 40 up and a little forward,
// "beside" starts wide and close to the camera, "behind" starts just behind the camera.
struct PathShape {
    const char* id;
    Vec3 start;
    Vec3 via;
};

constexpr PathShape kPaths[] = {
    {"03010", {-12, 40, -14}, {-6, 15, -8}},
    {"03011", {0, 42, -14}, {0, 16, -8}},
    {"03012", {12, 40, -14}, {6, 15, -8}},
    {"03030", {-10, 10, -66}, {-8, 9, -28}},
    {"03031", {0, 14, -68}, {0, 11, -28}},
    {"03032", {10, 10, -66}, {8, 9, -28}},

    {"04010", {-8, 42, -16}, {-10, 17, -4}},
    {"04011", {8, 42, -16}, {10, 17, -4}},
    {"04020", {-46, 4, -36}, {-21, 9, -14}},
    {"04021", {-42, 14, -30}, {-17, 13, -10}},
    {"04022", {42, 14, -30}, {17, 13, -10}},
    {"04023", {46, 4, -36}, {21, 9, -14}},
    {"04030", {-14, 8, -66}, {-10, 7, -26}},
    {"04031", {-5, 16, -68}, {-4, 11, -28}},
    {"04032", {5, 16, -68}, {4, 11, -28}},
    {"04033", {14, 8, -66}, {10, 7, -26}},

    {"05010", {0, 44, -12}, {-8, 18, -6}},
    {"05011", {0, 44, -12}, {8, 18, -6}},
    {"05020", {-48, 2, -34}, {-23, 8, -12}},
    {"05021", {-42, 16, -28}, {-17, 13, -8}},
    {"05022", {0, -40, -30}, {0, -14, -10}},
    {"05023", {42, 16, -28}, {17, 13, -8}},
    {"05024", {48, 2, -34}, {23, 8, -12}},
    {"05030", {-16, 6, -66}, {-12, 7, -26}},
    {"05031", {-8, 14, -68}, {-6, 11, -28}},
    {"05032", {0, 18, -70}, {0, 12, -28}},
    {"05033", {8, 14, -68}, {6, 11, -28}},
    {"05034", {16, 6, -66}, {12, 7, -26}},
};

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
        if (id == s.id) return SmoothThrough(s.start, s.via, {0, 0, 0});
    return {};
}

void RegisterBoardPaths(Resources& res) {
    for (const PathShape& s : kPaths) {
        auto prefab = std::make_shared<Prefab>();
        prefab->path = std::string("Paths/Path") + s.id;
        auto points = std::make_shared<const std::vector<Vec3>>(BoardPathPoints(s.id));
        prefab->make = [points](Engine& e) {
            GameObject* root = e.CreateObject("Path");
            root->AddComponent<BezierPath>()->SetPoints(*points);
            return root;
        };
        res.Register<Prefab>(prefab->path, prefab);
    }
}

}  // namespace lexi
