#pragma once
// Counts the changes to what the renderers read, so a host tells a still screen from a changed
// one after a step by comparing a few numbers instead of walking the scene. The setters of
// objects, renderers and widgets count here when a value really changes: the 3D world, the
// interface's layout (what moved, appeared or went), and the widgets whose content changed
// inside their own rectangles (a clock's text, a pressed look).
#include <cstdint>
#include <vector>

namespace lexi {

class GameObject;

class Revisions {
public:
    uint64_t World() const { return world; }
    uint64_t Ui() const { return ui; }
    // Objects whose widgets changed only their content since the last TakeContent, each once,
    // in the order of their first change. Emptied whenever the layout changes: a changed layout
    // redraws the whole interface anyway, and so a listed object is never a destroyed one.
    const std::vector<GameObject*>& ContentChanged() const { return content; }
    void TakeContent() {
        content.clear();
        ++contentEpoch;
    }

    void TouchWorld() { ++world; }
    void TouchUi() {
        ++ui;
        TakeContent();
    }
    void TouchBoth() {
        TouchWorld();
        TouchUi();
    }
    // `stamp` is the object's own record of the epoch it was listed in.
    void TouchContent(GameObject* object, uint64_t& stamp) {
        if (stamp == contentEpoch) return;
        stamp = contentEpoch;
        content.push_back(object);
    }

private:
    uint64_t world = 0, ui = 0;
    std::vector<GameObject*> content;
    uint64_t contentEpoch = 1;
};

}  // namespace lexi
