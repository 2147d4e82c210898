/*
 * Builds the picture objects and press areas that scenes are made of. Each picture takes its
 * material from a cache keyed by asset path, so a second picture of the same asset shares the
 * first one's material.
 */
#include "scenes/scene_kit.h"

#include <map>

#include "engine/assets.h"
#include "engine/world.h"
#include "presentation/sample_sprite.h"

namespace scenes {

engine::MaterialRef PictureMaterial(std::string_view asset) {
    // The transparent std::less<> lets find() take the string_view directly; a std::string key is
    // built only on a miss.
    static std::map<std::string, engine::MaterialRef, std::less<>> cache;
    auto it = cache.find(asset);
    if (it != cache.end()) return it->second;
    engine::MaterialRef m = engine::MakeMaterial(std::string(asset), engine::Assets::SvgTexture(asset));
    cache.emplace(std::string(asset), m);
    return m;
}

engine::GameObject* Picture(engine::World& world, engine::GameObject* parent, std::string name,
                            std::string_view asset, engine::Vec3 localPosition, float scale) {
    engine::GameObject* o = world.CreateObject(std::move(name), parent);
    o->localPosition = localPosition;
    // Depth stays at 1, so scale changes only width and height.
    o->localScale = {scale, scale, 1};
    o->AddComponent<engine::MeshFilter>();
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial(asset));
    o->AddComponent<SampleSprite>();
    return o;
}

engine::Collider* TapArea(engine::GameObject& object, engine::Vec2 size, engine::Vec2 center) {
    auto* c = object.AddComponent<engine::Collider>();
    c->size = size;
    c->center = center;
    return c;
}

}  // namespace scenes
