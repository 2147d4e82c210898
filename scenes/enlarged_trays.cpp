/*
 * Makes the shop's nine enlarged tray templates and hands them to BuyBtn. Eight go through
 * TrayTemplate, which builds picture, tap area and slot points from an EnlargedTray description;
 * the fries come from the fryer's own template function with a changed look. Slot positions are
 * written as world positions on the stand and turned into tray-relative ones when a tray is built.
 */
#include "scenes/enlarged_trays.h"

#include <string>
#include <vector>

#include "engine/world.h"
#include "kitchen/point_info.h"
#include "kitchen/prefabs_food.h"
#include "kitchen/prefabs_tools.h"
#include "menus/buy_btn.h"
#include "presentation/pictures.h"
#include "scenes/enlarged_trays_layout.h"
#include "scenes/test2d.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

// The tag does three jobs: it names the template, tags the built tray and picks the stand's tray
// definition, so it must be exactly the standard tray's tag.
struct EnlargedTray {
    const char* tag;
    const char* art;
    Vec3 trayAt;                // where the standard tray stands
    std::vector<Vec3> slots;    // world positions of the slots on the stand
    float scale;                // of the portions
};

// A tray template like the stand's own trays: picture, tap area, slots. The
// slots are placed relative to the tray, which is made where the standard one stood.
engine::TemplateRef TrayTemplate(EnlargedTray t) {
    // The description is captured by value because the builder outlives this call. Its tag and art
    // are bare pointers, so they must be string literals or live as long.
    return engine::MakeTemplate(t.tag, [t](GameObject& root) {
        engine::World& world = root.world();
        root.tag = t.tag;
        Picture(world, &root, "Picture", t.art, {0, 0, 0}, layout::kTrayScale);
        TapArea(root, {150 * layout::kTrayScale, 70 * layout::kTrayScale});
        int n = 0;
        for (const Vec3& p : t.slots) {
            GameObject* slot = world.CreateObject("Point" + std::to_string(++n), &root);
            // Adding the tray's own position gives back the slot's world position, which holds
            // only while the tray stands at trayAt. A wrong trayAt shifts all its slots by the
            // same amount.
            slot->localPosition = p - t.trayAt;
            slot->AddComponent<PointInfo>()->itemScale = {t.scale, t.scale, 1};
        }
        // Comes last, when the root already has its tag and its slot points.
        kitchen::EquipTray(root, StandTrayDef(t.tag));
    });
}

// The parameter is a reference to an array of exactly four, so a slot list of another length does
// not compile.
std::vector<Vec3> Row(const float (&xs)[4], float y) {
    std::vector<Vec3> out;
    for (float x : xs) out.push_back({x, y, layout::kSlotZ});
    return out;
}

}  // namespace

EnlargedTrayTemplates MakeEnlargedTrays() {
    const float front = layout::kFrontRowY, sy = layout::kGrillSausageY, my = layout::kGrillMeatY;
    const float gs = layout::kGrillScale4;
    EnlargedTrayTemplates out;
    out.Rolls4x = TrayTemplate({"RollsCollection", "kitchen/tray_rolls_4.svg", layout::kRollsTray,
                                Row(layout::kRollSlots4X, front), layout::kRollScale4});
    out.Buttons4x = TrayTemplate({"ButtonsCollection", "kitchen/tray_buns_4.svg", layout::kBunsTray,
                                  Row(layout::kBunSlots4X, front), layout::kBunScale4});
    out.Dishe4x = TrayTemplate({"DisheCollection", "kitchen/tray_plates_4.svg", layout::kPlatesTray,
                                Row(layout::kPlateSlots4X, front), layout::kPlateScale4});
    out.Sausages4x = TrayTemplate({"SausagesCollection", "kitchen/tray_sausages_4.svg", layout::kSausagesTray,
                                   Row(layout::kGrillSlots4X, sy), gs});
    // Patties, fish, steak and mushrooms share one tray place, grill row and scale, differing only
    // in tag and art; sausages use the other row.
    out.Meats4x = TrayTemplate(
        {"MeatsCollection", "kitchen/tray_patties_4.svg", layout::kMeatTray, Row(layout::kGrillSlots4X, my), gs});
    out.Fish4x = TrayTemplate(
        {"FishCollection", "kitchen/tray_fish_4.svg", layout::kMeatTray, Row(layout::kGrillSlots4X, my), gs});
    out.Steak4x = TrayTemplate(
        {"SteakCollection", "kitchen/tray_steak_4.svg", layout::kMeatTray, Row(layout::kGrillSlots4X, my), gs});
    out.Mushroom4x = TrayTemplate({"MushroomsCollection", "kitchen/tray_mushrooms_4.svg", layout::kMeatTray,
                                   Row(layout::kGrillSlots4X, my), gs});

    // The front row is added first, so slots 1 to 3 lie at y -212 and 4 to 6 at y -182. The exact
    // float comparison works because y is a copy of the very constant it is compared with.
    std::vector<Vec3> fries;
    for (float y : {layout::kFriesFrontY6, layout::kFriesBackY6})
        for (float x : layout::kFriesSlots6X)
            // The back row stands a little deeper, so the front row is drawn over it.
            fries.push_back({x, y, layout::kSlotZ + (y == layout::kFriesBackY6 ? 1.0f : 0.0f)});
    prefabs_tools::FriesStandLook look;
    look.art = "kitchen/fries_holder_6.svg";
    look.dropBelowSlots = layout::kFriesStandDrop6;
    look.portionScale = layout::kFriesScale6;
    // The slot list is moved into the call, so fries must not be read afterwards.
    out.Potatoe6x = prefabs_tools::FryerTemplate(layout::kFryer, std::move(fries), StandFriesTemplate(), look);
    return out;
}

// Each call makes a new set of templates. The fields are copied one by one, so a tray added to
// EnlargedTrayTemplates reaches the shop only with a line of its own here.
void GiveEnlargedTrays(BuyBtn& buy) {
    EnlargedTrayTemplates t = MakeEnlargedTrays();
    buy.Meats4x = t.Meats4x;
    buy.Fish4x = t.Fish4x;
    buy.Dishe4x = t.Dishe4x;
    buy.Potatoe6x = t.Potatoe6x;
    buy.Buttons4x = t.Buttons4x;
    buy.Rolls4x = t.Rolls4x;
    buy.Sausages4x = t.Sausages4x;
    buy.Mushroom4x = t.Mushroom4x;
    buy.Steak4x = t.Steak4x;
}

}  // namespace scenes
