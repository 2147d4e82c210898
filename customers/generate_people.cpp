/*
 * Sends customers into the level at a fixed interval. OnStart picks the location's templates,
 * gathers the points and seeds the random source; update runs the timer, NextState collects the
 * unlocked stop points, and Generate creates a customer, ties it to one of them and locks it. The
 * counters customersAtOnce and newMaxCustomersAtOnce hold the crowd down early on, until enough
 * CustomerServed calls lift the limit for good.
 */
#include "customers/generate_people.h"

#include <cmath>

#include "core/game_sattings.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "engine/world.h"

void GeneratePeople::ResetStatics() {
    newMaxCustomersAtOnce = 2;
    customersAtOnce = 0;
    allCastumers = false;
    random.Seed(0);
    Zz = 11;
}

void GeneratePeople::WarnOnce(const char* what) {
    // Only the first problem found is logged; later ones are dropped.
    if (warned_) return;
    warned_ = true;
    engine::Log::Warning(std::string("GeneratePeople: ") + what + "; no customers will come");
}

void GeneratePeople::OnStart() {
    const ::LevelData data = GameSattings::LevelData();
    std::vector<engine::TemplateRef>* byLocation[] = {&PioplesPrefsLevel1, &PioplesPrefsLevel2, &PioplesPrefsLevel3,
                                                       &PioplesPrefsLevel4, &PioplesPrefsLevel5};
    // A location outside 1..5, such as the empty record's 0, keeps whatever PioplesPrefs already
    // held.
    if (data.LocationId() >= 1 && data.LocationId() <= 5) PioplesPrefs = *byLocation[data.LocationId() - 1];

    newMaxCustomersAtOnce = 2;
    customersAtOnce = 0;
    allCastumers = false;

    PointsStop.clear();
    for (engine::GameObject* o : world().FindObjectsWithTag(PointStopTagName)) PointsStop.push_back(o->ref());
    CurrentTime = 0;
    // Whole seconds since the start: the clock a replay feeds back, so it repeats.
    const double seconds = std::floor(world().clock().RealtimeSinceStartup());
    // An override wins over the clock. A negative time is held at 0 before the unsigned
    // conversion.
    random.Seed(seedOverride ? *seedOverride : static_cast<std::uint64_t>(seconds < 0 ? 0 : seconds));
    TimeNewCreate = data.CustomerAppearTime();

    // Keeps one entry per creation point, null where the component is missing. A single null entry
    // makes Generate refuse every call.
    PointsCreateInfo.clear();
    for (const engine::ObjRef& point : PointsCreatePeople)
        PointsCreateInfo.push_back(point ? point->GetComponent<PointCreateInfo>() : nullptr);

    if (PioplesPrefs.empty()) WarnOnce("no customer templates for this location");
    else if (PointsCreatePeople.empty()) WarnOnce("no creation points");
    else if (PointsStop.empty()) WarnOnce("no stop points");
    for (const auto& info : PointsCreateInfo)
        if (!info) WarnOnce("a creation point without its PointCreateInfo");
    for (const engine::ObjRef& point : PointsStop)
        if (!point->GetComponent<PointStopInfo>()) WarnOnce("a stop point without its PointStopInfo");
}

void GeneratePeople::update() {
    if (stop) return;
    CurrentTime += deltaTime();
    if (CurrentTime >= TimeNewCreate) {
        // The timer restarts even when no customer can be placed, so a full counter is tried again
        // only after another whole interval.
        CurrentTime = 0;
        NextState();
    }
}

void GeneratePeople::NextState() {
    std::vector<PointStopInfo*> free;
    for (const engine::ObjRef& point : PointsStop)
        if (PointStopInfo* info = point ? point->GetComponent<PointStopInfo>() : nullptr; info && !info->isLoced)
            free.push_back(info);
    if (!free.empty()) Generate(free);
}

