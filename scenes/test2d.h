// Builder of the gameplay scene.
#pragma once

namespace engine {
class World;
}

namespace scenes {
void BuildTest2d(engine::World& world);
}
