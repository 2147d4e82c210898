// The game's log: information, warnings and errors go to stderr and into a
// short in-memory history that tests read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // History of everything logged since the last Clear(), oldest first.
    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // True when some entry of the level contains `fragment`.
    static bool Contains(std::string_view fragment);
    static bool Contains(LogLevel level, std::string_view fragment);
    // Silences stderr (tests keep the history).
    static void SetEcho(bool echo);
};

}  // namespace engine
