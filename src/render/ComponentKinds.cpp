/*
 * Gives each component a kind by the address of its type_info. A known class is answered by a
 * short probe of the table; a new one goes through the casts and is then stored while there is
 * room.
 */
#include "render/ComponentKinds.h"

#include "platform/Render.h"
#include "platform/Ui.h"

namespace lexi {

ComponentKinds::Kind ComponentKinds::Of(const Component* c) {
    const std::type_info* t = &typeid(*c);
    // A small open-addressed table keyed by the class.
    size_t slot = (reinterpret_cast<uintptr_t>(t) >> 4) % kTypeSlots;
    for (;; slot = (slot + 1) % kTypeSlots) {
        if (types[slot].type == t) return types[slot].kind;
        if (!types[slot].type) break;
    }
    // First sight of a class: classify it once (game classes may derive from these).
    Component* m = const_cast<Component*>(c);
    // The first cast that succeeds wins, so Widget is tried last, after the more specific widget
    // kinds.
    Kind k = dynamic_cast<MeshRenderer*>(m)     ? Kind::Mesh
             : dynamic_cast<SpriteRenderer*>(m) ? Kind::Sprite
             : dynamic_cast<Camera*>(m)         ? Kind::Camera
             : dynamic_cast<ParticleEffect*>(m) ? Kind::Effect
             : dynamic_cast<Text*>(m)           ? Kind::Text
             : dynamic_cast<Image*>(m)          ? Kind::Image
             : dynamic_cast<Button*>(m)         ? Kind::Button
             : dynamic_cast<InputField*>(m)     ? Kind::Field
             : dynamic_cast<Scrollbar*>(m)      ? Kind::Scrollbar
             : dynamic_cast<ScrollView*>(m)     ? Kind::ScrollView
             : dynamic_cast<Widget*>(m)         ? Kind::Widget
                                                : Kind::Other;
    // Stores 63 classes at most, since the 64th makes typeCount reach 128 / 2. The slots left
    // empty end the probe loop above; further classes are cast again on each call.
    if (++typeCount < kTypeSlots / 2) types[slot] = {t, k};
    return k;
}

}  // namespace lexi
