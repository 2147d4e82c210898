// Where the level clock meets the customers: the spawner it stops and the
// stop points it waits on. Kept apart so the clock depends on the customers
// in this one file.
#include "levelflow/watch.h"

void Watch::StopSpawner(engine::GameObject& spawner) { spawner.SendMessage("OnStop"); }

bool Watch::IsStopPointTaken(const engine::GameObject& /*point*/, bool& isStopPoint) {
    isStopPoint = false;
    return false;
}
