// The customer spawner of the level: every few seconds it sends a customer of
// the level's location from a creation point off to the side to a free stop
// point at the counter, at most a few at once until the player has collected
// enough payments. It also owns the one generator that every customer draws
// its order and its shaking from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/object.h"
#include "engine/random.h"
#include "kitchen/on_pause.h"

class PeopleLogic;

// On each creation point: which side of the counter it serves.
class PointCreateInfo : public engine::Behaviour {
public:
    orientationType orientation = orientationType::C;
};

// On each stop point at the counter. Taken while a customer, or the money it
// left, occupies the point.
class PointStopInfo : public engine::Behaviour {
public:
    orientationType orientation = orientationType::C;
    bool isLoced = false;

    void OnStart() override { isLoced = false; }
};

class GeneratePeople : public OnPause {
public:
    // Customer templates in use; replaced at start by the location's list.
    std::vector<engine::TemplateRef> PioplesPrefs;
    std::vector<engine::TemplateRef> PioplesPrefsLevel1, PioplesPrefsLevel2, PioplesPrefsLevel3, PioplesPrefsLevel4,
        PioplesPrefsLevel5;
    // Where customers appear and to which they walk back (scene data).
    std::vector<engine::ObjRef> PointsCreatePeople;
    // The PointCreateInfo of each creation point, same order; rebuilt at start.
    std::vector<engine::Ref<PointCreateInfo>> PointsCreateInfo;
    // The stop points, rebuilt at start from the tag.
    std::vector<engine::ObjRef> PointsStop;
    std::string PointStopTagName = "PointStop";
    float TimeNewCreate = 5;  // seconds between two attempts; the level's CustomerAppearTime
    float CurrentTime = 0;
    bool stop = false;

    // --- shared by the whole run ---
    static inline int32_t newMaxCustomersAtOnce = 2;
    static inline int32_t customersAtOnce = 0;
    static inline bool allCastumers = false;
    static inline engine::Random random{0};
    // Depth of the next customer; cycles 11 to 22 and keeps going across levels.
    static inline int32_t Zz = 11;
    // When set (--seed N, or a replay's recorded seed), replaces the clock's
    // seconds as the seed at every level start. A setting of the whole run:
    // ResetStatics (and so ResetRun) leaves it alone.
    static inline std::optional<std::uint64_t> seedOverride;

    void OnStart() override;
    void update() override;
    void NextState();
    void Generate(const std::vector<PointStopInfo*>& pointsStopInfo);
    void loadPeople(PeopleLogic& peopleLogic);
    // The day is over: no customer is created any more.
    void OnStop() { stop = true; }

    // A payment was collected: one more customer at once, until the limit goes.
    static void CustomerServed();
    // Frees one place of the at-once limit.
    static void AnCustomerServed();
    // The limit, the generator and the depth counter back to their start values.
    static void ResetStatics();

private:
    bool warned_ = false;
    void WarnOnce(const char* what);
};
