// The tutorial's scene content: the Training object with its arrow and hint
// templates and the places where they appear.
#pragma once

namespace engine {
class World;
}

namespace scenes {

// Puts the tutorial into the gameplay scene being built; the trays must be built already.
void BuildTutorial(engine::World& world);

}  // namespace scenes
