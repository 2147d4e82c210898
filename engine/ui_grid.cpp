/*
 * Computes cell centres from index and count, then writes them to the active children's local
 * positions.
 */
#include "engine/ui_grid.h"

#include <algorithm>

namespace engine {

Vec2 UIGrid::BlockSize(int count) const {
    if (count <= 0) return {0, 0};
    const int perRow = columns > 0 ? columns : count;
    const int cols = std::min(perRow, count);
    // Rounds up so a part-filled row counts: 7 cells at 5 per row give (7 + 4) / 5 = 2.
    const int rows = (count + perRow - 1) / perRow;
    return {cellWidth * static_cast<float>(cols), cellHeight * static_cast<float>(rows)};
}

Vec2 UIGrid::CellCentre(int index, int count) const {
    const int perRow = columns > 0 ? columns : std::max(count, 1);
    const int col = index % perRow;
    const int row = index / perRow;
    Vec2 p{(static_cast<float>(col) + 0.5f) * cellWidth, -(static_cast<float>(row) + 0.5f) * cellHeight};
    if (!anchorTopLeft) {
        const Vec2 block = BlockSize(count);
        // Shifts from the top-left corner to the block's centre; y is added because rows run
        // downwards.
        p = p + Vec2{-block.x / 2, block.y / 2};
    }
    return p;
}

void UIGrid::Reposition() {
    int n = 0;
    for (const GameObject* c : gameObject().children())
        if (c->activeSelf() && !c->isDestroying()) ++n;
    // The total must be known before placing, since centring depends on it.
    int i = 0;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf() || c->isDestroying()) continue;
        const Vec2 p = CellCentre(i++, n);
        c->localPosition = {p.x, p.y, c->localPosition.z};
    }
    count_ = n;
}

}  // namespace engine
