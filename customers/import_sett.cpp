/*
 * At start, sets the plate's serving source to the level's plated dish. If several dishes are
 * flagged the last check wins: steak over mushroom over fish.
 */
#include "customers/import_sett.h"

#include "core/game_sattings.h"
#include "customers/find_people_dream.h"

void ImportSett::OnStart() {
    auto* source = gameObject().GetComponent<FindPeopleDream>();
    if (!source) return;
    FoodMask f = GameSattings::LevelOrderItems().FoodMask();
    if (f.isDisheFish) source->dreamType = DreamType::DisheFish;
    if (f.isDisheMushroom) source->dreamType = DreamType::DisheMushroom;
    if (f.isDisheSteak) source->dreamType = DreamType::DisheSteak;
}
