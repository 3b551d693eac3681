/*
 * Maps between screen pixels and world space, and finds which box collider a ray meets first.
 * MainCamera picks a camera, ScreenPointToRay turns a pixel into a world ray, and Raycast carries
 * that ray into each box's own space for SlabHit to test. WorldToScreenPoint undoes the same
 * projection, so the two must keep the same half-angle tangent, aspect and flipped y. The setters
 * call Touch only when a value differs.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace lexi {

void ParticleEffect::SetLook(std::string s, float life, unsigned patternSeed) {
    if (s == style && life == lifetime && patternSeed == seed) return;
    style = std::move(s);
    lifetime = life;
    seed = patternSeed;
    Touch();
}

// With a lifetime of 1 and steps of 0.25, the fourth update reaches the limit and destroys the
// object.
void ParticleEffect::Update(float dt) {
    Assign(age, age + dt);
    if (age >= lifetime) engine().Destroy(gameObject());
}

void Camera::SetClip(float nearDistance, float farDistance) {
    if (nearDistance == nearClip && farDistance == farClip) return;
    nearClip = nearDistance;
    farClip = farDistance;
    Touch();
}

float Camera::Aspect() const {
    const Screen& s = engine().screen();
    return static_cast<float>(s.width) / static_cast<float>(std::max(1, s.height));
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    const Screen& s = engine().screen();
    // Maps pixels to -1..1: on a screen 200 wide, x 0 gives -1, 100 gives 0 and 200 gives 1. The
    // next line flips y, since pixels count down from the top.
    float nx = 2.0f * pixel.x / std::max(1, s.width) - 1.0f;
    float ny = 1.0f - 2.0f * pixel.y / std::max(1, s.height);
    float t = std::tan(fieldOfView * kDegToRad * 0.5f);
    Vec3 local{nx * t * Aspect(), ny * t, 1.0f};
    Quat rot = gameObject()->WorldRotation();
    return {gameObject()->WorldPosition(), rot.Rotate(local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Screen& s = engine().screen();
    Vec3 local = gameObject()->WorldRotation().Inverse().Rotate(world - gameObject()->WorldPosition());
    // Returns before the divisions by depth below; x and y mean nothing here, only z does.
    if (local.z <= 1e-6f) return {0, 0, local.z};
    float t = std::tan(fieldOfView * kDegToRad * 0.5f);
    float nx = local.x / (local.z * t * Aspect());
    float ny = local.y / (local.z * t);
    return {(nx + 1.0f) * 0.5f * s.width, (1.0f - ny) * 0.5f * s.height, local.z};
}

namespace {

// Ray against a box of half-extents h at the origin; the entry distance or -1.
float SlabHit(const Vec3& o, const Vec3& d, const Vec3& h) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero; it can hit only if it
        // starts between them.
        if (std::fabs(da[i]) < 1e-12f) {
            if (oa[i] < -ha[i] || oa[i] > ha[i]) return -1;
            continue;
        }
        // With half-extent 0.5, origin -3 and direction 1, the ray enters at 2.5 and leaves at
        // 3.5. The box is hit where the spans of all three axes overlap.
        float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (tmax < 0) return -1;
    // A negative entry with a non-negative exit means the ray starts inside the box, reported as
    // distance 0.
    return tmin >= 0 ? tmin : 0;
}

}  // namespace

bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit) {
    bool found = false;
    hit = {};
    // The best distance so far starts as the limit, so one comparison serves both; after a miss it
    // still holds maxDistance and object is null.
    hit.distance = maxDistance;
    for (auto& sp : engine.Objects()) {
        GameObject* o = sp.get();
        if (o->Destroyed() || !o->ActiveInHierarchy()) continue;
        auto* box = o->GetComponent<BoxCollider>();
        if (!box || !box->Enabled()) continue;
        Vec3 scale = o->LossyScale();
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) continue;  // shrunk away
        Quat inv = o->WorldRotation().Inverse();
        Vec3 lo = inv.Rotate(ray.origin - o->WorldPosition());
        Vec3 ld = inv.Rotate(ray.direction);
        // Scale is divided out before the centre is subtracted, because centre and size are in
        // unscaled units.
        lo = {lo.x / scale.x - box->center.x, lo.y / scale.y - box->center.y, lo.z / scale.z - box->center.z};
        ld = {ld.x / scale.x, ld.y / scale.y, ld.z / scale.z};
        float t = SlabHit(lo, ld, box->size * 0.5f);
        if (t < 0) continue;
        // t is in ray parameter units of the unscaled direction, so it is a world distance.
        if (t <= hit.distance) {
            hit.object = o;
            hit.distance = t;
            hit.point = ray.origin + ray.direction * t;
            found = true;
        }
    }
    return found;
}

Camera* MainCamera(Engine& engine) {
    for (auto& sp : engine.Objects())
        if (!sp->Destroyed())
            if (auto* c = sp->GetComponent<Camera>()) return c;
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    auto steps = [](float v) { return std::round(static_cast<double>(v) * 1e4); };
    // Rounding to steps of 1e-4 ignores tiny moves: 60.00004 is still 600000 steps, 60.00006 is
    // 600001. The exact value is stored either way.
    const bool visible = degrees != fieldOfView && steps(degrees) != steps(fieldOfView);
    fieldOfView = degrees;
    if (visible) Touch();
}

}  // namespace lexi
