#pragma once
// Behaviour attached to a scene object. The engine calls Awake when the component is added,
// Start once before its first Update, Update every step and OnGUI in every interface pass.
#include <functional>
#include <map>
#include <string>

#include "platform/Message.h"

namespace lexi {

class Engine;
class GameObject;

class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnGUI() {}

    GameObject* gameObject() const { return owner; }
    // A const component reads its engine and cannot change it.
    Engine& engine();
    const Engine& engine() const;

    bool enabled = true;

    // Called by GameObject::SendMessage; false when this component has no such handler.
    bool Receive(const std::string& message, const MessageArg& arg);

protected:
    // Registers a handler that SendMessage reaches by name.
    void OnMessage(const std::string& message, std::function<void(const MessageArg&)> handler);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool started = false;
    bool removed = false;
    std::map<std::string, std::function<void(const MessageArg&)>> handlers;
};

}  // namespace lexi
