// The layer of the menus over a working day: the dimming, the start card, the
// day-end boards, the pause menu's parts and the loading label. A camera of
// their own draws this layer after the stand's camera, so nothing of the stand
// (smoke, a lifted item, anything at the camera's own depth) is drawn over
// them, whatever its depth.
#pragma once
#include "engine/object.h"

namespace levelflow {

inline constexpr int kMenuLayer = 8;

// Puts the object and everything under it on the layer. Objects made later
// under one of them take its layer when they are made.
inline void PutOnLayer(engine::GameObject& o, int layer) {
    o.layer = layer;
    for (engine::GameObject* child : o.children()) PutOnLayer(*child, layer);
}

}  // namespace levelflow
