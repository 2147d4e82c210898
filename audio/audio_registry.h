// Hooks the AudioController into a world: every object that carries an
// AudioSound beside its audio source has that source registered the moment it
// is created, whichever of the two behaviours was added first. Call once per
// world, before its scenes are built; any hook already installed keeps running.
#pragma once

namespace engine {
class World;
}

void InstallAudioRegistry(engine::World& world);
