// The rendering model: textures, materials, quad meshes, renderers, the
// orthographic camera, colliders for the pointer, a small particle emitter and
// the per-frame draw list that a backend draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"

namespace engine {

class World;

// A picture the backend can draw. `source` names an asset (an SVG file relative
// to the asset folder) or a glyph ("glyph:<font file>:<codepoint>:<pixel height>").
// The pixel size is the size the picture has at one world unit per pixel.
struct Texture {
    std::string source;
    int width = 0;
    int height = 0;
};

struct Material {
    std::string name;
    const Texture* texture = nullptr;
    Color color = Color::White();
};
using MaterialRef = std::shared_ptr<Material>;
MaterialRef MakeMaterial(std::string name, const Texture* texture, Color color = Color::White());

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
};
using MeshRef = std::shared_ptr<Mesh>;

class MeshFilter : public Behaviour {
public:
    MeshFilter() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    MeshRef mesh;
};

// Draws the object's mesh with a material. sharedMaterial() may be shared with
// other objects; material() gives this renderer its own copy the first time it
// is asked for (so tinting one object changes no other), and SetMaterial makes
// the given material this renderer's own.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    const MaterialRef& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialRef m) { material_ = std::move(m); own_ = false; }
    const MaterialRef& material();
    void SetMaterial(MaterialRef m) { material_ = std::move(m); own_ = true; }
    bool visible = true;

private:
    MaterialRef material_;
    bool own_ = false;
};

// An axis-aligned rectangle for the pointer hit test, centred on the object
// (plus `center`), scaled with it, at the object's world depth.
class Collider : public Behaviour {
public:
    Collider() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    Vec2 size{1, 1};
    Vec2 center{0, 0};
    Rect WorldRect() const;
    // The same for the object at a given world position and scale (its own, when
    // the caller has them already).
    Rect WorldRectAt(Vec3 worldPosition, Vec3 worldScale) const;
};

// Clips what its object and everything below it draw to a rectangle, like the
// window of a scroll view, and lets the pointer hit their colliders only inside
// it. `size` and `center` are in the object's units, as for a collider; nested
// areas intersect. A disabled area clips nothing.
class ClipArea : public Behaviour {
public:
    ClipArea() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    Vec2 size{1, 1};
    Vec2 center{0, 0};
    Rect WorldRect() const;
};

class Camera : public Behaviour {
public:
    Camera() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float farClip = 1000;
    // Depth range drawn, relative to the camera: [nearClip, farClip]. A negative
    // nearClip also draws a little behind the camera's own depth (the parts of
    // an item lifted to the camera while it is dragged).
    float nearClip = 0;
    bool isMain = true;
    std::uint32_t cullingMask = 0xffffffffu;  // layers drawn
    // Layers whose colliders this camera's pointer ray hits (within the layers
    // it draws); 0 keeps the camera out of the pointer routing.
    std::uint32_t eventMask = 0xffffffffu;
    int depth = 0;                            // cameras draw in increasing depth
    Color background{0.2f, 0.2f, 0.25f, 1};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World point of a screen point (pixels, y up); the result's z is the camera
    // depth plus screen.z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Origin of the camera's ray through a screen point: for the orthographic
    // camera the screen point in world x and y at the camera's depth.
    Vec3 ScreenPointToRayOrigin(Vec2 screen) const { return ScreenToWorldPoint({screen.x, screen.y, 0}); }
};

// Emits soft particles (smoke, steam). Only the switch and the lifetime are
// driven by the game; the look is the scene's.
class ParticleEmitter : public Behaviour {
public:
    bool emitting = false;
    float maxLifetime = 1;      // seconds a particle lives
    float rate = 10;            // particles per second
    Vec3 velocity{0, 30, 0};    // world units per second
    float startSize = 12;
    float endSize = 30;
    MaterialRef material;

    struct Particle {
        Vec3 position;
        float age;
        float life;
        float drift;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    void OnUpdate() override;

private:
    std::vector<Particle> particles_;
    float carry_ = 0;
    // Its own generator: smoke never shifts the draws of the game's.
    Random random_{0x9e3779b9u};
};

// --- the draw list ---

struct DrawVertex {
    Vec2 position;  // world x, y
    Vec2 uv;
};

struct DrawCommand {
    const Texture* texture = nullptr;
    Color color;
    float z = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint64_t order = 0;
    std::string_view objectName;  // valid until the next frame step
    // Only the part inside `clip` (screen pixels, origin bottom-left, y up) is
    // drawn when `clipped` is set: a scroll view's contents, a clipped GUI area.
    bool clipped = false;
    Rect clip;
};

// What one camera sees. The button pass comes last as a view of its own whose
// world units are screen pixels (position at the screen centre, half the
// screen height as its size), so a backend draws it like any camera.
struct CameraView {
    Vec3 position;
    float orthographicSize = 5;
    bool gui = false;
    Color background;
    std::uint32_t firstCommand = 0;
    std::uint32_t commandCount = 0;
};

// Rebuilt every frame; buffers keep their capacity so drawing allocates nothing
// once the scene has settled.
struct DrawList {
    std::vector<CameraView> views;
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    int screenWidth = 0;
    int screenHeight = 0;
    void Clear();
};

// The clip rectangle in world units that the clip areas over `o` make (its
// own included); false when none is over it. Cheap when the world has none.
bool ClipOf(const GameObject& o, Rect& worldClip);

// Collects what every camera of the world sees, far to near (smaller z nearer,
// drawn last), then what the last button pass drew, in its own order. Objects
// behind the camera or beyond its far plane are left out.
void BuildDrawList(const World& world, DrawList& out);

}  // namespace engine
