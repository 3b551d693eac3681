#include "render/SceneWatch.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/AdClient.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace lexi {

namespace {

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void U64(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    void Bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            U64(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, b, n);
        U64(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    void Ptr(const void* p) { U64(reinterpret_cast<uintptr_t>(p)); }
    // Rounded: 1e-4 of a world unit is a thousandth of a pixel at play distance.
    void Real(float v, float perUnit) {
        double x = static_cast<double>(v) * perUnit;
        U64(static_cast<uint64_t>(static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5)));
    }
    void Exact(float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        U64(u);
    }
    void Str(const std::string& s) { Bytes(s.data(), s.size()); }
    void Col(const Color& c) { Bytes(&c, sizeof c); }
    void V3(const Vec3& v, float perUnit) {
        Real(v.x, perUnit);
        Real(v.y, perUnit);
        Real(v.z, perUnit);
    }
};

void HashWidget(Hasher& h, const Widget& w) {
    h.Exact(w.anchorMin.x);
    h.Exact(w.anchorMin.y);
    h.Exact(w.anchorMax.x);
    h.Exact(w.anchorMax.y);
    h.Exact(w.offsetMin.x);
    h.Exact(w.offsetMin.y);
    h.Exact(w.offsetMax.x);
    h.Exact(w.offsetMax.y);
    h.U64(w.enabled);
}

}  // namespace

SceneWatch::Kind SceneWatch::KindOf(const Component* c) {
    const std::type_info* t = &typeid(*c);
    // A small open-addressed table: this runs for every component of every step.
    size_t slot = (reinterpret_cast<uintptr_t>(t) >> 4) % kTypeSlots;
    for (;; slot = (slot + 1) % kTypeSlots) {
        if (types[slot].type == t) return types[slot].kind;
        if (!types[slot].type) break;
    }
    // First sight of a type: classify it once (game classes may derive from these).
    Component* m = const_cast<Component*>(c);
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
    if (++typeCount < kTypeSlots / 2) types[slot] = {t, k};
    return k;
}

