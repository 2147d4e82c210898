/*
 * Flattens a world into one draw list. For each camera, in depth order, visible meshes and live
 * particles become world-space vertices, indices and commands; that camera's commands are then
 * sorted, and the GUI quads follow as a last view. A command refers to its geometry by offsets
 * into shared buffers, so sorting moves commands and leaves vertices where they are. Clip areas
 * are gathered in world units up the parent chain and turned into screen pixels through the camera
 * that is drawing. Emitters move their particles in their own update, and the list only reads the
 * result.
 */
#include "engine/render.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

MaterialRef MakeMaterial(std::string name, const Texture* texture, Color color) {
    return std::make_shared<Material>(Material{std::move(name), texture, color});
}

// A renderer without a material gets a default one, so the result is not null. SetSharedMaterial
// clears own_, so the next call here copies again. The reference is to the member itself and
// follows later changes of material.
const MaterialRef& MeshRenderer::material() {
    if (!own_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        own_ = true;
    }
    return material_;
}

namespace {
// A mirrored object has a negative scale: the size takes its absolute value, while the centre
// offset keeps the sign and flips with the object. With p.x = 10, s.x = -2, size.x = 4 and
// center.x = 1 the rectangle is 8 wide around x = 8, so it spans 4 to 12.
Rect BoxRect(Vec3 p, Vec3 s, Vec2 size, Vec2 center) {
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    float cx = p.x + center.x * s.x, cy = p.y + center.y * s.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

// The rotation from WorldPose is not used: the rectangle of a turned object stays upright.
Rect BoxRect(const GameObject& o, Vec2 size, Vec2 center) {
    Vec3 p, s;
    Quat r;
    o.WorldPose(p, r, s);
    return BoxRect(p, s, size, center);
}
}  // namespace

Rect Collider::WorldRect() const { return BoxRect(gameObject(), size, center); }
Rect Collider::WorldRectAt(Vec3 worldPosition, Vec3 worldScale) const {
    return BoxRect(worldPosition, worldScale, size, center);
}
Rect ClipArea::WorldRect() const { return BoxRect(gameObject(), size, center); }

// Walks from the object to the root. A disabled area is passed over, but those above it still
// count. worldClip is written only when the result is true.
bool ClipOf(const GameObject& o, Rect& worldClip) {
    if (!o.world().HasClipAreas()) return false;
    bool any = false;
    for (const GameObject* a = &o; a; a = a->parent()) {
        const ClipArea* c = a->parts().clip;
        if (!c || !c->enabled) continue;
        // The first area found is assigned, not intersected, because the caller's rectangle holds
        // nothing meaningful yet.
        worldClip = any ? Rect::Intersect(worldClip, c->WorldRect()) : c->WorldRect();
        any = true;
    }
    return any;
}

int Camera::pixelWidth() const { return world().screenWidth(); }
int Camera::pixelHeight() const { return world().screenHeight(); }
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Only the camera's position and size count, not its rotation. On an 800 by 600 screen with size 5
// and the camera at x = 0, a unit is 60 pixels, so screen x 700 gives world x (700 - 400) / 60 =
// 5. The minimum of 1 avoids dividing by a zero height.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = gameObject().position();
    float h = static_cast<float>(std::max(1, pixelHeight()));
    float w = static_cast<float>(std::max(1, pixelWidth()));
    float unitsPerPixel = 2.0f * orthographicSize / h;
    return {c.x + (screen.x - w / 2) * unitsPerPixel, c.y + (screen.y - h / 2) * unitsPerPixel, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
    Vec3 c = gameObject().position();
    float h = static_cast<float>(std::max(1, pixelHeight()));
    float w = static_cast<float>(std::max(1, pixelWidth()));
    // With a size of zero or less one unit counts as one pixel, which avoids the division by zero.
    float pixelsPerUnit = orthographicSize > 0 ? h / (2.0f * orthographicSize) : 1.0f;
    return {(p.x - c.x) * pixelsPerUnit + w / 2, (p.y - c.y) * pixelsPerUnit + h / 2, p.z - c.z};
}

void ParticleEmitter::OnUpdate() {
    float dt = deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.position = p.position + Vec3{velocity.x + p.drift, velocity.y, 0} * dt;
    }
    // Expired particles go before new ones are born, so a particle starts at age 0 and is first
    // moved in the next update.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Switching emission off stops births only; the particles already out still move and fade to
    // their end.
    if (!emitting || maxLifetime <= 0) return;
    // Keeps the fraction of a particle left over between frames: rate 10 and dt 0.25 add 2.5, so
    // two are born now and 0.5 waits.
    carry_ += rate * dt;
    Vec3 origin = gameObject().position();
    while (carry_ >= 1) {
        carry_ -= 1;
        // One draw in [0, 1] sets start offset, life and drift together, so the plume fans out: r
        // = 0 starts 5 units left and drifts left at 8, r = 1 does the same to the right and lives
        // longest.
        float r = static_cast<float>(random_.NextU32() >> 16) / 65535.0f;  // same smoke every run
        particles_.push_back({origin + Vec3{(r - 0.5f) * 10, 0, 0}, 0, maxLifetime * (0.7f + 0.3f * r), (r - 0.5f) * 16});
    }
}

