/*
 * Turns command-line arguments into an Options value, or into one message saying why they can't be
 * used. An optional command word comes first; a loop then splits each argument into a name and an
 * optional inline value, and a chain of branches checks the value and stores it. Rules about
 * combinations are tested after the loop, once every option has been seen. The first fault met
 * ends the parse, so the caller gets a single message. File and folder names are checked as text
 * here, not opened.
 */
#include "app/options.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "autoplay/profile.h"

namespace app {

namespace {

// A whole decimal integer: no sign other than '-', no spaces, no trailing text.
std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Empty text is no number. This is what turns "--level=" or the missing half of "5-" into an
    // error rather than a zero.
    if (first == last) return std::nullopt;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 with ptr at the
    // x; comparing ptr with last rejects it. A number too large for long long sets ec and is
    // refused too.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

// An argument as a message shows it: whole when short, else its first 80
// bytes and its length, so a huge argument never fills a message.
std::string Shown(std::string_view arg) {
    constexpr std::size_t kMax = 80;
    if (arg.size() <= kMax) return std::string(arg);
    // Reading arg[cut] is within bounds because the text is longer than kMax. A UTF-8 continuation
    // byte there means the cut would split a character, so it moves back to that character's first
    // byte: with a two-byte character at bytes 79 and 80, cut becomes 79 and the whole character
    // is left out.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(arg[cut]) & 0xC0) == 0x80) --cut;
    return std::string(arg.substr(0, cut)) + "... (" + std::to_string(arg.size()) + " bytes)";
}

// Builds a fresh result, so options already read before the fault don't reach the caller.
ParseResult Fail(std::string message) {
    ParseResult r;
    r.ok = false;
    r.error = std::move(message);
    return r;
}

// Ignores the case of ASCII letters without consulting the locale, so "shot.PNG" passes. The
// length test keeps the substr start from wrapping below zero on short names.
bool EndsWithPng(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view ext = path.substr(path.size() - 4);
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return lower(ext[0]) == '.' && lower(ext[1]) == 'p' && lower(ext[2]) == 'n' && lower(ext[3]) == 'g';
}

}  // namespace

// Success leaves ok at its default, as nothing here sets it; every failure goes through Fail. An
// option given twice keeps its last value, since each branch overwrites the field.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    std::size_t firstOption = 0;
    // A command counts as such in first place alone. Later in the list the same word is refused
    // with a hint, unless an option has taken it as its value, as in "--data-dir progress".
    if (!args.empty() && args[0] == "progress") {
        o.command = Command::Progress;
        firstOption = 1;
    } else if (!args.empty() && args[0] == "balance") {
        o.command = Command::Balance;
        firstOption = 1;
    }
    // Both flags gather over the whole list and are judged after the loop, so the order of the
    // options doesn't matter.
    bool balanceOptions = false;  // any option that only the balance report takes
    bool playOptions = false;  // any option that only a game run takes
    for (std::size_t i = firstOption; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            // Splits at the first '=', so "--out=a=b" gives the name "--out" and the value "a=b".
            // name stays a view into args[i], which remains valid when i moves on to a value.
            if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = std::string(arg.substr(eq + 1));
            }
        } else if (arg == "-h") {
            // the short form of --help
        } else if (arg == "progress") {
            return Fail("\"progress\" is a command of its own: snackstand progress [--data-dir DIR]");
        } else if (arg == "balance") {
            return Fail("\"balance\" is a command of its own and comes first: snackstand balance [options]");
        } else {
            return Fail("unexpected argument \"" + Shown(arg) + "\"");
        }

        auto flag = [&]() -> bool {
            // An inline value that is empty still counts as one, so "--menu=" is refused like
            // "--menu=x".
            return !inlineValue.has_value();
        };
        // The value of an option that takes one: inline, or the next argument.
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            // A following argument that starts with "--" is taken for the next option, so
            // "--record --headless" reports a missing file. Such a value has to be written inline.
            // A single dash is accepted: "--seed -1" gets as far as the range check.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            // Moving i on here keeps the loop from reading the value again as an argument of its
            // own.
            out = args[++i];
            return true;
        };

        std::string v;
        const bool balanceOption =
            name == "--levels" || name == "--seeds" || name == "--profile" || name == "--out" || name == "--jobs";
        // --help and --data-dir set neither flag: help goes with any command, and --data-dir is
        // also valid for progress. The balance check therefore tests dataDir by itself.
        if (balanceOption) balanceOptions = true;
        else if (name != "--help" && name != "-h" && name != "--data-dir") playOptions = true;
        if (name == "--help" || name == "-h") {
            if (!flag()) return Fail("--help takes no value");
            // Parsing goes on after --help, so a bad argument later in the list still fails.
            o.help = true;
        } else if (name == "--menu") {
            if (!flag()) return Fail("--menu takes no value");
            o.menu = true;
        } else if (name == "--headless") {
            if (!flag()) return Fail("--headless takes no value");
            o.headless = true;
        } else if (name == "--level") {
            if (!value(v)) return Fail("--level needs a level number (1 to 51)");
            auto n = ReadInteger(v);
            if (!n) return Fail("--level needs a whole number, not \"" + Shown(v) + "\"");
            // The range is tested on the long long, before the cast to int. The messages spell out
            // 1 and 51 separately from the constants, so both must change together.
            if (*n < kFirstLevel || *n > kLastLevel)
                return Fail("--level " + Shown(v) + " is out of range: levels go from 1 to 51");
            o.level = static_cast<int>(*n);
        } else if (name == "--frames") {
            if (!value(v)) return Fail("--frames needs a number of frames");
            auto n = ReadInteger(v);
            if (!n) return Fail("--frames needs a whole number, not \"" + Shown(v) + "\"");
            // The upper bound protects the cast: 3000000000 is refused here rather than squeezed
            // into an int.
            if (*n < 1 || *n > std::numeric_limits<int>::max())
                return Fail("--frames " + Shown(v) + " is out of range: at least 1 frame");
            o.frames = static_cast<int>(*n);
        } else if (name == "--screenshot") {
            if (!value(v) || v.empty()) return Fail("--screenshot needs a file name ending in .png");
            if (!EndsWithPng(v)) return Fail("--screenshot writes a PNG: the file name must end in .png, not \"" + Shown(v) + "\"");
            o.screenshot = v;
        } else if (name == "--data-dir") {
            if (!value(v) || v.empty()) return Fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (name == "--seed") {
            if (!value(v)) return Fail("--seed needs a whole number from 0 to 4294967295");
            auto n = ReadInteger(v);
            if (!n) return Fail("--seed needs a whole number, not \"" + Shown(v) + "\"");
            // Covers the full 32-bit range. Without the upper test 4294967296 would wrap to seed
            // 0.
            if (*n < 0 || *n > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
                return Fail("--seed " + Shown(v) + " is out of range: 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(*n);
        } else if (name == "--record") {
            if (!value(v) || v.empty()) return Fail("--record needs a file to write the recording to");
            o.record = v;
        } else if (name == "--replay") {
            if (!value(v) || v.empty()) return Fail("--replay needs a recording file to play back");
            o.replay = v;
        } else if (name == "--autoplay") {
            // The value is optional, so the next argument is never taken for it: "--autoplay=fast"
            // names a profile, while in "--autoplay fast" the second word is an unexpected
            // argument. The bare form stores the default profile's name.
            v = inlineValue ? *inlineValue : std::string(autoplay::DefaultProfile().name);
            if (!autoplay::FindProfile(v))
                return Fail("--autoplay=" + Shown(v) + ": no such profile (the profiles are " + autoplay::ProfileNames() + ")");
            o.autoplay = v;
        } else if (balanceOption) {
            // The command is already settled at this point because it can stand nowhere but first.
            if (o.command != Command::Balance)
                return Fail("unknown option \"" + Shown(name) + "\" (it is one of the balance report's: snackstand balance " +
                            std::string(name) + " ...)");
            // Reads the value once for all five report options; the branches below just check and
            // store it.
            if (!value(v)) return Fail(Shown(name) + " needs a value");
            BalanceOptions& b = o.balance;
            if (name == "--levels") {
                // A-B, or one level N.
                const std::size_t dash = v.find('-');
                // "3-9" has its dash at 1 and gives 3 and 9. "7" has no dash, so substr takes the
                // whole text and z copies a, giving 7 to 7. "-3" has its dash at 0, leaving an
                // empty first half that fails as a number.
                auto a = ReadInteger(std::string_view(v).substr(0, dash));
                auto z = dash == std::string::npos ? a : ReadInteger(std::string_view(v).substr(dash + 1));
                if (!a || !z) return Fail("--levels needs a range of levels such as 1-51 or 7, not \"" + Shown(v) + "\"");
                // These three tests bound both ends: with the first level not too low, the last
                // not too high and the two in order, neither can leave the range. "9-3" fails the
                // third.
                if (*a < kFirstLevel || *z > kLastLevel || *a > *z)
                    return Fail("--levels " + Shown(v) + " is out of range: levels go from 1 to 51, the first one first");
                b.firstLevel = static_cast<int>(*a);
                b.lastLevel = static_cast<int>(*z);
            } else if (name == "--seeds") {
                auto n = ReadInteger(v);
                if (!n) return Fail("--seeds needs a whole number, not \"" + Shown(v) + "\"");
                if (*n < 1 || *n > 1000) return Fail("--seeds " + Shown(v) + " is out of range: 1 to 1000 seeds a level");
                b.seeds = static_cast<int>(*n);
            } else if (name == "--profile") {
                if (!autoplay::FindProfile(v))
                    return Fail("--profile " + Shown(v) + ": no such profile (the profiles are " + autoplay::ProfileNames() +
                                ")");
                // Replaces the list, so a repeated --profile keeps the last name instead of adding
                // to it.
                b.profiles = {v};
            } else if (name == "--out") {
                if (v.empty()) return Fail("--out needs a folder");
                b.out = v;
            } else {
                auto n = ReadInteger(v);
                if (!n || *n < 1 || *n > 256) return Fail("--jobs needs a whole number from 1 to 256, not \"" + Shown(v) + "\"");
                b.jobs = static_cast<int>(*n);
            }
        } else {
            return Fail("unknown option \"" + Shown(name) + "\"");
        }
    }
    // Comes before the other combination checks, so a game option given to balance gets this
    // message whatever else it clashes with. "balance --help" passes.
    if (o.command == Command::Balance && (playOptions || !o.dataDir.empty()))
        return Fail("\"balance\" takes only --levels A-B, --seeds K, --profile P, --out DIR and --jobs N");
    if (!o.autoplay.empty() && !o.replay.empty())
        return Fail("--autoplay and --replay can't be used together: a replay plays what was recorded");
    if (o.command == Command::Progress && (playOptions || balanceOptions))
        return Fail("\"progress\" takes only --data-dir DIR");
    if (!o.record.empty() && !o.replay.empty()) return Fail("--record and --replay can't be used together");
    // Level 0 stands for "not given", which works because the --level branch refuses anything
    // below the first level. --seed and --autoplay may go with --menu.
    if (o.menu && (o.level != 0 || !o.replay.empty() || !o.record.empty()))
        return Fail("--menu starts at the start menu; --level, --record and --replay start at a level");
    if (!o.record.empty() && o.record == o.replay) return Fail("--record would overwrite the recording being replayed");
    return result;
}

// Skips argv[0], the program's name; with argc 0 or 1 the list is empty and every option keeps its
// default.
ParseResult ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

// The limits and defaults are written out by hand in this text, so a change to a range above has
// to be repeated here.
std::string Usage() {
    return "Usage: snackstand [--menu | --level N] [--headless] [--frames F] [--screenshot FILE.png]\n"
           "                  [--seed N] [--record FILE | --replay FILE] [--data-dir DIR] [--help]\n"
           "                  [--autoplay[=PROFILE]]\n"
           "       snackstand progress [--data-dir DIR]\n"
           "       snackstand balance [--levels A-B] [--seeds K] [--profile P] [--out DIR] [--jobs N]\n"
           "\n"
           "  --menu               start at the start menu (the default in a window)\n"
           "  --level N            play level N (1 to 51; default without a window: level 1,\n"
           "                       or a replay's level)\n"
           "  --headless           run without a window (fixed 1/60 s frames, no sound card)\n"
           "  --frames F           stop after F frames (headless default: 120;\n"
           "                       in a window: run until it is closed)\n"
           "  --screenshot FILE    write the last frame to FILE (a .png file)\n"
           "  --seed N             the customers' orders come from seed N at every level start\n"
           "                       (0 to 4294967295; default: the seconds since the game started)\n"
           "  --record FILE        write every pointer event and frame time of the run to FILE\n"
           "  --replay FILE        play a recording back (headless: all its frames, then stop)\n"
           "  --data-dir DIR       keep saved progress in DIR instead of the default folder\n"
           "  --autoplay[=PROFILE] the game's own player plays the day (casual, skilled or fast;\n"
           "                       default skilled); headless it plays the whole day and prints\n"
           "                       a summary\n"
           "  --help               show this help\n"
           "\n"
           "  progress             print the saved progress (levels, stars, shop, currencies) and\n"
           "                       what the next start would do with it; only reads\n"
           "  balance              the autoplay plays levels A-B (default 1-51) headless with\n"
           "                       seeds 1..K (default 4) for profile P (default: each profile),\n"
           "                       N days at once (default: one per core), and writes\n"
           "                       DIR/balance.csv and DIR/balance.png (default DIR: .)\n"
           "\n"
           "Without a display (no DISPLAY or WAYLAND_DISPLAY) the game runs headless: unless\n"
           "--frames or --replay is given the game's own player plays the level and prints\n"
           "the day's summary; unless --screenshot is given, the last frame is written to\n"
           "snackstand-headless.png.\n";
}

}  // namespace app
