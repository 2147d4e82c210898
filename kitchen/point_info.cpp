/*
 * Fills a counter or grill slot, by making an item from the template or adopting one, and uses the
 * busy flag to turn down a second item until RemoveComponent clears it.
 */
#include "kitchen/point_info.h"

#include "engine/log.h"
#include "engine/world.h"

engine::GameObject* PointInfo::AddComponent(engine::GameObject* parent) {
    if (busy) return nullptr;
    if (!componentPref) {
        // A slot without a template stays free rather than counting a ghost.
        engine::Log::Warning("PointInfo \"" + gameObject().name + "\" has no template to make");
        return nullptr;
    }
    engine::GameObject& self = gameObject();
    engine::GameObject* made = world().Instantiate(componentPref, self.position(), self.rotation(), parent);
    if (made) made->localScale = engine::Vec3::Scale(made->localScale, itemScale);
    busy = true;
    return made;
}

bool PointInfo::Hold(engine::GameObject& item) {
    if (busy) return false;
    engine::GameObject& self = gameObject();
    item.SetParent(&self, false);
    item.SetPosition(self.position());
    // Set outright, not multiplied as in AddComponent, so the scale from the item's former slot
    // does not carry over.
    item.localScale = itemScale;
    busy = true;
    return true;
}