void GeneratePeople::Generate(const std::vector<PointStopInfo*>& pointsStopInfo) {
    // Incomplete scene data leaves the spawner idle (warned once at start).
    if (pointsStopInfo.empty() || PioplesPrefs.empty() || PointsCreateInfo.empty()) return;
    for (const auto& info : PointsCreateInfo)
        if (!info) return;
    // Until allCastumers is set, the cap applies even if stop points are free.
    if (!allCastumers && customersAtOnce >= newMaxCustomersAtOnce) return;

    // Bounds of count - 1: the last free point is taken only when it is the only one.
    PointStopInfo* stopInfo = pointsStopInfo[random.Next(0, static_cast<int>(pointsStopInfo.size()) - 1)];
    // The full count is the bound here, so every template can be drawn. The order of the draws
    // matters: adding or moving one changes what a given seed produces.
    const engine::TemplateRef& tpl = PioplesPrefs[random.Next(0, static_cast<int>(PioplesPrefs.size()))];
    if (!tpl) return;

    std::size_t createIndex = 0;
    // A left or right stop point takes the first creation point on the same side, or index 0 if
    // none matches. A centre one draws at random.
    if (stopInfo->orientation == orientationType::L || stopInfo->orientation == orientationType::R) {
        for (std::size_t i = 0; i < PointsCreateInfo.size(); ++i)
            if (PointsCreateInfo[i]->orientation == stopInfo->orientation) {
                createIndex = i;
                break;
            }
    } else {
        createIndex = random.Next(0, static_cast<int>(PointsCreateInfo.size()) - 1);
    }
    engine::GameObject& createPoint = PointsCreateInfo[createIndex]->gameObject();
    const engine::Vec3 at = createPoint.position();

    engine::World& w = world();
    engine::GameObject* customer =
        w.Instantiate(tpl, {at.x, at.y, static_cast<float>(Zz)}, createPoint.rotation());
    // Depths cycle through 11..22, so twelve customers in a row get different ones. The step comes
    // before the final SetPosition: a customer created at 11 ends at 12, and one created at 22
    // ends at 11.
    Zz += 1;
    if (Zz > 22) Zz = 11;

    auto* people = customer->GetComponent<PeopleLogic>();
    if (people) {
        people->targetting = stopInfo->gameObject().ref();
        people->startTargetting = createPoint.ref();
        people->pointStopInfo = stopInfo;
        loadPeople(*people);
    }
    // The lock keeps NextState from offering this stop point to another customer.
    stopInfo->isLoced = true;
    customer->SetParent(&stopInfo->gameObject(), true);
    const engine::Vec3 p = customer->position();
    customer->SetPosition({p.x, p.y, static_cast<float>(Zz)});
    if (!allCastumers) customersAtOnce += 1;
}

void GeneratePeople::loadPeople(PeopleLogic& peopleLogic) {
    const ::LevelOrderItems menu = GameSattings::LevelOrderItems();
    peopleLogic.LevelOrderItems = menu;
    // The menu's largest fries count doubles as the enum value, so it must stay within 1..3; zero
    // or less becomes None.
    peopleLogic.FrenchFriesLavel = menu.Fries() > 0 ? static_cast<FrenchFriesType>(menu.Fries()) : FrenchFriesType::None;
}

// Each served customer raises the cap by one and frees a place. From 2 it goes to 3, 4 and 5, so
// the third call passes 4 and removes the cap. The place is freed before that flag is set, as
// AnCustomerServed does nothing afterwards.
void GeneratePeople::CustomerServed() {
    if (allCastumers) return;
    newMaxCustomersAtOnce += 1;
    AnCustomerServed();
    if (newMaxCustomersAtOnce > 4) allCastumers = true;
}

// Frees a place without raising the cap; the count never drops below zero here.
void GeneratePeople::AnCustomerServed() {
    if (allCastumers) return;
    if (customersAtOnce > 0) customersAtOnce -= 1;
}
