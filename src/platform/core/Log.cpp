/*
 * Keeps log entries in one bounded list shared by all callers and echoes them to stderr as two
 * switches allow, so that other code can count or search what was logged.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
// Built on first use, so a static initialiser in another file can already log.
std::deque<LogEntry>& Store() {
    static std::deque<LogEntry> entries;
    return entries;
}
bool g_echo = true;
bool g_verbose = false;
}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& entries = Store();
    // The oldest entry makes room, so Count and Contains cover only the latest kKeptEntries
    // messages.
    if (entries.size() >= kKeptEntries) entries.pop_front();
    entries.push_back({level, text});
    if (!g_echo) return;
    // Info entries are stored even when not printed; warnings and errors need only g_echo.
    if (level == LogLevel::Info && !g_verbose) return;
    const char* prefix = level == LogLevel::Info      ? "info"
                         : level == LogLevel::Warning ? "warning"
                                                      : "error";
    std::fprintf(stderr, "[%s] %s\n", prefix, text.c_str());
}

const std::deque<LogEntry>& Log::Entries() {
    return Store();
}
void Log::Clear() {
    Store().clear();
}
int Log::Count(LogLevel level) {
    int n = 0;
    for (const auto& e : Store()) n += e.level == level;
    return n;
}
bool Log::Contains(LogLevel level, const std::string& text) {
    for (const auto& e : Store())
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}
void Log::SetVerbose(bool verbose) {
    g_verbose = verbose;
}

}  // namespace eng
