/*
 * Reports changes of drawn state to the owning object, and hands messages to the handlers a
 * component has registered by name.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"

namespace lexi {

// Unlike Touch, this needs an owner, so it must not be called before the component is attached.
Engine& Component::engine() { return owner->engine(); }

const Engine& Component::engine() const { return owner->engine(); }

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    if (drawn != Drawn::No) Touch();
}

void Component::Touch() {
    if (owner) owner->TouchLayer();
}

void Component::TouchContent() {
    if (owner) owner->TouchContent();
}

void Component::OnMessage(const std::string& message, std::function<void(const MessageArg&)> handler) {
    // Registering a name again replaces its earlier handler.
    handlers[message] = std::move(handler);
}

bool Component::Receive(const std::string& message, const MessageArg& arg) {
    auto it = handlers.find(message);
    if (it == handlers.end()) return false;
    it->second(arg);
    return true;
}

}  // namespace lexi
