/*
 * Links scene objects into a tree and works out world transforms and active state by walking up
 * the parents. Transforms are stored relative to the parent: world getters compose them on each
 * call, and world setters convert back and go through the local setters. Those store the value and
 * report a change to the shared revisions only when it would show. A new parent moves
 * hierarchyEpoch on, which makes the kept active answers stale.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace lexi {

namespace {

// Whether a transform value moved by a visible amount: both are rounded to steps of 1/perUnit.
// A ten-thousandth of a world unit is a thousandth of a pixel at play distance.
bool Visibly(float was, float now, float perUnit) {
    // The product is taken in double, which holds it exactly. At 1e4 steps, 1.00001 to 1.00002
    // stays on step 10000 and does not count, while 1.00004 to 1.00006 crosses to 10001 and does,
    // so a slow drift is still noticed.
    auto steps = [perUnit](float v) { return std::round(static_cast<double>(v) * perUnit); };
    return was != now && steps(was) != steps(now);
}

constexpr float kPositionSteps = 1e4f, kRotationSteps = 1e5f, kScaleSteps = 1e5f;

}  // namespace

ObjRef::ObjRef(GameObject* obj) {
    if (!obj) return;
    // weak_from_this is empty while no shared_ptr owns the object, so a handle made then stays
    // empty.
    ref = obj->weak_from_this();
    if (!ref.expired()) raw = obj;
}

GameObject* ObjRef::get() const { return ref.expired() ? nullptr : raw; }

GameObject::GameObject(Engine& engine, std::string name)
    : owner(engine), revs(engine.revisions()), objName(std::move(name)) {
    revs.TouchBoth();
}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parentObj || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parentObj)
        if (p == this) return;  // would make a cycle
    // Taken before the relink, since both getters read through parentObj. Scale is not restored.
    Vec3 wp = WorldPosition();
    Quat wr = WorldRotation();
    if (parentObj) {
        auto& sib = parentObj->childObjs;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentObj = newParent;
    ++hierarchyEpoch;
    if (parentObj) parentObj->childObjs.push_back(this);
    revs.TouchBoth();
    if (keepWorld) {
        SetWorldPosition(wp);
        SetWorldRotation(wr);
    }
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path gives this object. Among
// children sharing a name the first wins.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            for (auto* c : at->childObjs)
                if (!c->dying && c->objName == part) {
                    next = c;
                    break;
                }
            at = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    return parentObj ? parentObj->Path() + "/" + objName : objName;
}

bool GameObject::ActiveInHierarchy() const {
    // The stamp starts at -1 and the counter at 0, so the first call computes.
    if (activeEpoch != hierarchyEpoch) {
        activeKept = active && (!parentObj || parentObj->ActiveInHierarchy());
        activeEpoch = hierarchyEpoch;
    }
    return activeKept;
}

void GameObject::SetLocalPosition(const Vec3& p) {
    // Judged before the store, while the old value is still there.
    bool moved = Visibly(position.x, p.x, kPositionSteps) || Visibly(position.y, p.y, kPositionSteps) ||
                 Visibly(position.z, p.z, kPositionSteps);
    position = p;
    if (moved) TouchLayer();
}

void GameObject::SetLocalRotation(const Quat& q) {
    bool turned = Visibly(rotation.w, q.w, kRotationSteps) || Visibly(rotation.x, q.x, kRotationSteps) ||
                  Visibly(rotation.y, q.y, kRotationSteps) || Visibly(rotation.z, q.z, kRotationSteps);
    rotation = q;
    if (turned) TouchLayer();
}

void GameObject::SetLocalScale(const Vec3& s) {
    bool resized = Visibly(scale.x, s.x, kScaleSteps) || Visibly(scale.y, s.y, kScaleSteps) ||
                   Visibly(scale.z, s.z, kScaleSteps);
    scale = s;
    if (resized) TouchLayer();
}

Vec3 GameObject::WorldPosition() const {
    return parentObj ? parentObj->TransformPoint(position) : position;
}

// Scales, rotates, moves, then hands the result to the parent. Local (1,0,0) in an unrotated root
// at (5,0,0) with scale 2 gives (7,0,0).
Vec3 GameObject::TransformPoint(const Vec3& local) const {
    Vec3 p = rotation.Rotate(Vec3::Scale(local, scale)) + position;
    return parentObj ? parentObj->TransformPoint(p) : p;
}

void GameObject::SetWorldPosition(const Vec3& p) {
    if (!parentObj) {
        SetLocalPosition(p);
        return;
    }
    // Inverse of the parent's transform; an axis scaled to 0 (a hidden letter) maps to 0.
    Vec3 rel = parentObj->WorldRotation().Inverse().Rotate(p - parentObj->WorldPosition());
    Vec3 s = parentObj->LossyScale();
    auto inv = [](float v, float sc) { return sc == 0.0f ? 0.0f : v / sc; };
    SetLocalPosition({inv(rel.x, s.x), inv(rel.y, s.y), inv(rel.z, s.z)});
}

Quat GameObject::WorldRotation() const {
    return parentObj ? parentObj->WorldRotation() * rotation : rotation;
}

void GameObject::SetWorldRotation(const Quat& q) {
    // The parent's inverse cancels the factor that WorldRotation puts on the left.
    SetLocalRotation(parentObj ? parentObj->WorldRotation().Inverse() * q : q);
}

Vec3 GameObject::LossyScale() const {
    return parentObj ? Vec3::Scale(parentObj->LossyScale(), scale) : scale;
}

// Each widget raises the count, but only the first touches both layers. The component is stored
// and registered before Awake runs, so Awake can already find it on the object.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    // A first widget moves the object's transform from the world's layer to the interface's.
    if (raw->drawn == Component::Drawn::Widget && widgets++ == 0) revs.TouchBoth();
    else if (raw->drawn != Component::Drawn::No) TouchLayer();
    comps.push_back(std::move(c));
    owner.RegisterComponent(raw);
    raw->Awake();
}

// size() is read each round, so a component added by a handler gets the message too.
void GameObject::SendMessage(const std::string& message, const MessageArg& arg) {
    // Handlers may add components; walk by index.
    for (size_t i = 0; i < comps.size(); ++i) comps[i]->Receive(message, arg);
}

}  // namespace lexi
