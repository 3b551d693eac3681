#pragma once
// Interface widgets. Each is a component on a scene object, so widgets are found by path like
// any object. Rectangles are given in reference units (the shorter screen side is 1080 units)
// relative to the parent's rectangle through anchors, y growing downwards from the top.
// Headless, widgets answer pointer input by hit-testing their rectangles; the window host
// draws the same tree.
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace lexi {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

class Widget : public Component {
public:
    Widget() : Component(Drawn::Widget) {}

    // Anchors in the parent's rectangle (0..1, from the top-left) and offsets of the
    // rectangle's corners from them, in reference units.
    const Vec2& AnchorMin() const { return anchorMin; }
    const Vec2& AnchorMax() const { return anchorMax; }
    const Vec2& OffsetMin() const { return offsetMin; }
    const Vec2& OffsetMax() const { return offsetMax; }
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetOffsets(const Vec2& min, const Vec2& max);

    // Places the widget at a fixed size around an anchor point (ax, ay) of the parent.
    void Place(float ax, float ay, float cx, float cy, float w, float h);
    // Stretches over the parent with margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // Screen rectangle in pixels.
    Rect ScreenRect() const;
    // Pixels per reference unit on the current screen.
    float UiScale() const;

    virtual bool Interactive() const { return false; }
    virtual void OnPointerDown(Vec2) {}
    virtual void OnPointerDrag(Vec2) {}
    virtual void OnPointerUp(Vec2, bool inside) { (void)inside; }

private:
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    Vec2 offsetMin{0, 0}, offsetMax{0, 0};
};

class Canvas : public Widget {};

// Also the caption of buttons and the text of an input field are Text widgets.
class Text : public Widget {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string s) { AssignContent(text, std::move(s)); }
    // Reference units.
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { AssignContent(fontSize, size); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { AssignContent(color, c); }
    // -1 left, 0 centre, 1 right.
    int Align() const { return align; }
    void SetAlign(int a) { AssignContent(align, a); }
    bool Bold() const { return bold; }
    void SetBold(bool b) { AssignContent(bold, b); }

private:
    std::string text;
    float fontSize = 40;
    Color color{0.1f, 0.1f, 0.1f, 1};
    int align = 0;
    bool bold = false;
};

class Image : public Widget {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { AssignContent(sprite, std::move(s)); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { AssignContent(color, c); }
    // Reference units; drawn rounded when the sprite is absent.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float r) { AssignContent(cornerRadius, r); }

private:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;
};

class Button : public Widget {
public:
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { AssignContent(interactable, on); }
    const std::shared_ptr<Sprite>& NormalSprite() const { return normalSprite; }
    const std::shared_ptr<Sprite>& PressedSprite() const { return pressedSprite; }
    void SetNormalSprite(std::shared_ptr<Sprite> s) { AssignContent(normalSprite, std::move(s)); }
    void SetPressedSprite(std::shared_ptr<Sprite> s) { AssignContent(pressedSprite, std::move(s)); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { AssignContent(color, c); }
    // Held down right now.
    bool Pressed() const { return pressed; }
    std::function<void()> onClick;

    bool Interactive() const override { return true; }
    void OnPointerDown(Vec2) override { SetPressed(interactable); }
    void OnPointerUp(Vec2, bool inside) override;

private:
    friend class UiSystem;
    void SetPressed(bool down) { AssignContent(pressed, down); }

    bool interactable = true;
    std::shared_ptr<Sprite> normalSprite;
    std::shared_ptr<Sprite> pressedSprite;
    Color color{1, 1, 1, 1};
    bool pressed = false;
};

class InputField : public Widget {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string s) { AssignContent(text, std::move(s)); }
    const std::string& Placeholder() const { return placeholder; }
    void SetPlaceholder(std::string s) { AssignContent(placeholder, std::move(s)); }
    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool on) { AssignContent(readOnly, on); }
    // The caret is in this field.
    bool Focused() const { return focused; }
    void SetFocused(bool on) { AssignContent(focused, on); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { AssignContent(fontSize, size); }
    const Color& TextColor() const { return textColor; }
    void SetTextColor(const Color& c) { AssignContent(textColor, c); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { AssignContent(color, c); }
    size_t characterLimit = 64;
    // Enter in the field; without it, Enter moves on to the next field as Tab does.
    std::function<void()> onSubmit;

    bool Interactive() const override { return true; }
    void OnPointerUp(Vec2, bool inside) override;
    void Type(const std::string& typed);
    void Backspace();

private:
    std::string text;
    std::string placeholder;
    bool readOnly = false;
    bool focused = false;
    float fontSize = 40;
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    Color color{1, 1, 1, 1};
};

class Scrollbar : public Widget {
public:
    // 1 = top, 0 = bottom.
    float Value() const { return value; }
    void SetValue(float v);
    // The thumb's share of the track.
    float Size() const { return size; }
    void SetSize(float s) { AssignContent(size, s); }
    std::function<void(float)> onValueChanged;

    bool Interactive() const override { return true; }
    void OnPointerDown(Vec2 p) override { OnPointerDrag(p); }
    void OnPointerDrag(Vec2 p) override;

private:
    // The view moves the thumb with it, without calling back.
    friend class ScrollView;
    void FollowView(float v) { AssignContent(value, v); }

    float value = 1;
    float size = 0.2f;
};

// A viewport whose first child ("content") slides vertically; a drag or the wheel scrolls it.
class ScrollView : public Widget {
public:
    // Reference units.
    float ContentHeight() const { return contentHeight; }
    void SetContentHeight(float h) { Assign(contentHeight, h); }
    Scrollbar* scrollbar = nullptr;

    // 1 = top.
    float Value() const { return value; }
    void SetValue(float v);
    bool Interactive() const override { return true; }
    void OnPointerDown(Vec2 p) override;
    void OnPointerDrag(Vec2 p) override;
    void OnPointerUp(Vec2, bool) override { dragging = false; }
    void Wheel(float d);
    float Overflow() const;  // content height beyond the viewport, reference units

private:
    void Apply();
    float contentHeight = 0;
    float value = 1;
    bool dragging = false;
    float dragStartY = 0;
    float dragStartValue = 0;
    friend class UiSystem;
};

// Routes pointer input to widgets once per step, before the components run. A press that
// begins on an interactive widget belongs to it until release and is hidden from the game.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    void Dispatch();
    // The topmost interactive widget under p, or null.
    Widget* HitTest(Vec2 p) const;
    InputField* Focused() const;
    // Puts the caret in `field` (null: in no field).
    void Focus(InputField* field);
    // The next editable field after `from` in the order of the scene, wrapping round; null when
    // there is none but `from` itself.
    InputField* NextField(const InputField* from) const;
    // True while the current press belongs to a widget.
    bool PointerCaptured() const { return Captured() != nullptr; }

    // A modal dialog: while set, only widgets under `root` answer, and Escape or the back key
    // calls `onBack`. It also answers while the engine is suspended (a pause), where nothing
    // else runs.
    void SetModal(GameObject* root, std::function<void()> onBack);
    void ClearModal();
    bool HasModal() const { return static_cast<bool>(modalRoot); }

private:
    Widget* Captured() const;

    Engine& engine;
    ObjRef capturedObj;
    Widget* captured = nullptr;
    Vec2 pressAt;
    ObjRef focusedObj;
    ObjRef modalRoot;
    std::function<void()> modalBack;
};

}  // namespace lexi
