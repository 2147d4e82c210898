// One reset for everything the game keeps process-wide, so that many days can
// run in one process (a balance run, the monkey test) and every test starts as
// a fresh program would.
//
// ResetRun() puts every static of the game back to its start value (settings
// of the whole run, such as --seed, stay as the app set them): the
// settings object's run state (GameSattings), the pointer registry
// (OnTouchEvents), the customer spawner's limits, depth and random generator
// (GeneratePeople), the in-level menu's instance and button sizes (GameMenu),
// the audio registry (AudioController), the progress store
// (Parser, and the files behind it: the next use reads them again), the pixel
// camera's and the quads' scale, the shared picture and glyph materials, the
// analytics reporter and the services (Services(), back to empty: the next
// RegisterGameScenes fills them again).
//
// When to call it: before a test builds its world, and before each new day of
// a multi-day run, with no world of the old day still stepping. It saves
// nothing: flush the progress first (Parser::Flush) if the day must count.
//
// A static of your own (the spawner's limits, the in-level menu's instance...):
// give it a reset function that sets it to its start value and add one line
// to kRunResets in run_reset.cpp. The test of ResetRun snapshots the statics
// at program start; add yours there too, so a forgotten one shows.
#pragma once

namespace scenes {

void ResetRun();

}  // namespace scenes
