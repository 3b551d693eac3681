#pragma once
// Scene objects: a name, a parent, children, an active flag, a transform and components.
// The engine owns every object; game code holds ObjRef handles that read as absent once the
// object is destroyed, so nothing dangles.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Message.h"

namespace lexi {

class Component;
class Engine;
class GameObject;

// A handle to a scene object that turns empty when the object is destroyed.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(GameObject* obj);  // NOLINT: implicit on purpose, handles are taken everywhere
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<GameObject> ref;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();

    Engine& engine() const { return owner; }

    const std::string& Name() const { return objName; }
    void SetName(std::string n) { objName = std::move(n); }

    // Hierarchy. SetParent keeps the local transform unless keepWorld is true.
    GameObject* Parent() const { return parentObj; }
    const std::vector<GameObject*>& Children() const { return childObjs; }
    void SetParent(GameObject* newParent, bool keepWorld = false);
    // Child by relative path "A/B".
    GameObject* FindChild(const std::string& path) const;
    // Path from the root, "A/B/C".
    std::string Path() const;

    bool ActiveSelf() const { return active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value) { active = value; }

    // Transform.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    Quat WorldRotation() const;
    void SetWorldRotation(const Quat& q);
    Vec3 LossyScale() const;
    void SetLocalEuler(const Vec3& e) { localRotation = Quat::Euler(e); }
    // Local point to world point.
    Vec3 TransformPoint(const Vec3& local) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return comps; }

    // Calls the handler registered under name on each component; nothing happens without one.
    void SendMessage(const std::string& message, const MessageArg& arg = {});

    bool Destroyed() const { return dying; }

private:
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> c);

    Engine& owner;
    std::string objName;
    GameObject* parentObj = nullptr;
    std::vector<GameObject*> childObjs;
    bool active = true;
    bool dying = false;
    bool keepAcrossLoads = false;
    std::vector<std::unique_ptr<Component>> comps;
};

}  // namespace lexi

#include "platform/Component.h"

namespace lexi {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : comps)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : childObjs)
        if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace lexi
