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
#include "platform/Revisions.h"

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
    // The object, valid while the weak reference has not expired: asking whether it has is
    // a plain read, where taking a strong reference each time would count it up and down.
    GameObject* raw = nullptr;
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
    void SetActive(bool value) {
        if (value == active) return;
        active = value;
        ++hierarchyEpoch;
        revs.TouchBoth();
    }

    // Transform. A change far below a pixel (a camera settling by its last float bits) is
    // kept but does not count as a change on screen.
    const Vec3& LocalPosition() const { return position; }
    const Quat& LocalRotation() const { return rotation; }
    const Vec3& LocalScale() const { return scale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);

    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    Quat WorldRotation() const;
    void SetWorldRotation(const Quat& q);
    Vec3 LossyScale() const;
    void SetLocalEuler(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }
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

    // What the renderers read of this object or its components changed: the layer it is drawn
    // in (the interface when it carries a widget, else the 3D world), or only what its widgets
    // show inside their own rectangles.
    void TouchLayer() {
        if (widgets > 0) revs.TouchUi();
        else revs.TouchWorld();
    }
    void TouchContent() { revs.TouchContent(this, contentStamp); }

private:
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> c);

    Engine& owner;
    Revisions& revs;
    std::string objName;
    GameObject* parentObj = nullptr;
    std::vector<GameObject*> childObjs;
    bool active = true;
    // ActiveInHierarchy runs for every component twice a step: its answer is kept until an
    // active flag or a parent anywhere changes (which counts this up).
    static inline long long hierarchyEpoch = 0;
    mutable long long activeEpoch = -1;
    mutable bool activeKept = false;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    int widgets = 0;  // widget components: they put the object in the interface's layer
    uint64_t contentStamp = 0;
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