SceneWatch::Change SceneWatch::Check(Engine& engine) {
    Hasher world, ui;
    const Screen& s = engine.screen();
    for (Hasher* h : {&world, &ui}) {
        h->U64(static_cast<uint64_t>(s.width) << 32 | static_cast<uint32_t>(s.height));
        h->U64(engine.Suspended());
        h->Str(engine.SceneName());
    }
    ui.U64(extraUi);
    widgets.clear();
    for (const auto& sp : engine.Objects()) {
        const GameObject* o = sp.get();
        bool isWidget = false;
        for (const auto& c : o->Components()) {
            Kind k = KindOf(c.get());
            if (k >= Kind::Text) {
                isWidget = true;
                break;
            }
        }
        // Active flags and the tree shape matter to both layers.
        for (Hasher* h : {&world, &ui}) {
            h->Ptr(o);
            h->Ptr(o->Parent());
            h->U64(o->ActiveSelf() | (o->Destroyed() ? 2u : 0u));
        }
        // Where things are goes into the layer's fingerprint; what a widget shows inside its
        // rectangle goes into its own, so a ticking clock redraws only the clock.
        Hasher& h = isWidget ? ui : world;
        Hasher content;
        Hasher& c2 = isWidget ? content : world;
        h.V3(o->localPosition, 1e4f);
        h.Real(o->localRotation.w, 1e5f);
        h.Real(o->localRotation.x, 1e5f);
        h.Real(o->localRotation.y, 1e5f);
        h.Real(o->localRotation.z, 1e5f);
        h.V3(o->localScale, 1e5f);
        for (const auto& cp : o->Components()) {
            const Component* c = cp.get();
            Kind k = KindOf(c);
            if (k == Kind::Other) continue;
            h.Ptr(c);
            h.U64(c->enabled);
            switch (k) {
                case Kind::Mesh: {
                    auto* m = static_cast<const MeshRenderer*>(c);
                    h.Str(m->mesh);
                    for (const auto& mat : m->materials) {
                        h.Ptr(mat.get());
                        if (mat) {
                            h.Bytes(mat->color, sizeof mat->color);
                            h.Ptr(mat->image.get());
                        }
                    }
                    h.Col(m->tint);
                    break;
                }
                case Kind::Sprite: {
                    auto* sr = static_cast<const SpriteRenderer*>(c);
                    h.Ptr(sr->sprite.get());
                    if (sr->sprite) h.Ptr(sr->sprite->image.get());
                    h.Exact(sr->size.x);
                    h.Exact(sr->size.y);
                    h.Col(sr->color);
                    break;
                }
                case Kind::Camera: {
                    auto* cam = static_cast<const Camera*>(c);
                    h.Exact(cam->fieldOfView);
                    h.Exact(cam->nearClip);
                    h.Exact(cam->farClip);
                    h.Col(cam->background);
                    break;
                }
                case Kind::Effect: {
                    auto* fx = static_cast<const ParticleEffect*>(c);
                    h.Str(fx->style);
                    h.Exact(fx->age);
                    h.Exact(fx->lifetime);
                    break;
                }
                case Kind::Text: {
                    auto* t = static_cast<const Text*>(c);
                    HashWidget(h, *t);
                    c2.Str(t->text);
                    c2.Exact(t->fontSize);
                    c2.Col(t->color);
                    c2.U64(static_cast<uint64_t>(t->align + 2) | (t->bold ? 8u : 0u));
                    break;
                }
                case Kind::Image: {
                    auto* im = static_cast<const Image*>(c);
                    HashWidget(h, *im);
                    c2.Ptr(im->sprite.get());
                    if (im->sprite) c2.Ptr(im->sprite->image.get());
                    c2.Col(im->color);
                    c2.Exact(im->cornerRadius);
                    break;
                }
                case Kind::Button: {
                    auto* b = static_cast<const Button*>(c);
                    HashWidget(h, *b);
                    c2.U64(b->interactable | (b->pressed ? 2u : 0u));
                    c2.Ptr(b->normalSprite.get());
                    c2.Ptr(b->pressedSprite.get());
                    c2.Col(b->color);
                    break;
                }
                case Kind::Field: {
                    auto* f = static_cast<const InputField*>(c);
                    HashWidget(h, *f);
                    c2.Str(f->text);
                    c2.Str(f->placeholder);
                    c2.U64(f->readOnly | (f->focused ? 2u : 0u));
                    c2.Exact(f->fontSize);
                    c2.Col(f->textColor);
                    c2.Col(f->color);
                    break;
                }
                case Kind::Scrollbar: {
                    auto* sb = static_cast<const Scrollbar*>(c);
                    HashWidget(h, *sb);
                    c2.Exact(sb->value);
                    c2.Exact(sb->size);
                    break;
                }
                case Kind::ScrollView: {
                    auto* sv = static_cast<const ScrollView*>(c);
                    HashWidget(h, *sv);
                    h.Exact(sv->Value());
                    h.Exact(sv->contentHeight);
                    break;
                }
                case Kind::Widget: HashWidget(h, *static_cast<const Widget*>(c)); break;
                case Kind::Other: break;
            }
        }
        if (isWidget) widgets.push_back({o, content.h});
    }
    Change ch;
    ch.world = !haveLast || world.h != lastWorld;
    bool geometry = !haveLast || ui.h != lastUi || widgets.size() != lastWidgets.size();
    if (!geometry)
        for (size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i].content != lastWidgets[i].content) ch.changedWidgets.push_back(widgets[i].object);
    ch.ui = geometry || !ch.changedWidgets.empty();
    ch.uiContentOnly = !geometry && !ch.changedWidgets.empty();
    widgets.swap(lastWidgets);
    lastWorld = world.h;
    lastUi = ui.h;
    haveLast = true;
    return ch;
}

uint64_t AdFingerprint(Engine& engine) {
    AdClient* c = engine.Service<AdClient>();
    if (!c) return 0;
    AdOverlay o = c->Overlay();
    uint64_t h = (o.bannerVisible ? 1u : 0u) | (o.interstitialVisible ? 2u : 0u);
    for (float v : {o.bannerRect.x, o.bannerRect.y, o.bannerRect.w, o.bannerRect.h, o.interstitialCloseRect.x,
                    o.interstitialCloseRect.y})
        h = h * 1099511628211ull + static_cast<uint64_t>(std::lround(v));
    for (const std::string* s : {&o.bannerLabel, &o.interstitialLabel, &o.interstitialDetail})
        h = h * 1099511628211ull + std::hash<std::string>()(*s);
    return h;
}

}  // namespace lexi
