/*
 * Lays out the widget tree and turns one step's pointer, wheel and key input into widget calls.
 * Screen rectangles are worked out on demand from the parents down, so hit-testing, dragging and
 * scrolling see the current anchors, offsets and local positions. Dispatch drives the rest: a
 * press captures the widget found by HitTest, later steps send drags to it, and the release ends
 * the capture. Scrolling works by moving the content object, which ScreenRect then picks up for
 * everything below it. Typed text and keys go last, to whichever field holds the focus by then.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <functional>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace lexi {

namespace {

// Presses that move further than this (pixels) inside a scroll view scroll it instead.
constexpr float kScrollSlop = 12.0f;

// Objects without a widget are skipped, so they can group widgets without affecting layout; null
// means the rectangle is relative to the whole screen.
const Widget* ParentWidget(const GameObject* obj) {
    for (GameObject* p = obj->Parent(); p; p = p->Parent())
        if (auto* w = p->GetComponent<Widget>()) return w;
    return nullptr;
}

}  // namespace

// A 720 by 1280 screen gives 720 / 1080, about 0.67 pixels per unit. The floor of 0.01 keeps the
// divisions by this scale in the scroll code finite when the screen has no size.
float Widget::UiScale() const {
    const Screen& s = engine().screen();
    return std::max(0.01f, std::min(s.width, s.height) / 1080.0f);
}

void Widget::SetAnchors(const Vec2& min, const Vec2& max) {
    Assign(anchorMin, min);
    Assign(anchorMax, max);
}

void Widget::SetOffsets(const Vec2& min, const Vec2& max) {
    Assign(offsetMin, min);
    Assign(offsetMax, max);
}

// Both anchors fall on one point, so the parent's size moves the widget but never resizes it. With
// cx = 50 and w = 200 the horizontal offsets are -50 and 150.
void Widget::Place(float ax, float ay, float cx, float cy, float w, float h) {
    SetAnchors({ax, ay}, {ax, ay});
    SetOffsets({cx - w * 0.5f, cy - h * 0.5f}, {cx + w * 0.5f, cy + h * 0.5f});
}

void Widget::Stretch(float left, float top, float right, float bottom) {
    SetAnchors({0, 0}, {1, 1});
    // The far corner's offsets are measured from the parent's right and bottom edges, so a
    // positive margin must be negated to point inwards.
    SetOffsets({left, top}, {-right, -bottom});
}

Rect Widget::ScreenRect() const {
    Rect parentRect;
    if (const Widget* pw = ParentWidget(gameObject())) {
        parentRect = pw->ScreenRect();
    } else {
        const Screen& s = engine().screen();
        parentRect = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    float k = UiScale();
    // Widgets move with their object's local position (a scrolled list, a moved highlight).
    const Vec3& lp = gameObject()->LocalPosition();
    float x0 = parentRect.x + parentRect.w * anchorMin.x + (offsetMin.x + lp.x) * k;
    float y0 = parentRect.y + parentRect.h * anchorMin.y + (offsetMin.y + lp.y) * k;
    float x1 = parentRect.x + parentRect.w * anchorMax.x + (offsetMax.x + lp.x) * k;
    float y1 = parentRect.y + parentRect.h * anchorMax.y + (offsetMax.y + lp.y) * k;
    // Margins larger than the parent would give a negative size; clamped to zero, the rectangle
    // contains no point.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Button::OnPointerUp(Vec2, bool inside) {
    // The state is saved before it is cleared: a click needs a press that began here and was not
    // turned into a scroll, which clears it through SetPressed(false).
    bool wasPressed = pressed;
    SetPressed(false);
    if (wasPressed && inside && interactable && onClick) onClick();
}

void InputField::OnPointerUp(Vec2, bool inside) {
    if (inside && !readOnly) SetFocused(true);
}

void InputField::Type(const std::string& typed) {
    if (readOnly) return;
    std::string was = text;
    for (char c : typed) {
        if (c == '\b') {
            Backspace();
            continue;
        }
        // Without the cast, bytes of a multi-byte UTF-8 character would be negative where char is
        // signed, and would be dropped as control characters.
        if (static_cast<unsigned char>(c) < 32) continue;
        if (text.size() < characterLimit) text += c;
    }
    if (text != was) TouchContent();
}

void InputField::Backspace() {
    if (readOnly || text.empty()) return;
    // Drop a whole UTF-8 sequence.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    TouchContent();
}

void Scrollbar::SetValue(float v) {
    AssignContent(value, std::clamp(v, 0.0f, 1.0f));
    if (onValueChanged) onValueChanged(value);
}

void Scrollbar::OnPointerDrag(Vec2 p) {
    Rect r = ScreenRect();
    if (r.h <= 0) return;
    // Screen y grows downwards while the value is 1 at the top: with r.y = 100 and r.h = 400, a
    // pointer at 200 gives 0.75.
    SetValue(1.0f - (p.y - r.y) / r.h);
}

float ScrollView::Overflow() const {
    float viewH = ScreenRect().h / UiScale();
    return std::max(0.0f, contentHeight - viewH);
}

void ScrollView::SetValue(float v) {
    Assign(value, std::clamp(v, 0.0f, 1.0f));
    Apply();
    // FollowView sets the thumb without onValueChanged, so a callback that scrolls this view is
    // not called back in turn.
    if (scrollbar) scrollbar->FollowView(value);
}

void ScrollView::Apply() {
    auto& kids = gameObject()->Children();
    if (kids.empty()) return;
    Vec3 p = kids.front()->LocalPosition();
    // Value 1 leaves the content at 0 and value 0 lifts it by the whole overflow; an overflow of
    // 600 at value 0.75 gives -150.
    p.y = -(1.0f - value) * Overflow();
    kids.front()->SetLocalPosition(p);
}

void ScrollView::OnPointerDown(Vec2 p) {
    dragging = true;
    dragStartY = p.y;
    dragStartValue = value;
}

void ScrollView::OnPointerDrag(Vec2 p) {
    if (!dragging) return;
    float over = Overflow();
    if (over <= 0) return;
    float dy = (p.y - dragStartY) / UiScale();
    // Measured from the start of the drag, so the content keeps up with the pointer: 60 units down
    // over an overflow of 600 adds 0.1, which moves the content 60 units down.
    SetValue(dragStartValue + dy / over);
}

void ScrollView::Wheel(float d) {
    float over = Overflow();
    if (over <= 0) return;
    // One wheel unit moves the content 120 reference units, however long it is.
    SetValue(value + d * 120.0f / over);
}

UiSystem::UiSystem(Engine& e) : engine(e) {}

// The raw pointer is handed out only while the reference to its object still holds, so callers go
// through here rather than reading the member.
Widget* UiSystem::Captured() const { return capturedObj ? captured : nullptr; }

InputField* UiSystem::Focused() const {
    if (!focusedObj) return nullptr;
    auto* f = focusedObj->GetComponent<InputField>();
    return f && f->Focused() && focusedObj->ActiveInHierarchy() ? f : nullptr;
}

void UiSystem::Focus(InputField* field) {
    if (InputField* old = Focused(); old && old != field) old->SetFocused(false);
    focusedObj = field ? field->gameObject() : nullptr;
    if (field) field->SetFocused(true);
}

// Fields are gathered parent first, then children in order. A starting field that is not among
// them leads to the first one; from the last of three, (2 + 1) % 3 wraps to index 0.
InputField* UiSystem::NextField(const InputField* from) const {
    std::vector<InputField*> fields;
    std::function<void(GameObject*)> visit = [&](GameObject* o) {
        if (!o->ActiveSelf() || o->Destroyed()) return;
        if (auto* f = o->GetComponent<InputField>(); f && f->Enabled() && !f->ReadOnly()) fields.push_back(f);
        for (auto* ch : o->Children()) visit(ch);
    };
    for (GameObject* root : engine.Roots()) visit(root);
    auto at = std::find(fields.begin(), fields.end(), from);
    if (at == fields.end()) return fields.empty() ? nullptr : fields.front();
    InputField* next = fields[static_cast<size_t>(at - fields.begin() + 1) % fields.size()];
    return next == from ? nullptr : next;
}

Widget* UiSystem::HitTest(Vec2 p) const {
    // Later visits overwrite earlier ones, so children win over their parents and later siblings
    // over earlier ones. The clipped flag is passed by value, so a scroll view's clipping reaches
    // its descendants but not its siblings.
    Widget* best = nullptr;
    // Widgets inside a scroll view answer only where its viewport shows them.
    std::function<void(GameObject*, bool)> visit = [&](GameObject* o, bool clipped) {
        if (!o->ActiveSelf() || o->Destroyed()) return;
        for (auto& c : o->Components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->Enabled()) continue;
            if (dynamic_cast<ScrollView*>(w)) clipped = clipped || !w->ScreenRect().Contains(p);
            if (!clipped && w->Interactive() && w->ScreenRect().Contains(p)) best = w;
        }
        for (auto* ch : o->Children()) visit(ch, clipped);
    };
    if (GameObject* modal = modalRoot.get()) {
        visit(modal, false);
        return best;
    }
    for (GameObject* root : engine.Roots()) visit(root, false);
    return best;
}

void UiSystem::SetModal(GameObject* root, std::function<void()> onBack) {
    modalRoot = root;
    modalBack = std::move(onBack);
    // A press already held on a widget is let go, so its drag and release do not reach that widget
    // once the dialog is up.
    captured = nullptr;
    capturedObj = nullptr;
}

void UiSystem::ClearModal() {
    modalRoot = nullptr;
    modalBack = nullptr;
}

void UiSystem::Dispatch() {
    InputState& in = engine.MutableInput();
    if (modalRoot && (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back))) {
        // The dialog takes the key, so the game behind it never sees it.
        in.ClearKey(Key::Escape);
        in.ClearKey(Key::Back);
        // A copy is called because the callback may call ClearModal, which empties modalBack while
        // it would still be running.
        if (auto back = modalBack) back();
    }
    Vec2 p = in.pointer;
    if (in.buttonDown) {
        captured = HitTest(p);
        capturedObj = captured ? captured->gameObject() : nullptr;
        pressAt = p;
        if (Widget* w = Captured()) {
            w->OnPointerDown(p);
            // Tapping elsewhere ends typing in a field.
            if (InputField* f = Focused(); f && f != w) f->SetFocused(false);
        } else if (InputField* f = Focused()) {
            f->SetFocused(false);
        }
    } else if (Widget* w = Captured(); w && in.buttonHeld) {
        // A press on a button inside a list turns into a scroll once it moves far enough.
        if (!dynamic_cast<ScrollView*>(w) && std::abs(p.y - pressAt.y) > kScrollSlop) {
            for (GameObject* o = w->gameObject()->Parent(); o; o = o->Parent()) {
                if (auto* sv = o->GetComponent<ScrollView>()) {
                    if (auto* b = dynamic_cast<Button*>(w)) b->SetPressed(false);
                    captured = sv;
                    capturedObj = o;
                    // The scroll starts from the original press point, so the drag sent just below
                    // already covers the distance moved before the threshold was passed.
                    sv->OnPointerDown(pressAt);
                    break;
                }
            }
        }
        Captured()->OnPointerDrag(p);
    }
    // Set before a release drops the capture, so the step of the release still counts as belonging
    // to the interface.
    in.pointerOnUi = Captured() != nullptr;
    if (in.buttonUp) {
        if (Widget* w = Captured()) {
            in.pointerOnUi = true;
            w->OnPointerUp(p, w->ScreenRect().Contains(p));
            if (auto* f = dynamic_cast<InputField*>(w); f && f->Focused()) {
                // The field has focused itself in OnPointerUp; the previous one must be found and
                // unfocused before focusedObj is overwritten.
                if (InputField* old = Focused(); old && old != f) old->SetFocused(false);
                focusedObj = f->gameObject();
            }
        }
        captured = nullptr;
        capturedObj = nullptr;
    }
    if (in.wheel != 0) {
        Widget* w = HitTest(p);
        // The climb starts at the hit object itself, so the wheel works over a button in a list as
        // well as over bare viewport, and the innermost scroll view takes it.
        for (GameObject* at = w ? w->gameObject() : nullptr; at; at = at->Parent())
            if (auto* sv = at->GetComponent<ScrollView>()) {
                sv->Wheel(in.wheel);
                break;
            }
    }
    if (InputField* f = Focused()) {
        if (!in.typed.empty()) f->Type(in.typed);
        if (in.KeyDown(Key::Backspace)) f->Backspace();
        if (in.KeyDown(Key::Tab) || (in.KeyDown(Key::Enter) && !f->onSubmit)) {
            if (InputField* next = NextField(f)) Focus(next);
        } else if (in.KeyDown(Key::Enter)) {
            f->onSubmit();
        }
    }
}

}  // namespace lexi
