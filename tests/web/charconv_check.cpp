// Floating-point text as the game writes and reads it (the engine store, the
// preferences file, recordings): std::to_chars and std::from_chars. Built and
// run on the desktop, where the standard library has its own, and in the
// browser build, where web/compat/charconv_float.h stands in for the missing
// ones; both must give the same texts. A plain program (GoogleTest is not
// built for the browser): prints each mismatch, exits 1 if there is one.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Counted rather than stopping at the first, so one run prints each mismatch; main turns the count
// into the exit code.
int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
}

// The shortest text that reads back as the same T. The type matters: 0.1f gives "0.1", but the
// same value widened to double would give "0.10000000149011612".
template <class T>
std::string Shortest(T value) {
    char buf[64];
    // to_chars writes no terminating zero, so the string has to be cut at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "(error)";
}

// Same text as printf's %.7g: seven significant digits, trailing zeros dropped, and an exponent
// once the power of ten is below -4 or at least 7. So 1234567 stays plain and 12345678 becomes
// 1.234568e+07.
std::string General7(float value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "(error)";
}

}  // namespace

int main() {
    struct FloatCase {
        float value;
        const char* shortest;
        const char* general7;
    };
    // The two columns part where their rules do. For 1e6 the shortest form takes "1e+06", five
    // characters against seven, while %.7g stays plain because the power 6 is below 7. On 100 the
    // plain form is the shorter one.
    const FloatCase floats[] = {
        {0.0f, "0", "0"},
        {-0.0f, "-0", "-0"},
        {0.75f, "0.75", "0.75"},
        {1e-07f, "1e-07", "1e-07"},
        {100.0f, "100", "100"},
        {1234567.0f, "1234567", "1234567"},
        {12345678.0f, "12345678", "1.234568e+07"},
        {1e10f, "1e+10", "1e+10"},
        {1e6f, "1e+06", "1000000"},
        {0.1f, "0.1", "0.1"},
        {1.0f / 3.0f, "0.33333334", "0.3333333"},
        {0.016666668f, "0.016666668", "0.01666667"},
        {std::numeric_limits<float>::max(), "3.4028235e+38", "3.402823e+38"},
        {1e-45f, "1e-45", "1.401298e-45"},
        {INFINITY, "inf", "inf"},
        {-INFINITY, "-inf", "-inf"},
    };
    for (const FloatCase& c : floats) {
        Expect(Shortest(c.value) == c.shortest, "shortest " + Shortest(c.value) + ", wanted " + c.shortest);
        Expect(General7(c.value) == c.general7, "%.7g " + General7(c.value) + ", wanted " + c.general7);
        float back = 0;
        const std::string text = Shortest(c.value);
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        // The whole text must be used up, since a reader that stopped early could still report
        // success.
        Expect(r.ec == std::errc() && r.ptr == text.data() + text.size() && back == c.value,
               "reading back " + text);
    }

    // 2.5e-300 and 1e300 lie outside the range of float, so a double read by way of float would
    // fail here.
    const double doubles[] = {0.1, 1.0 / 3.0, 2.5e-300, 1e300, 0.016666666666666666, 12345.678};
    for (double d : doubles) {
        const std::string text = Shortest(d);
        double back = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        Expect(r.ec == std::errc() && r.ptr == text.data() + text.size() && back == d, "double " + text);
    }

    struct ReadCase {
        const char* text;
        bool ok;
        int used;  // characters read
        float value;
    };
    // Unlike strtof, from_chars refuses leading spaces and a plus sign. "0x10" reads as 0 and
    // stops at the x, as there is no hex prefix, and "1e" reads as 1, because an e without digits
    // does not belong to the number.
    const ReadCase reads[] = {
        {" 1", false, 0, 0},  {"+1", false, 0, 0},   {"abc", false, 0, 0},   {"-", false, 0, 0},
        {"0x10", true, 1, 0}, {"1e", true, 1, 1},    {"1.5xyz", true, 3, 1.5f}, {"-2.25", true, 5, -2.25f},
        {"inf", true, 3, INFINITY},
    };
    for (const ReadCase& c : reads) {
        const std::string text = c.text;
        // No case expects -99, so it shows whether a refused read touched the value.
        float v = -99;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        const bool ok = r.ec == std::errc();
        Expect(ok == c.ok, "reading \"" + text + "\": " + (ok ? "read" : "refused"));
        // If the outcome itself was wrong, the check above has reported it; a text read against
        // expectation gets no further checks.
        if (ok && c.ok) {
            Expect(r.ptr - text.data() == c.used, "reading \"" + text + "\": characters used");
            Expect(v == c.value, "reading \"" + text + "\": value " + Shortest(v));
        } else if (!ok) {
            Expect(v == -99, "a refused \"" + text + "\" leaves the value alone");
        }
    }
    {
        const std::string text = "1e999";
        float v = -99;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // The text is a well-formed number too large for float, so the error differs from the one
        // for unreadable text.
        Expect(r.ec == std::errc::result_out_of_range && v == -99, "1e999 is out of range and changes nothing");
    }
    {
        const std::string text = "nan";
        float v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // NaN is unequal even to itself, so it cannot sit in the table, which compares with ==.
        // Starting from 0 makes an untouched value fail.
        Expect(r.ec == std::errc() && std::isnan(v), "nan reads as NaN");
    }

    if (failures == 0) std::printf("charconv: every case as expected\n");
    return failures == 0 ? 0 : 1;
}
