// Small building blocks for scene content: pictures as pixel-sized quads with
// one shared material per picture, and tap areas.
#pragma once
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace scenes {

// The shared material of an SVG picture (relative to the asset folder). One
// material per picture for the whole run, so equal pictures batch and no
// scene load makes new ones.
engine::MaterialRef PictureMaterial(std::string_view asset);

// A child object showing `asset` as a quad of the picture's size, centred on
// the object, at a local position (z: smaller is nearer).
engine::GameObject* Picture(engine::World& world, engine::GameObject* parent, std::string name,
                            std::string_view asset, engine::Vec3 localPosition, float scale = 1.0f);

// A collider of `size` (local units) on the object, so the pointer can press it.
engine::Collider* TapArea(engine::GameObject& object, engine::Vec2 size, engine::Vec2 center = {0, 0});

}  // namespace scenes
