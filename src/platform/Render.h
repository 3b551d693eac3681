#pragma once
// What the renderer draws and what the physics ray hits: components that only hold data.
// The window host reads them every frame; headless nobody draws them.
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
    std::string mesh = "tile";  // "tile", "tileHint", "tileMask", "quad", ...
    std::shared_ptr<Material> materials[2];
    Color tint{1, 1, 1, 1};
};

// A picture in the 3D world (the play scene's background).
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Vec2 size{1, 1};  // world units at scale 1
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
    std::string style;      // "shockwave", "confetti", ...
    float lifetime = 1.0f;  // seconds
    float age = 0;
    unsigned seed = 1;

    void Update(float dt) override;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// A perspective camera looking along its local +z, y up. Screen points are pixels from the
// top-left corner of the engine's screen.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 3000;
    Color background{0.93f, 0.90f, 0.84f, 1};

    Ray ScreenPointToRay(Vec2 pixel) const;
    // Pixel position and depth along the view axis; depth <= 0 is behind the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    float Aspect() const;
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
