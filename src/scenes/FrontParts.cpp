/*
 * Creates interface objects under a given parent and hands them back for the caller to adjust.
 * Picture, Plate and Label start out stretched, and callers wanting another rectangle set it
 * afterwards. MakeButton sets no rectangle at all, so its result is meant to go through PlaceAll.
 */
#include "scenes/FrontParts.h"

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace lexi {

// A button's face and its tap area are separate widgets on one object; placing just one would let
// them drift apart. Children such as the caption are not touched.
void PlaceAll(GameObject* o, float ax, float ay, float cx, float cy, float w, float h) {
    for (auto& c : o->Components())
        if (auto* wd = dynamic_cast<Widget*>(c.get())) wd->Place(ax, ay, cx, cy, w, h);
}

GameObject* Picture(Engine& e, const std::string& name, GameObject* parent, const std::string& sprite) {
    GameObject* o = e.CreateObject(name, parent);
    auto* img = o->AddComponent<Image>();
    img->Stretch();
    if (!sprite.empty()) img->SetSprite(e.resources().Load<Sprite>(sprite));
    return o;
}

Image* Plate(Engine& e, const std::string& name, GameObject* parent, Color color, float radius) {
    auto* img = e.CreateObject(name, parent)->AddComponent<Image>();
    img->Stretch();
    img->SetColor(color);
    img->SetCornerRadius(radius);
    return img;
}

Text* Label(Engine& e, const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            bool bold, int align) {
    auto* t = e.CreateObject(name, parent)->AddComponent<Text>();
    t->Stretch();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlign(align);
    return t;
}

GameObject* MakeButton(Engine& e, const std::string& name, GameObject* parent, const std::string& sprite,
                       const std::string& caption, float fontSize, Color captionColor, std::function<void()> onClick) {
    GameObject* o = e.CreateObject(name, parent);
    auto* face = o->AddComponent<Image>();
    face->SetSprite(e.resources().Load<Sprite>(sprite));
    face->SetCornerRadius(28);
    o->AddComponent<Button>()->onClick = std::move(onClick);
    // No child is made for an empty caption, so a caller that fills the text in later adds its own
    // "Label", as the Review buttons do.
    if (!caption.empty()) Label(e, "Label", o, caption, fontSize, captionColor, true);
    return o;
}

}  // namespace lexi
