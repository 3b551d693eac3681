#pragma once
// What a component is to the window's passes (a mesh, a text, a button, ...), found once per
// component class and then read from a small table: the passes ask for every component of
// every frame, where a chain of casts per component would cost more than the drawing.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace lexi {

class Component;

class ComponentKinds {
public:
    // Widget kinds come after the others, Widget (a plain widget: canvas, panel) last.
    enum class Kind : uint8_t { Other, Mesh, Sprite, Camera, Effect, Text, Image, Button, Field, Scrollbar, ScrollView, Widget };
    static bool IsWidget(Kind k) { return k >= Kind::Text; }

    Kind Of(const Component* c);

private:
    struct TypeKind {
        const std::type_info* type;
        Kind kind;
    };
    static constexpr size_t kTypeSlots = 128;
    TypeKind types[kTypeSlots] = {};
    size_t typeCount = 0;
};

}  // namespace lexi
