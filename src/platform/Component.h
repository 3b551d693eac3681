#pragma once
// Behaviour attached to a scene object. The engine calls Awake when the component is added,
// Start once before its first Update, Update every step and OnGUI in every interface pass.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/Message.h"

namespace lexi {

class Engine;
class GameObject;

class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    // The defaults do nothing, and note that they were reached: the engine stops calling them
    // for this component (most components, renderers and colliders, only hold data). An
    // override does not call them.
    virtual void Update(float /*dt*/) { noUpdate = true; }
    virtual void OnGUI() { noGui = true; }

    GameObject* gameObject() const { return owner; }
    // A const component reads its engine and cannot change it.
    Engine& engine();
    const Engine& engine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);

    // Called by GameObject::SendMessage; false when this component has no such handler.
    bool Receive(const std::string& message, const MessageArg& arg);

protected:
    // What the renderers make of a component: nothing, a part of the 3D scene (a mesh, a
    // picture, the camera, an effect), or a widget of the interface.
    enum class Drawn : uint8_t { No, Scene, Widget };
    Component() = default;
    explicit Component(Drawn kind) : drawn(kind) {}
    // A drawn field of this component really changed: its object's layer, or only what its
    // widgets show inside their own rectangles. Nothing to tell before it is attached.
    void Touch();
    void TouchContent();
    // Sets a drawn field and counts the change only when the value really changes: one that
    // places or shapes what is drawn (Assign), or one that only changes what a widget shows
    // inside its own rectangle (AssignContent).
    template <class T, class V>
    void Assign(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        Touch();
    }
    template <class T, class V>
    void AssignContent(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        TouchContent();
    }
    // Registers a handler that SendMessage reaches by name.
    void OnMessage(const std::string& message, std::function<void(const MessageArg&)> handler);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool enabled = true;
    Drawn drawn = Drawn::No;
    bool started = false;
    bool removed = false;
    bool noUpdate = false, noGui = false;
    std::map<std::string, std::function<void(const MessageArg&)>> handlers;
};

}  // namespace lexi
