/*
 * Puts an automatic player in front of the real input, runs one day with it and turns the outcome
 * into text and back. PollEvents mixes the player's events into the backend's until a real press
 * takes over. PlayDay steps the game loop until the end-of-day board has settled or the loop
 * stops, ends the run, and gathers the figures from the account, the level data and the player's
 * tally. SummaryText and ParseSummary share one line format, so a label or separator changed in
 * one must change in the other.
 */
#include "app/autoplay_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/game_loop.h"
#include "core/game_sattings.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/results.h"
#include "progress/account_controller.h"
#include "progress/parser.h"

namespace app {

namespace {

// Frames stepped after the end-of-day board came up: its counter saves the
// day's stars on its first frame; the last frame (a screenshot's) shows the
// likes counted up, unless that takes longer than the second limit.
constexpr int kFramesAfterTheDay = 10;
constexpr int kMostFramesAfterTheDay = 15 * 60;

// With no world or no counter on the board this is false, so PlayDay then waits only for the
// shorter frame count.
bool StillCounting() {
    engine::World* world = engine::World::Current();
    NumberController* counter = world ? world->FindObjectOfType<NumberController>() : nullptr;
    return counter && counter->CurrLiks < counter->LikesCount;
}

std::string Fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The whole text must be a number: "12" passes, while "", "12 " and "12x" are refused. For "12x"
// the 12 is already stored in out when false comes back, so a caller can't rely on out being
// unchanged.
bool ReadInt(std::string_view text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

AutoplayPlatform::AutoplayPlatform(engine::Platform& inner, engine::World& world, const autoplay::Profile& profile)
    : inner_(inner), world_(world), player_(world, profile) {
    // SNACK_AUTOPLAY_TRACE=1 prints every move the player chooses, for tuning it.
    if (const char* t = std::getenv("SNACK_AUTOPLAY_TRACE"); t && *t)
        player_.trace = [](const std::string& line) { std::fprintf(stderr, "autoplay: %s\n", line.c_str()); };
}

void AutoplayPlatform::PollEvents(std::vector<engine::InputEvent>& out) {
    // A member rather than a local, so its storage is reused from frame to frame.
    polled_.clear();
    inner_.PollEvents(polled_);
    // After the takeover the player is not ticked again and the backend's events go through
    // untouched, pointer included.
    if (handedBack_) {
        out.insert(out.end(), polled_.begin(), polled_.end());
        return;
    }
    // Until a press comes, real pointer moves and releases are dropped and other events pass. The
    // press that takes over is itself passed on, behind the events of the player letting go, and
    // so is the rest of the same batch.
    for (const engine::InputEvent& e : polled_) {
        const bool pointer = e.kind == engine::InputEvent::Kind::Pointer;
        if (pointer && !handedBack_ && e.pointer.kind == engine::PointerEvent::Kind::Down) {
            // The player's finger comes off first: one pointer at a time.
            player_.LetGo(out);
            handedBack_ = true;
        }
        if (!pointer || handedBack_) out.push_back(e);
    }
    // Checked again because the loop above may just have handed the pointer back; a tick now would
    // put the finger down a second time.
    if (!handedBack_) player_.Tick(world_.clock().unscaledDeltaTime, out);
}

// The pause menu raises the same isShowLevelMenu flag, so the menu type has to rule it out.
bool DayOver() {
    GameMenu* menu = GameMenu::Instance.get();
    return menu && menu->isShowLevelMenu && menu->menuTyte != MenuType::PauseMenu;
}

DaySummary PlayDay(GameLoop& loop, const autoplay::Player& player, int level, std::uint32_t seed) {
    DaySummary s;
    s.level = level;
    s.seed = seed;
    s.profile = std::string(player.profile().name);
    // Zero until the board is first seen, then the number of frames stepped with it up, and -1
    // once the last frame has been asked for.
    int after = 0;
    while (loop.Frame()) {
        // The day is this level's alone: a board button pressed by mistake
        // would go on to another day.
        if (GameSattings::Level() != level) break;
        // The next frame is the last, and drawn (for a screenshot).
        if (!DayOver() || after < 0) continue;
        // The times are taken on the board's first frame, so waiting for the likes to count up
        // does not lengthen the day or lower the busy share.
        if (after++ == 0) {
            s.busySeconds = player.tally().busySeconds;
            s.seconds = player.tally().seconds;
        }
        // Stops at the tenth frame if the likes are counted by then, otherwise at the first later
        // frame where they are, and at frame 900 at the latest.
        if ((after >= kFramesAfterTheDay && !StillCounting()) || after >= kMostFramesAfterTheDay) {
            loop.SetFrameLimit(0);
            after = -1;
        }
    }
    // Judged by what is on screen now and not by why the loop ended, so a run cut off by the frame
    // limit comes out unfinished, and therefore not won.
    s.finished = DayOver();
    s.won = s.finished && GameMenu::Instance && GameMenu::Instance->menuTyte == MenuType::NextLevelMenu;
    if (AccountController* account = GameSattings::AccountController()) {
        s.customers = account->CustumersCount();
        s.takings = account->Mony();
        s.likes = account->LiksCount();
    }
    s.goal = GameSattings::LevelData().LevelSalesGoal();
    s.served = player.tally().served;
    s.perfect = player.tally().perfect;
    // Without a board at the end the times are the tally's as it stands now.
    if (!s.finished) {
        s.busySeconds = player.tally().busySeconds;
        s.seconds = player.tally().seconds;
    }
    loop.Finish();  // saves the progress
    // infos has one character per level, with level 1 at index 0. A level outside it, or a
    // character other than '0' to '3', leaves the stars at 0.
    if (s.won && level >= 1 && static_cast<std::size_t>(level) <= Parser::infos.size()) {
        const char c = Parser::infos[static_cast<std::size_t>(level - 1)];
        if (c >= '0' && c <= '3') s.stars = c - '0';
    }
    return s;
}

std::string SummaryText(const DaySummary& s) {
    std::ostringstream o;
    o << "autoplay " << s.profile << ", level " << s.level << ", seed " << s.seed << ": "
      << (s.finished ? (s.won ? "day won" : "day lost") : "day not over at the clock's limit") << "\n";
    o << "  customers      " << s.customers << "\n";
    o << "  served         " << s.served << "\n";
    o << "  perfect orders " << s.perfect << "\n";
    o << "  takings        " << s.takings << "\n";
    o << "  goal           " << s.goal << "\n";
    o << "  won            " << (s.won ? "yes" : "no") << "\n";
    o << "  stars          " << s.stars << "\n";
    o << "  likes          " << s.likes << "\n";
    // A day of no length gives a share of 0 instead of a division by zero; 30 busy seconds of 120
    // give 25.
    const double share = s.seconds > 0 ? 100 * s.busySeconds / s.seconds : 0;
    o << "  pointer busy   " << Fixed1(s.busySeconds) << " s of " << Fixed1(s.seconds) << " s ("
      << std::lround(share) << " %)\n";
    return o.str();
}

// Fills a local copy and assigns s only at the end, so refused text leaves the caller's summary as
// it was.
bool ParseSummary(std::string_view text, DaySummary& s) {
    DaySummary r;
    int fields = 0;
    bool header = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline; after a last line without one, pos lies beyond the text and the
        // loop ends.
        pos = end + 1;
        if (line.starts_with("autoplay ")) {
            // autoplay PROFILE, level N, seed S: ...
            std::string_view rest = line.substr(9);
            // The lengths of the separators, 8 for ", level " and 7 for ", seed ", cut out the
            // numbers between them. In "p, level 3, seed 7: day won" they start at 1, 10 and 18,
            // so the level is the one character at 9 and the seed the one at 17.
            const std::size_t c1 = rest.find(", level ");
            const std::size_t c2 = rest.find(", seed ");
            const std::size_t c3 = rest.find(": ");
            if (c1 == std::string_view::npos || c2 == std::string_view::npos || c3 == std::string_view::npos ||
                !(c1 < c2 && c2 < c3))
                return false;
            r.profile = std::string(rest.substr(0, c1));
            std::string_view seedText = rest.substr(c2 + 7, c3 - c2 - 7);
            // Read into a wider type, so a seed above 32 bits is refused and not wrapped to
            // another one.
            unsigned long long seedValue = 0;
            auto [p, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seedValue);
            if (ec != std::errc() || p != seedText.data() + seedText.size() || seedValue > 0xffffffffull) return false;
            r.seed = static_cast<std::uint32_t>(seedValue);
            if (!ReadInt(rest.substr(c1 + 8, c2 - c1 - 8), r.level)) return false;
            r.finished = rest.substr(c3 + 2).starts_with("day won") || rest.substr(c3 + 2).starts_with("day lost");
            header = true;
            continue;
        }
        // Whatever else the process printed, before the header or without the indent, is passed
        // over.
        if (!header || !line.starts_with("  ")) continue;
        line.remove_prefix(2);
        static constexpr std::string_view kKeys[] = {"customers", "served", "perfect orders", "takings", "goal",
                                                     "won",       "stars",  "likes",          "pointer busy"};
        std::string_view key;
        // The space after the key is required, so a longer word that merely begins with a key does
        // not match.
        for (std::string_view k : kKeys)
            if (line.starts_with(k) && line.size() > k.size() && line[k.size()] == ' ') key = k;
        if (key.empty()) continue;
        std::string_view value = line.substr(key.size());
        while (value.starts_with(' ')) value.remove_prefix(1);
        int* target = nullptr;
        if (key == "customers") target = &r.customers;
        else if (key == "served") target = &r.served;
        else if (key == "perfect orders") target = &r.perfect;
        else if (key == "takings") target = &r.takings;
        else if (key == "goal") target = &r.goal;
        else if (key == "stars") target = &r.stars;
        else if (key == "likes") target = &r.likes;
        if (target) {
            if (!ReadInt(value, *target)) return false;
            ++fields;
        } else if (key == "won") {
            r.won = value == "yes";
            ++fields;
        } else if (key == "pointer busy") {
            double busy = 0, total = 0;
            // Reads "30.0 s of 120.0 s (25 %)" as 30 and 120; the percentage is ignored, since it
            // follows from the two.
            if (std::sscanf(std::string(value).c_str(), "%lf s of %lf s", &busy, &total) != 2) return false;
            r.busySeconds = busy;
            r.seconds = total;
            ++fields;
        }
    }
    // Nine is one for each entry in kKeys, so a summary cut short by one line, or with one line
    // too many, is refused. A new field needs its key, its target and this number changed
    // together.
    if (!header || fields != 9) return false;
    s = r;
    return true;
}

}  // namespace app
