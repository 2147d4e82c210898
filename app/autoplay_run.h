// `--autoplay`: the game's own player at the stand. Its finger's events reach
// the game through the platform, as a person's would: AutoplayPlatform stands
// in front of the real backend, passes on everything but the real pointer
// (the player has the one finger) and adds the player's events, so the loop
// records them like any other input. A real press (in a window: a person's
// click) takes over for the rest of the run: the player lets go and stops, and
// from that press on the real pointer reaches the game. So the day's board,
// where the player has nothing more to do, answers a click; so does the stand. A headless day is played to its end
// (or to the clock's limit) and summed up.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/player.h"
#include "engine/platform.h"

namespace engine {
class World;
}

namespace app {

class GameLoop;

// The day as its end shows it, and what the player did.
struct DaySummary {
    int level = 0;
    std::uint32_t seed = 0;
    std::string profile;
    bool finished = false;  // the day reached its end-of-day board
    int customers = 0;      // customers who came to the counter and ordered
    int served = 0;         // customers served in full (they paid)
    int perfect = 0;        // perfect orders (a like token each)
    int takings = 0;        // the day's money
    int goal = 0;           // the level's sales goal
    bool won = false;
    int stars = 0;          // as saved for the level (0 for a day not won)
    int likes = 0;          // likes collected
    double busySeconds = 0; // time the player's finger was busy
    double seconds = 0;     // length of the day played
};

// The summary printed after a headless day; ParseSummary reads it back (the
// balance run reads its days this way). False for text that is not one.
std::string SummaryText(const DaySummary& s);
bool ParseSummary(std::string_view text, DaySummary& s);

// Passes the backend's events on without its pointer, plus the player's,
// until a real press hands the pointer back.
class AutoplayPlatform : public engine::Platform {
public:
    AutoplayPlatform(engine::Platform& inner, engine::World& world, const autoplay::Profile& profile);

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    void Present(const engine::DrawList& list) override { inner_.Present(list); }
    void WaitForEvents(double seconds) override { inner_.WaitForEvents(seconds); }
    bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
    engine::Mixer& mixer() override { return inner_.mixer(); }
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }

    autoplay::Player& player() { return player_; }
    // True once a real press took over from the player.
    bool handedBack() const { return handedBack_; }

private:
    engine::Platform& inner_;
    engine::World& world_;
    autoplay::Player player_;
    std::vector<engine::InputEvent> polled_;
    bool handedBack_ = false;
};

// The longest a headless autoplay day runs, in seconds of game time: the
// working day, the last customers' patience and the end-of-day wait, with room
// to spare. A day still not over then is stopped and reported unfinished.
constexpr double kAutoplayDayLimit = 120 + 240;

// True once the end-of-day board (won or lost) is up.
bool DayOver();

// Steps `loop` until the day is over (and its results are saved) or the
// frame limit of the loop is reached, then ends the run. Returns what it saw.
DaySummary PlayDay(GameLoop& loop, const autoplay::Player& player, int level, std::uint32_t seed);

}  // namespace app
