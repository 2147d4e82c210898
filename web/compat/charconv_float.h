// Floating-point std::to_chars and std::from_chars for the browser build.
// Emscripten 3.1.6 ships a libc++ that has them only for integers, so a float
// overload there falls through to the deleted bool one. The browser build
// force-includes this header (cmake/web.cmake); the desktop's library has its
// own and never sees it. Same results as the standard's for what the game
// writes and reads: shortest round-trip text, printf-style %g with a
// precision, and parsing that takes no leading blank, '+' or hex form.
#pragma once
#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace snack_charconv {

inline std::to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

template <class T>
T Parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, end);
    else return std::strtod(text, end);
}

// The shortest text that reads back as `value`: the fewest significant digits,
// in fixed or scientific form, whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    char text[64];
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        int n = std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (Parse<T>(text, nullptr) != value && digits < maxDigits) continue;
        // Trim the exponent to the standard's form: e+07 stays, e+007 cannot occur.
        const char* e = std::strchr(text, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        char fixed[400];
        const int decimals = digits - 1 - exponent;
        int fn = -1;
        if (decimals >= 0 && decimals < 330) fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        else if (decimals < 0 && -decimals < 330) fn = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value));
        // Scientific without needless zeros in the mantissa: 1.50e+03 -> 1.5e+03.
        std::string sci(text, static_cast<std::size_t>(n));
        if (const std::size_t epos = sci.find('e'); epos != std::string::npos) {
            std::string mantissa = sci.substr(0, epos);
            if (mantissa.find('.') != std::string::npos) {
                while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
                if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
            }
            sci = mantissa + sci.substr(epos);
        }
        if (fn > 0 && fn < static_cast<int>(sizeof fixed) && fn <= static_cast<int>(sci.size()) &&
            Parse<T>(fixed, nullptr) == value)
            return Copy(first, last, fixed, fn);
        return Copy(first, last, sci.c_str(), static_cast<int>(sci.size()));
    }
    return {last, std::errc::value_too_large};
}

template <class T>
std::to_chars_result General(char* first, char* last, T value, int precision) {
    char text[400];
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    const int n = std::snprintf(text, sizeof text, "%.*g", precision < 0 ? 6 : precision, static_cast<double>(value));
    return Copy(first, last, text, n);
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What from_chars refuses and strtod would take: blanks, '+', hex.
    if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == '+')
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // from_chars reads the "0" and stops at the 'x'
        if (first[0] == '-') value = -value;
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = Parse<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace snack_charconv

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return snack_charconv::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return snack_charconv::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format, int precision) {
    return snack_charconv::General(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format, int precision) {
    return snack_charconv::General(first, last, value, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return snack_charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return snack_charconv::Read(first, last, value);
}
}  // namespace std

#endif
