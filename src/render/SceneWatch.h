#pragma once
// Tells the host whether a step changed what is on screen, so a still board costs no drawing.
// The objects', renderers' and widgets' setters count their changes in the engine's revisions
// (the 3D world, the interface's layout, the widgets whose content changed inside their own
// rectangles), materials in a tally of their own; after every step the watch compares those
// few numbers, the screen's size, a pause and the scene with the last call.
#include <cstdint>
#include <string>
#include <vector>

#include "render/ComponentKinds.h"

namespace lexi {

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
    // Compares the scene with the last call. One watch per engine: it takes the engine's list
    // of widgets whose content changed.
    Change Check(Engine& engine);
    // Forgets the last look, so the next check reports a change.
    void Reset() { haveLast = false; }
    // Extra interface state drawn by the host (the ad placements).
    void SetExtraUi(uint64_t v) { extraUi = v; }

private:
    struct Look {
        uint64_t world = 0, ui = 0, materials = 0, extraUi = 0;
        int width = 0, height = 0;
        bool suspended = false;
        std::string scene;
    };
    Look last;
    uint64_t extraUi = 0;
    bool haveLast = false;
};

// What the ad overlay shows, for SetExtraUi: hosts draw it over the widget tree.
uint64_t AdFingerprint(Engine& engine);

}  // namespace lexi
