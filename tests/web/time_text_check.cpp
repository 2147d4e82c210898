// The saved progress's time text ("OldTime") in the browser build, where
// std::chrono's hours and minutes are 32 bits: every real time must come out
// as itself, not clamped to a wrong date, and the years' bounds must hold.
// A plain program run under node (GoogleTest is not built for the browser):
// prints each mismatch, exits 1 if there is one.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "progress/parser.h"

namespace {

using namespace std::chrono;

int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
}

Parser::DateTime At(int y, unsigned mo, unsigned d, long long secondsIntoDay) {
    return Parser::DateTime{sys_days{year{y} / month{mo} / day{d}}} + seconds{secondsIntoDay};
}

}  // namespace

int main() {
    struct Case {
        Parser::DateTime time;
        const char* text;
    };
    const Case cases[] = {
        {At(2026, 12, 25, 12 * 3600 + 34 * 60 + 56), "2026-12-25T12:34:56Z"},
        {At(1970, 1, 1, 0), "1970-01-01T00:00:00Z"},
        {At(2038, 1, 19, 3 * 3600 + 14 * 60 + 8), "2038-01-19T03:14:08Z"},  // past 32-bit seconds
        {At(2100, 2, 28, 86399), "2100-02-28T23:59:59Z"},
        {At(9999, 12, 31, 86399), "9999-12-31T23:59:59Z"},
        {At(10000, 1, 1, 0), "9999-12-31T23:59:59Z"},  // later: held at the last second of 9999
        {At(1, 1, 1, 0), "0001-01-01T00:00:00Z"},
        {At(0, 12, 31, 0), "0001-01-01T00:00:00Z"},  // earlier: held at the first
    };
    for (const Case& c : cases) {
        const std::string text = Parser::OldTimeText(c.time);
        Expect(text == c.text, "time text " + text + ", wanted " + c.text);
        const std::optional<Parser::DateTime> back = Parser::ParseOldTime(c.text);
        Expect(back.has_value() && Parser::OldTimeText(*back) == c.text, std::string("reading back ") + c.text);
    }
    const std::optional<Parser::DateTime> late = Parser::ParseOldTime("9999-12-31T23:59:59Z");
    Expect(late && *late == At(9999, 12, 31, 86399), "9999-12-31T23:59:59Z reads as that very second");

    // Now, as the game stamps it: this year, not a clamped one.
    const std::string now = Parser::OldTimeText(floor<seconds>(Parser::Clock()));
    const auto today = year_month_day{floor<days>(system_clock::now())};
    char year[8];
    std::snprintf(year, sizeof year, "%04d-", static_cast<int>(today.year()));
    Expect(now.rfind(year, 0) == 0, "now is " + now + ", not in " + year);

    if (failures == 0) std::printf("time text: every case as expected\n");
    return failures == 0 ? 0 : 1;
}
