#pragma once
// Vectors and rotations of the game world: left-handed, y up, z away from the camera.
// Euler angles are in degrees and applied z, then x, then y.
#include <cmath>

namespace lexi {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    // Moves from current towards target by at most maxStep, never overshooting.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);
    Vec3 Normalized() const;
};

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat Identity() { return {}; }
    static Quat AxisAngle(const Vec3& axis, float degrees);
    // Rotation of Euler angles (degrees): z first, then x, then y.
    static Quat Euler(float ex, float ey, float ez);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

    Quat operator*(const Quat& o) const;
    Vec3 Rotate(const Vec3& v) const;
    Quat Inverse() const { return {w, -x, -y, -z}; }
    // Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vec3 ToEuler() const;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace lexi
