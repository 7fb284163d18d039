#pragma once
// The platform log: info, warning and error lines on standard error, with a
// capture that tests (and the soak run) can read back.
#include <deque>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // The entries written since the last Clear, at most kKeptEntries: the
    // oldest go first, so a long session's memory stays flat.
    static constexpr size_t kKeptEntries = 256;
    static const std::deque<LogEntry>& Entries();
    static void Clear();
    static int Count(LogLevel level);
    // True if any entry of this level contains the text.
    static bool Contains(LogLevel level, const std::string& text);

    // Echo to standard error (on by default; tests and benchmarks turn it off).
    static void SetEcho(bool echo);
    // Info lines are echoed only when verbose (warnings and errors always are).
    static void SetVerbose(bool verbose);
};

}  // namespace eng
