/*
 * Assembles the cooking tools as object trees: each builder tags an object, gives it pictures and
 * tap areas, then adds behaviours and fills in their fields. The Make functions do this at once
 * between BeginBuild and EndBuild and return the root, while the Template functions wrap the steps
 * in a callable that works on a root handed to it. Both fryer routes go through BuildFryer, which
 * hands the fries template on to each slot's PointInfo. AddComponent order matters, because
 * release handlers depend on it.
 */
#include "kitchen/prefabs_tools.h"

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/find_container.h"
#include "kitchen/find_trash.h"
#include "kitchen/gorchica.h"
#include "kitchen/ketchup.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/potatoes.h"
#include "kitchen/trash.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"

namespace prefabs_tools {

namespace {

using engine::GameObject;
using engine::Vec3;

// Bottle is the concrete sauce behaviour. It takes the bottle's parent as the holder to move and
// looks up the child named "Stand" when it is destroyed, so this parent and child layout and that
// name must stay.
template <class Bottle>
GameObject* MakeBottle(engine::World& world, Vec3 holderPosition, float inset, const char* holderName,
                       const char* bottleName, const char* bottleArt, const char* standArt,
                       StatesContainer sauce) {
    world.BeginBuild();
    GameObject* holder = world.CreateObject(holderName);
    holder->tag = holderName;
    holder->localPosition = holderPosition;
    // The stand is drawn behind the bottle, its centre 56 below the bottle's.
    Picture(world, holder, "Stand", standArt, {inset, -56, 1});
    GameObject* bottle = Picture(world, holder, bottleName, bottleArt, {inset, 0, 0});
    bottle->tag = bottleName;
    TapArea(*bottle, bottleArt);
    bottle->AddComponent<MoveComponent>()->type = TypeMove::Specii;
    auto* drop = bottle->AddComponent<FindContainer>();
    drop->NewState = sauce;
    // The list order is the priority: "Roll" comes before "Button".
    drop->FindTagName = {"Roll", "Button"};
    bottle->AddComponent<Bottle>();
    world.EndBuild();
    return holder;
}

}  // namespace

GameObject* MakeKetchup(engine::World& world, Vec3 holderPosition, float inset) {
    return MakeBottle<Ketchup>(world, holderPosition, inset, "KetchupParent", "Ketchup", "kitchen/ketchup_bottle.svg",
                               "kitchen/ketchup_holder.svg", StatesContainer::Ketchup);
}

GameObject* MakeGorchica(engine::World& world, Vec3 holderPosition, float inset) {
    // The inset is negated because this holder goes to the right edge: with the edge at x 400 and
    // an inset of 38, the bottle stands at 362.
    return MakeBottle<Gorchica>(world, holderPosition, -inset, "GorchicaParent", "Gorchica",
                                "kitchen/mustard_bottle.svg", "kitchen/mustard_holder.svg",
                                StatesContainer::Gorchica);
}

engine::TemplateRef FrenchFriesTemplate(std::function<void(GameObject&)> decorate) {
    // The callable is moved into the builder, so it stays alive with the template after this
    // function returns.
    return engine::MakeTemplate("FrenchFries", [decorate = std::move(decorate)](GameObject& root) {
        root.tag = "FrenchFries";
        ShowPicture(root, "kitchen/fries.svg");
        TapArea(root, "kitchen/fries.svg");
        root.AddComponent<MoveComponent>();
        // Between the drag and the throw-away, so their release handlers keep their order.
        if (decorate) decorate(root);
        root.AddComponent<FindTrash>();
    });
}

namespace {

// Builds the fryer's pieces on `fryer`, which stands at `position` while they are made.
void BuildFryer(GameObject& fryer, Vec3 position, std::span<const Vec3> friesSlots, engine::TemplateRef fries,
                const FriesStandLook& look) {
    engine::World& world = fryer.world();
    fryer.tag = "PotatoesCollection";
    TapArea(fryer, "kitchen/fryer.svg");
    auto* potatoes = fryer.AddComponent<Potatoes>();
    potatoes->FryClip = engine::MakeClip("fryer_loop", kFryerLoopSound, 3.0f);
    potatoes->ReadyClip = engine::MakeClip("fries_ready", kFriesReadySound, 0.6f);

    GameObject* front = Picture(world, &fryer, "Body", "kitchen/fryer.svg", {0, 0, 0});
    // SetPosition works in world space and replaces the zero offset given above, so the front
    // keeps depth kFryerFrontZ whatever z the fryer itself has.
    front->SetPosition({position.x, position.y, kFryerFrontZ});
    // The basket sits in the oil at the top of the fryer.
    GameObject* basket = Picture(world, &fryer, "Basket", "kitchen/fryer_basket.svg", {0, 0, 0});
    basket->tag = "ContentTaz";
    basket->SetPosition({position.x, position.y + 22, kBasketZ});

    // Without slots there is no stand; the check also protects the reads of element 0 and the
    // division by the slot count.
    if (!friesSlots.empty()) {
        float sumX = 0, lowY = friesSlots[0].y, z = friesSlots[0].z;
        for (const Vec3& p : friesSlots) {
            sumX += p.x;
            if (p.y < lowY) lowY = p.y;
            if (p.z > z) z = p.z;
        }
        // The stand the portions wait on: midway between them, below them, behind.
        GameObject* stand = Picture(world, &fryer, "FriesHolder", look.art, {0, 0, 0});
        // For slots at (100, -40, 3), (140, -40, 3) and (120, -60, 4) with a drop of 19, the stand
        // goes to (120, -79, 6).
        stand->SetPosition({sumX / static_cast<float>(friesSlots.size()), lowY - look.dropBelowSlots, z + 2});
    }
    // One template serves all slots, so the plain portion is chosen once, before the loop.
    if (!fries) fries = FrenchFriesTemplate();
    int n = 0;
    for (const Vec3& p : friesSlots) {
        // Names are numbered from 1 (PointFrenchFries1, PointFrenchFries2) while the tag stays the
        // same for all, so a lookup by tag can find the whole set.
        GameObject* slot = world.CreateObject("PointFrenchFries" + std::to_string(++n), &fryer);
        slot->tag = "PointFrenchFries";
        slot->SetPosition(p);
        auto* point = slot->AddComponent<PointInfo>();
        point->componentPref = fries;
        point->itemScale = {look.portionScale, look.portionScale, 1};
    }
}

}  // namespace

GameObject* MakeFryer(engine::World& world, Vec3 position, std::span<const Vec3> friesSlots,
                      engine::TemplateRef fries) {
    world.BeginBuild();
    GameObject* fryer = world.CreateObject("PotatoesCollection");
    // The fryer has no parent here, so its local position is also the world position that
    // BuildFryer expects.
    fryer->localPosition = position;
    BuildFryer(*fryer, position, friesSlots, std::move(fries), {});
    world.EndBuild();
    return fryer;
}

engine::TemplateRef FryerTemplate(Vec3 standsAt, std::vector<Vec3> friesSlots, engine::TemplateRef fries,
                                  FriesStandLook look) {
    // The slots are held in a vector owned by the callable, because BuildFryer takes only a span,
    // which would dangle if it pointed at the caller's storage.
    return engine::MakeTemplate("PotatoesCollection", [standsAt, friesSlots = std::move(friesSlots),
                                                       fries = std::move(fries), look](GameObject& root) {
        // Built where it will stand, so the pieces' world depths come out as MakeFryer's.
        root.localPosition = standsAt;
        BuildFryer(root, standsAt, friesSlots, fries, look);
    });
}

GameObject* MakeTrash(engine::World& world, Vec3 position, float scale, engine::TemplateRef chargeText) {
    world.BeginBuild();
    GameObject* can = world.CreateObject("Trash");
    can->tag = "Trash";
    can->localPosition = position;
    can->localScale = {scale, scale, 1};
    ShowPicture(*can, "kitchen/trash.svg");
    TapArea(*can, "kitchen/trash.svg");
    auto* trash = can->AddComponent<Trash>();
    trash->textPref = std::move(chargeText);
    trash->ThrowClip = engine::MakeClip("trash", kTrashSound, 0.5f);
    world.EndBuild();
    return can;
}

// Expects an ingredient that carries none of these three behaviours yet, as each call adds a new
// set. The type is Component here, where the sauce bottles use Specii.
void AddIngredientDrag(GameObject& ingredient, StatesContainer newState, std::vector<std::string> foodTags) {
    ingredient.AddComponent<MoveComponent>()->type = TypeMove::Component;
    // The drop before the throw-away: a double tap over the can must still see it entered.
    auto* drop = ingredient.AddComponent<FindContainer>();
    drop->NewState = newState;
    drop->FindTagName = std::move(foodTags);
    ingredient.AddComponent<FindTrash>();
}

}  // namespace prefabs_tools
