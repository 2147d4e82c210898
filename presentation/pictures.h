// Pictures of the scenes: SVG assets shown as pixel-sized quads with one
// shared material per picture for the whole run (whoever changes a look, such
// as a highlight or a cooking state, works on its own copy), and tap areas
// that cover a picture.
#pragma once
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

class SampleSprite;

// The shared material of an SVG asset (path relative to the asset folder).
engine::MaterialRef PictureMaterial(std::string_view asset);
// Forgets the shared materials (objects keep the ones they hold); the next
// PictureMaterial makes a fresh one (see ResetRun()).
void ClearPictureMaterials();
// The picture's design size in world units.
engine::Vec2 PictureSize(std::string_view asset);
// Shows `asset` on `o` as a quad of the picture's size; `pivot` is where the
// object's origin lies on the picture, (0.5, 0.5) its centre.
SampleSprite* ShowPicture(engine::GameObject& o, std::string_view asset, engine::Vec2 pivot = {0.5f, 0.5f});
// A new object showing `asset` under `parent` (none: at the top of the scene).
engine::GameObject* Picture(engine::World& world, engine::GameObject* parent, std::string name,
                            std::string_view asset, engine::Vec3 localPosition, float scale = 1.0f);
// A collider of `size` on the object, so the pointer can press it.
engine::Collider* TapArea(engine::GameObject& o, engine::Vec2 size, engine::Vec2 center = {0, 0});
// A collider over the whole picture.
engine::Collider* TapArea(engine::GameObject& o, std::string_view asset);
