#pragma once
// The pieces the front end's scenes (menus, level list, progress page) are built from, and
// their palette, so every page draws a button or a caption the same way.
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace lexi {

class Engine;

constexpr Color kInk{0.36f, 0.21f, 0.10f, 1};      // captions on light faces
constexpr Color kInkSoft{0.52f, 0.36f, 0.22f, 1};  // secondary lines
constexpr Color kOnColour{1, 1, 1, 1};             // captions on coloured faces

// A caption in both interface languages.
struct Words {
    const char* zh;
    const char* en;
    const char* In(bool zhUi) const { return zhUi ? zh : en; }
};

// Calls a handler of the component T on holder, if both are still there.
template <class T, class... Args>
std::function<void()> Call(GameObject* holder, void (T::*handler)(Args...), Args... args) {
    return [ref = ObjRef(holder), handler, args...] {
        if (!ref) return;
        if (T* t = ref->GetComponent<T>()) (t->*handler)(args...);
    };
}

// Places every rectangle of an object (a button's face and the part that takes the taps).
void PlaceAll(GameObject* o, float ax, float ay, float cx, float cy, float w, float h);
// A stretched picture; an empty sprite path leaves it blank.
GameObject* Picture(Engine& e, const std::string& name, GameObject* parent, const std::string& sprite);
// A stretched plain plate of one colour with round corners.
Image* Plate(Engine& e, const std::string& name, GameObject* parent, Color color, float radius);
Text* Label(Engine& e, const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            bool bold = false, int align = 0);
// A button: its face is an Image (tinted when locked), the Button takes the taps, and the child
// "Label" carries the caption (none for an empty caption).
GameObject* MakeButton(Engine& e, const std::string& name, GameObject* parent, const std::string& sprite,
                       const std::string& caption, float fontSize, Color captionColor, std::function<void()> onClick);

}  // namespace lexi
