#pragma once
// Tells the host whether a step changed what is on screen, so a still board costs no drawing.
// After every step it folds everything the renderers read (transforms, active flags, meshes,
// materials, camera, effects, widget fields and texts, screen size) into two fingerprints:
// one for the 3D layer and one for the interface. Transforms are rounded far below a pixel,
// so a camera that settles by a last float bit does not keep the board redrawing.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace lexi {

class Component;
class Engine;
class GameObject;

class SceneWatch {
public:
    struct Change {
        bool world = false;
        bool ui = false;
        // The interface changed only inside these widgets' own rectangles (a text, a picture,
        // a pressed look), nothing moved, appeared or went: the host may redraw just there.
        bool uiContentOnly = false;
        std::vector<const GameObject*> changedWidgets;
    };
    // Compares the scene with the last call.
    Change Check(Engine& engine);
    // Forgets the last fingerprints, so the next check reports a change.
    void Reset() { haveLast = false; }
    // Extra interface state drawn by the host (the ad placements).
    void SetExtraUi(uint64_t v) { extraUi = v; }

    enum class Kind : uint8_t { Other, Mesh, Sprite, Camera, Effect, Text, Image, Button, Field, Scrollbar, ScrollView, Widget };

private:
    Kind KindOf(const Component* c);

    struct TypeKind {
        const std::type_info* type;
        Kind kind;
    };
    static constexpr size_t kTypeSlots = 128;
    TypeKind types[kTypeSlots] = {};
    size_t typeCount = 0;
    struct WidgetState {
        const GameObject* object;
        uint64_t content;
    };
    std::vector<WidgetState> widgets, lastWidgets;
    uint64_t lastWorld = 0, lastUi = 0, extraUi = 0;
    bool haveLast = false;
};

// What the ad overlay shows, for SetExtraUi: hosts draw it over the widget tree.
uint64_t AdFingerprint(Engine& engine);

}  // namespace lexi
