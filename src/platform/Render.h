#pragma once
// What the renderer draws and what the physics ray hits: components that only hold data.
// The window host reads them every frame; headless nobody draws them.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

namespace lexi {

// A mesh with material slots. Tiles use two slots: 0 the face (or plain colour), 1 the body.
class MeshRenderer : public Component {
public:
    static constexpr size_t kSlots = 2;
    MeshRenderer() : Component(Drawn::Scene) {}

    const std::string& MeshName() const { return mesh; }
    void SetMeshName(std::string name) { Assign(mesh, std::move(name)); }
    const std::shared_ptr<Material>& MaterialAt(size_t slot) const { return materials[slot]; }
    void SetMaterial(size_t slot, std::shared_ptr<Material> m) { Assign(materials[slot], std::move(m)); }
    const Color& Tint() const { return tint; }
    void SetTint(const Color& c) { Assign(tint, c); }

private:
    std::string mesh = "tile";  // "tile", "tileHint", "tileMask", "quad", ...
    std::shared_ptr<Material> materials[kSlots];
    Color tint{1, 1, 1, 1};
};

// A picture in the 3D world (the play scene's background).
class SpriteRenderer : public Component {
public:
    SpriteRenderer() : Component(Drawn::Scene) {}

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { Assign(sprite, std::move(s)); }
    // World units at scale 1.
    const Vec2& Size() const { return size; }
    void SetSize(const Vec2& s) { Assign(size, s); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { Assign(color, c); }

private:
    std::shared_ptr<Sprite> sprite;
    Vec2 size{1, 1};
    Color color{1, 1, 1, 1};
};

// An axis-aligned box in the object's own space, turned and scaled with it.
class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
};

// A self-contained effect that plays on creation and removes its object when done.
class ParticleEffect : public Component {
public:
    ParticleEffect() : Component(Drawn::Scene) {}

    // "shockwave", "confetti", ...; how long it plays (seconds) and the seed of its pattern.
    void SetLook(std::string style, float lifetime, unsigned seed = 1);
    const std::string& Style() const { return style; }
    float Lifetime() const { return lifetime; }
    unsigned Seed() const { return seed; }
    float Age() const { return age; }

    void Update(float dt) override;

private:
    std::string style;
    float lifetime = 1.0f;
    float age = 0;
    unsigned seed = 1;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// A perspective camera looking along its local +z, y up. Screen points are pixels from the
// top-left corner of the engine's screen.
class Camera : public Component {
public:
    Camera() : Component(Drawn::Scene) {}

    // Vertical, degrees.
    float FieldOfView() const { return fieldOfView; }
    // A lens easing onto a letter settles by its last float bits for seconds after it stops
    // showing any change: like a transform, it counts only a change of 1e-4 degree or more
    // (a thousandth of a pixel), and a slow drift once it adds up.
    void SetFieldOfView(float degrees);
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClip(float nearDistance, float farDistance);
    const Color& Background() const { return background; }
    void SetBackground(const Color& c) { Assign(background, c); }

    Ray ScreenPointToRay(Vec2 pixel) const;
    // Pixel position and depth along the view axis; depth <= 0 is behind the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    float Aspect() const;

private:
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 3000;
    Color background{0.93f, 0.90f, 0.84f, 1};
};

struct RaycastHit {
    GameObject* object = nullptr;
    float distance = 0;
    Vec3 point;
};

// The nearest collider of an active object along the ray within maxDistance.
bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit);

// The first camera of the scene (the main camera), or null.
Camera* MainCamera(Engine& engine);

}  // namespace lexi