void DrawList::Clear() {
    views.clear();
    commands.clear();
    vertices.clear();
    indices.clear();
}

namespace {
// Corners run bottom left, top left, top right, bottom right. The bottom edge gets v = 1, since
// texture rows run downwards.
void AddQuad(DrawList& out, const Texture* tex, Color color, float z, std::uint64_t order, Vec2 min, Vec2 max,
             std::string_view name) {
    DrawCommand cmd;
    cmd.texture = tex;
    cmd.color = color;
    cmd.z = z;
    cmd.order = order;
    cmd.objectName = name;
    cmd.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
    cmd.vertexCount = 4;
    cmd.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    cmd.indexCount = 6;
    out.vertices.push_back({{min.x, min.y}, {0, 1}});
    out.vertices.push_back({{min.x, max.y}, {0, 0}});
    out.vertices.push_back({{max.x, max.y}, {1, 0}});
    out.vertices.push_back({{max.x, min.y}, {1, 1}});
    // Indices count from the command's firstVertex, not from the start of the buffer, just as mesh
    // triangles do below.
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(i);
    out.commands.push_back(cmd);
}
}  // namespace

void BuildDrawList(const World& world, DrawList& out) {
    out.Clear();
    out.screenWidth = world.screenWidth();
    out.screenHeight = world.screenHeight();

    for (const Camera* cam : world.CamerasByDepth()) {
        CameraView view;
        Vec3 camPos = cam->gameObject().position();
        view.position = camPos;
        view.orthographicSize = cam->orthographicSize;
        view.background = cam->background;
        view.firstCommand = static_cast<std::uint32_t>(out.commands.size());
        for (const GameObject* o : world.Drawables()) {
            if (o->isDestroying() || !o->activeInHierarchy()) continue;
            // The mask keeps the shift within 32 bits, so layer 33 tests the same bit as layer 1.
            if (!(cam->cullingMask & (1u << (o->layer & 31)))) continue;
            const MeshFilter* filter = o->parts().filter;
            const MeshRenderer* renderer = o->parts().renderer;
            const ParticleEmitter* emitter = o->parts().emitter;
            // The object's own depth decides for all it draws; its vertices and particles are not
            // tested one by one.
            Vec3 p = o->position();
            // Behind the camera or beyond its far plane: hidden.
            if (p.z < camPos.z + cam->nearClip || p.z > camPos.z + cam->farClip) continue;
            Rect worldClip;
            const bool clipped = ClipOf(*o, worldClip);
            Rect clip;
            if (clipped) {
                Vec3 a = cam->WorldToScreenPoint({worldClip.x, worldClip.y, 0});
                Vec3 b = cam->WorldToScreenPoint({worldClip.xMax(), worldClip.yMax(), 0});
                clip = {a.x, a.y, b.x - a.x, b.y - a.y};
            }
            // Remembered so that the clip can be put on the mesh command and all particle commands
            // of this object afterwards.
            const std::size_t firstOfObject = out.commands.size();
            if (filter && renderer && renderer->enabled && renderer->visible && filter->mesh && renderer->sharedMaterial()) {
                const Mesh& mesh = *filter->mesh;
                const Material& mat = *renderer->sharedMaterial();
                DrawCommand cmd;
                cmd.texture = mat.texture;
                cmd.color = mat.color;
                cmd.z = p.z;
                cmd.order = o->creationOrder();
                cmd.objectName = o->name;
                cmd.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
                cmd.vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
                cmd.firstIndex = static_cast<std::uint32_t>(out.indices.size());
                cmd.indexCount = static_cast<std::uint32_t>(mesh.triangles.size());
                Quat r = o->rotation();
                Vec3 s = o->lossyScale();
                for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
                    // Scale, then rotate, then move. The vertex's z is dropped; the command sorts
                    // by the object's depth.
                    Vec3 w = p + r.Rotate(Vec3::Scale(s, mesh.vertices[i]));
                    Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{0, 0};
                    // Texture rows run top-down in the backend; v = 1 is the top.
                    out.vertices.push_back({{w.x, w.y}, {uv.x, 1.0f - uv.y}});
                }
                for (int t : mesh.triangles) out.indices.push_back(t);
                out.commands.push_back(cmd);
            }
            if (emitter && emitter->enabled && emitter->material) {
                for (const auto& part : emitter->particles()) {
                    // Age as a share of life drives growth and fading: at t = 0.5 sizes 12 and 30
                    // give 21, at half the material's alpha. A life of zero counts as finished and
                    // draws fully transparent.
                    float t = part.life > 0 ? part.age / part.life : 1;
                    float size = Lerp(emitter->startSize, emitter->endSize, t);
                    Color c = emitter->material->color;
                    c.a *= 1.0f - t;
                    Vec2 mn{part.position.x - size / 2, part.position.y - size / 2};
                    // The small step nearer puts a particle born at the object's depth in front of
                    // the object's mesh.
                    AddQuad(out, emitter->material->texture, c, part.position.z - 0.01f, o->creationOrder(), mn,
                            {mn.x + size, mn.y + size}, o->name);
                }
            }
            if (clipped)
                for (std::size_t i = firstOfObject; i < out.commands.size(); ++i) {
                    out.commands[i].clipped = true;
                    out.commands[i].clip = clip;
                }
        }
        // Taken only now, because adding commands may move the buffer and invalidate iterators.
        // Starting at this view's first command leaves the ranges of earlier cameras intact.
        auto first = out.commands.begin() + view.firstCommand;
        // Far to near; equal depths keep creation order, and one object's
        // commands the order they were added in (their vertices come in that
        // order): the order a stable sort gives, without its buffer.
        std::sort(first, out.commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
            if (a.z != b.z) return a.z > b.z;
            if (a.order != b.order) return a.order < b.order;
            return a.firstVertex < b.firstVertex;
        });
        view.commandCount = static_cast<std::uint32_t>(out.commands.size()) - view.firstCommand;
        out.views.push_back(view);
    }

    const Gui& gui = world.gui();
    if (gui.quadCount() > 0) {
        CameraView view;
        const float w = static_cast<float>(out.screenWidth), h = static_cast<float>(out.screenHeight);
        view.position = {w / 2, h / 2, 0};
        view.orthographicSize = h / 2;
        view.gui = true;
        view.firstCommand = static_cast<std::uint32_t>(out.commands.size());
        // Not sorted: quads keep the order in which the GUI holds them, so later ones cover
        // earlier ones.
        for (std::size_t i = 0; i < gui.quadCount(); ++i) {
            const Gui::Quad& q = gui.quads()[i];
            AddQuad(out, q.texture, q.color, 0, i, {q.rect.x, q.rect.y}, {q.rect.xMax(), q.rect.yMax()}, q.name);
            out.commands.back().clipped = q.clipped;
            out.commands.back().clip = q.clip;
        }
        view.commandCount = static_cast<std::uint32_t>(out.commands.size()) - view.firstCommand;
        out.views.push_back(view);
    }
}

}  // namespace engine
