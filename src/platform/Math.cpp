/*
 * Holds the vector and quaternion arithmetic behind the transforms. Euler builds a rotation from
 * three AxisAngle turns and ToEuler takes it apart again in the same order; Rotate expects a unit
 * quaternion.
 */
#include "platform/Math.h"

#include <algorithm>

namespace lexi {

Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    Vec3 d = target - current;
    float len = d.Length();
    // Going from 0 to 10 with a step of 4 scales the difference by 0.4 and lands on 4. The zero
    // test prevents a division by 0 when maxStep is negative.
    if (len <= maxStep || len == 0.0f) return target;
    return current + d * (maxStep / len);
}

Vec3 Vec3::Normalized() const {
    float len = Length();
    if (len < 1e-12f) return {0, 0, 0};
    return *this * (1.0f / len);
}

Quat Quat::AxisAngle(const Vec3& axis, float degrees) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
}

Quat Quat::Euler(float ex, float ey, float ez) {
    // Applied to a vector: z first, then x, then y, so the product is Ry * Rx * Rz.
    return AxisAngle({0, 1, 0}, ey) * AxisAngle({1, 0, 0}, ex) * AxisAngle({0, 0, 1}, ez);
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z,
            w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w};
}

// The product q * v * inverse(q), worked out with two cross products.
Vec3 Quat::Rotate(const Vec3& v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Vec3 Quat::ToEuler() const {
    // Rotation matrix entries of Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);   // row 1, col 2
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Looking straight up or down, y and z turn about the same line, so y takes the whole
        // turn: (90, 50, 20) reads back as about (90, 30, 0).
        ey = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float r) {
        float d = r / kDegToRad;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle such as -0.0001 would otherwise read as almost 360.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace lexi
