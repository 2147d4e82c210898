// The level catalogue: the fixed design data of every level (parameters and
// menu) and of every customer kind. Each call builds a fresh record.
// GameSattings exposes these as getLevelData, getLevelOrderItems and
// getCustomerPersonalData.
#pragma once
#include "core/vocabulary.h"

// The five location scenery materials, owned by the scene (GameSattings holds
// them). The catalogue only copies the pointers into LevelData.
struct LocationMaterials {
    const engine::Material* Desert = nullptr;
    const engine::Material* Winter = nullptr;
    const engine::Material* Swamp = nullptr;
    const engine::Material* Mars = nullptr;
    const engine::Material* HellHell = nullptr;
};

// Levels 1..51; any other level gives the empty record (with a warning).
LevelData CatalogueLevelData(int level, const LocationMaterials& mats);
// Levels 1..50 have their own menus; every other level, 51 included, gets the
// general menu (hot dogs and hamburgers, tea and cola, up to three fries).
LevelOrderItems CatalogueLevelOrderItems(int level);
// Kinds 0..19; any other value gets the fallback row (with a warning).
CustomerPersonalData CatalogueCustomerPersonalData(LevelCustomerType customerType);
