#include "kitchen/find_trash.h"

#include "engine/world.h"
#include "kitchen/container.h"
#include "kitchen/find_container.h"
#include "kitchen/point_info.h"
#include "kitchen/trash.h"

void FindTrash::OnStart() {
    if (!TrashTrans) {
        if (engine::GameObject* can = world().FindWithTag(FindTagName)) TrashTrans = can->ref();
    }
    if (engine::GameObject* can = TrashTrans.get()) Trash = can->GetComponent<::Trash>();
}

int FindTrash::Charge(const Container* c) {
    if (!c) return 1;
    int charge = 1;
    for (int state : {c->GatStateGorchica(), c->GatStateKetchup(), c->GatStateSausage(), c->GatStateMeat(),
                      c->GatStateOnion()})
        if (state != -1) ++charge;
    return charge;
}

void FindTrash::OnPointerUp() {
    engine::GameObject& self = gameObject();
    // The ingredient drop on the same object goes first: it must still see the
    // can as the entered target.
    if (auto* drop = self.GetComponent<FindContainer>(); drop && drop->enabled) drop->RunReleaseFirst();
    // Used up by that drop already: nothing left to throw away or charge for.
    if (self.isDestroying()) return;

    ::Trash* can = Trash.get();
    if (!can || !can->IsMouseEnter) return;
    engine::GameObject* parent = self.parent();
    PointInfo* slot = parent ? parent->GetComponent<PointInfo>() : nullptr;
    if (!slot) return;
    slot->RemoveComponent();

    can->ShowText(Charge(self.GetComponent<Container>()));
    world().Destroy(&self);
    OnTouchEvents::SetBufferMouseExit(nullptr);
}
