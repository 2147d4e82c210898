/*
 * Sends each message to stderr, unless the echo is off, and appends it to one process-wide history
 * that the queries search. The level helpers all go through Write, so prefixing and trimming
 * happen in one place.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::vector<LogEntry> entries;
    bool echo = true;
};
// Built on the first call, so logging already works during the static initialisation of other
// files.
LogState& state() {
    static LogState s;
    return s;
}
constexpr std::size_t kMaxEntries = 4096;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.echo) {
        const char* prefix = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // A full history drops its oldest 2048 entries at once, which keeps the costly shift rare; the
    // new entry is then number 2049.
    if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
    s.entries.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogEntry>& Log::Entries() { return state().entries; }
void Log::Clear() { state().entries.clear(); }
void Log::SetEcho(bool echo) { state().echo = echo; }

bool Log::Contains(std::string_view fragment) {
    for (const LogEntry& e : state().entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
    for (const LogEntry& e : state().entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
