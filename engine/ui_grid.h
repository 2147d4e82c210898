// A grid that lays out its children: the active children of its object, in
// order, go into cells of cellWidth x cellHeight, `columns` to a row (0: all
// in one row), rows going down. The grid's origin is the centre of the whole
// block, or its top-left corner with `anchorTopLeft`. Reposition() after
// adding, removing or showing children; the grid does nothing per frame.
//
//   auto* grid = list->AddComponent<engine::UIGrid>();
//   grid->cellWidth = 200; grid->cellHeight = 120; grid->columns = 5;
//   ... create the children under `list` ...
//   grid->Reposition();
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class UIGrid : public Behaviour {
public:
    UIGrid() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}

    float cellWidth = 100;
    float cellHeight = 100;
    int columns = 0;
    bool anchorTopLeft = false;

    // The centre of cell `index` among `count` cells, relative to the grid's origin.
    Vec2 CellCentre(int index, int count) const;
    // Width and height of the block of `count` cells.
    Vec2 BlockSize(int count) const;
    // Places every active child at its cell (keeping its z).
    void Reposition();
    // Active children laid out by the last Reposition.
    int count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace engine
