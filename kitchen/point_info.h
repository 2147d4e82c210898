// A slot on the counter or the grill: holds at most one object made from its
// template. The slot is also the object's home: a drag that lands nowhere
// puts it back here. Whoever uses the object up frees the slot.
#pragma once
#include "engine/object.h"

class PointInfo : public engine::Behaviour {
public:
    engine::TemplateRef componentPref;  // what this slot produces (scene data)
    // Scale of what the slot makes: the enlarged trays hold smaller portions
    // closer together.
    engine::Vec3 itemScale{1, 1, 1};

    bool Busy() const { return busy; }
    // Makes one object at the slot's world position and rotation under
    // `parent` (callers pass the slot itself) unless the slot is busy. Returns
    // the new object, or none when nothing was made. Do not store it past the frame.
    engine::GameObject* AddComponent(engine::GameObject* parent);
    // Frees the slot; the caller destroys the object itself.
    void RemoveComponent() { busy = false; }
    // Takes over an object another slot made (a tray replaced while it held
    // things): it comes here at this slot's place and scale and the slot is
    // busy. Nothing happens when the slot is busy already; returns whether it
    // was taken.
    bool Hold(engine::GameObject& item);

private:
    bool busy = false;
};
