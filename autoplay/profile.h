// How fast the autoplay's person is: how long it takes to notice something new
// on the stand, how quickly the finger moves, how long a tap is held and how
// long it thinks between two moves. `skilled` is a good human player, not a
// machine; `casual` plays like someone new to the game; `fast` like a very
// quick player.
#pragma once
#include <string>
#include <string_view>

namespace autoplay {

struct Profile {
    std::string_view name;
    float reaction = 0.45f;      // seconds from something appearing to the player acting on it
    float dragSpeed = 1300;      // finger speed, pixels a second on a screen 720 pixels high
    float tapHold = 0.09f;       // seconds a tap is held down
    float thinkPause = 0.15f;    // seconds between the end of one move and the start of the next
};

// The profiles by name; none for a name that is not one.
const Profile* FindProfile(std::string_view name);
// The profile `--autoplay` without a name plays.
const Profile& DefaultProfile();
// "casual, skilled, fast", for messages.
std::string ProfileNames();
// Every profile, in that order.
const Profile* Profiles(std::size_t& count);

}  // namespace autoplay
