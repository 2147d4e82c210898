// Where the level clock meets the customers: the spawner it stops and the
// stop points it waits on. Kept apart so the clock depends on the customers
// in this one file.
#include "customers/generate_people.h"
#include "levelflow/watch.h"

void Watch::StopSpawner(engine::GameObject& spawner) {
    if (auto* people = spawner.GetComponent<GeneratePeople>()) people->OnStop();
}

bool Watch::IsStopPointTaken(const engine::GameObject& point, bool& isStopPoint) {
    const auto* info = point.GetComponent<PointStopInfo>();
    isStopPoint = info != nullptr;
    return info && info->isLoced;
}
