#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace lexi {

ObjRef::ObjRef(GameObject* obj) {
    if (obj) ref = obj->weak_from_this();
}

GameObject* ObjRef::get() const {
    auto p = ref.lock();
    return p ? p.get() : nullptr;
}

GameObject::GameObject(Engine& engine, std::string name) : owner(engine), objName(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parentObj || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parentObj)
        if (p == this) return;  // would make a cycle
    Vec3 wp = WorldPosition();
    Quat wr = WorldRotation();
    if (parentObj) {
        auto& sib = parentObj->childObjs;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentObj = newParent;
    if (parentObj) parentObj->childObjs.push_back(this);
    if (keepWorld) {
        SetWorldPosition(wp);
        SetWorldRotation(wr);
    }
}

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
    for (const GameObject* p = this; p; p = p->parentObj)
        if (!p->active) return false;
    return true;
}

Vec3 GameObject::WorldPosition() const {
    return parentObj ? parentObj->TransformPoint(localPosition) : localPosition;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    Vec3 p = localRotation.Rotate(Vec3::Scale(local, localScale)) + localPosition;
    return parentObj ? parentObj->TransformPoint(p) : p;
}

void GameObject::SetWorldPosition(const Vec3& p) {
    if (!parentObj) {
        localPosition = p;
        return;
    }
    // Inverse of the parent's transform; an axis scaled to 0 (a hidden letter) maps to 0.
    Vec3 rel = parentObj->WorldRotation().Inverse().Rotate(p - parentObj->WorldPosition());
    Vec3 s = parentObj->LossyScale();
    auto inv = [](float v, float sc) { return sc == 0.0f ? 0.0f : v / sc; };
    localPosition = {inv(rel.x, s.x), inv(rel.y, s.y), inv(rel.z, s.z)};
}

Quat GameObject::WorldRotation() const {
    return parentObj ? parentObj->WorldRotation() * localRotation : localRotation;
}

void GameObject::SetWorldRotation(const Quat& q) {
    localRotation = parentObj ? parentObj->WorldRotation().Inverse() * q : q;
}

Vec3 GameObject::LossyScale() const {
    return parentObj ? Vec3::Scale(parentObj->LossyScale(), localScale) : localScale;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    comps.push_back(std::move(c));
    owner.RegisterComponent(raw);
    raw->Awake();
}

void GameObject::SendMessage(const std::string& message, const MessageArg& arg) {
    // Handlers may add components; walk by index.
    for (size_t i = 0; i < comps.size(); ++i) comps[i]->Receive(message, arg);
}

}  // namespace lexi
