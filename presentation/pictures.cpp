/*
 * Puts SVG pictures on objects and makes them pressable. PictureMaterial builds one material per
 * asset path on first use and returns that same one afterwards. ShowPicture gives it to a renderer
 * and adds the SampleSprite that later builds the quad; Picture does this on an object it has just
 * created.
 */
#include "presentation/pictures.h"

#include <map>

#include "engine/assets.h"
#include "engine/world.h"
#include "presentation/sample_sprite.h"

namespace {
// The transparent comparator lets find() take a string_view without building a string.
std::map<std::string, engine::MaterialRef, std::less<>>& Cache() {
    static std::map<std::string, engine::MaterialRef, std::less<>> cache;
    return cache;
}
}  // namespace

void ClearPictureMaterials() { Cache().clear(); }

engine::MaterialRef PictureMaterial(std::string_view asset) {
    auto& cache = Cache();
    auto it = cache.find(asset);
    if (it != cache.end()) return it->second;
    engine::MaterialRef m = engine::MakeMaterial(std::string(asset), engine::Assets::SvgTexture(asset));
    cache.emplace(std::string(asset), m);
    return m;
}

engine::Vec2 PictureSize(std::string_view asset) {
    const engine::Texture* t = engine::Assets::SvgTexture(asset);
    return {static_cast<float>(t->width), static_cast<float>(t->height)};
}

SampleSprite* ShowPicture(engine::GameObject& o, std::string_view asset, engine::Vec2 pivot) {
    o.AddComponent<engine::MeshFilter>();
    o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial(asset));
    auto* sprite = o.AddComponent<SampleSprite>();
    // The quad is built from the pivot in OnStart, so changing it later needs another
    // InitializeMesh().
    sprite->zero = pivot;
    return sprite;
}

engine::GameObject* Picture(engine::World& world, engine::GameObject* parent, std::string name,
                            std::string_view asset, engine::Vec3 localPosition, float scale) {
    engine::GameObject* o = world.CreateObject(std::move(name), parent);
    o->localPosition = localPosition;
    o->localScale = {scale, scale, 1};
    ShowPicture(*o, asset);
    return o;
}

engine::Collider* TapArea(engine::GameObject& o, engine::Vec2 size, engine::Vec2 center) {
    auto* c = o.AddComponent<engine::Collider>();
    c->size = size;
    c->center = center;
    return c;
}

// The area is centred on the object's origin, so it matches a picture shown with the default
// pivot.
engine::Collider* TapArea(engine::GameObject& o, std::string_view asset) { return TapArea(o, PictureSize(asset)); }
