/*
 * Turns each recorded event into one line of JSON and hands it on three ways: to the events file,
 * to an optional sink and to a bounded queue in memory that lookups and the state dump read. The
 * functions share one process-wide state, in which the file writer keeps its own path, stream and
 * failure flag. Naming a path opens the file and first writes the lines that waited for it. Two
 * things are called held here: those waiting lines, and a switch that makes recording drop events
 * outright.
 */
#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StateDump.h"

namespace eng {

namespace {

// Owns the stream and is in one of three states: no path (lines wait in `held`), open, or failed
// (lines are dropped until a path is set again).
struct EventsFile {
    std::string path;
    std::FILE* file = nullptr;
    bool failed = false;  // warned once; nothing more is written to this path
    // Lines sent while no file was named: the shell names it only once the game
    // has started, and the file then begins with them.
    std::deque<std::string> held;

    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    // The message reads errno before Close, since fclose may change it.
    void Fail(const std::string& what) {
        Log::Warning("analytics: " + what + " \"" + path + "\" (" + std::strerror(errno) +
                     "); events are kept in memory only");
        Close();
        failed = true;
    }
    // Clears an earlier failure, so naming a path again is also the way to retry; an empty path
    // just closes the file.
    void Open(bool truncate) {
        Close();
        failed = false;
        if (path.empty()) return;
        // Private like the save: the events tell what a player did.
        const int fd =
            ::open(path.c_str(),
                   O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0600);
        file = fd < 0 ? nullptr : ::fdopen(fd, "a");
        if (!file) {
            // fdopen does not take over the descriptor when it fails, so without this it would
            // leak.
            if (fd >= 0) ::close(fd);
            Fail("cannot open the events file");
            return;
        }
        std::deque<std::string> lines;
        lines.swap(held);
        for (const std::string& line : lines) Write(line);
    }
    void Write(const std::string& line) {
        if (path.empty()) {
            // At the limit the oldest line goes first: after 300 early events, the file named
            // later begins with the 45th.
            if (held.size() >= Analytics::kKeptEvents) held.pop_front();
            held.push_back(line);
            return;
        }
        if (failed) return;
        if (!file) Open(false);
        if (!file) return;
        // Flushed per event: a crash loses nothing that was sent.
        if (std::fputs(line.c_str(), file) == EOF || std::fputc('\n', file) == EOF ||
            std::fflush(file) != 0)
            Fail("cannot write the events file");
    }
};

struct AnalyticsState {
    std::deque<AnalyticsEvent> events;
    EventsFile file;
    std::function<void(const std::string&)> lineSink;
};

AnalyticsState& S() {
    static AnalyticsState state;
    return state;
}

}  // namespace

void Analytics::Install() {
    StateDump::Add("analytics", [] { return Analytics::DumpJson(); });
}

AnalyticsParams AnalyticsEvent::ToJson() const {
    AnalyticsParams j = AnalyticsParams::object();
    j["frame"] = frame;
    j["service"] = service;
    j["name"] = name;
    j["fields"] = fields;
    return j;
}

namespace {
bool& HeldFlag() {
    static bool held = false;
    return held;
}
}  // namespace

void Analytics::SetHeld(bool held) {
    HeldFlag() = held;
}
bool Analytics::Held() {
    return HeldFlag();
}

void Analytics::Record(const std::string& service, const std::string& name,
                       AnalyticsParams fields) {
    if (HeldFlag()) return;
    AnalyticsEvent e;
    e.frame = Engine::Get().time.frameCount;
    e.service = service;
    e.name = name;
    e.fields = fields.is_object() ? std::move(fields) : AnalyticsParams::object();
    // The line is made while `e` is still whole, as the last step moves it into the queue.
    const std::string line = e.ToJson().dump();
    S().file.Write(line);
    if (S().lineSink) S().lineSink(line);
    if (S().events.size() >= kKeptEvents) S().events.pop_front();
    S().events.push_back(std::move(e));
}

const std::deque<AnalyticsEvent>& Analytics::Events() {
    return S().events;
}

std::vector<AnalyticsEvent> Analytics::Find(const std::string& service, const std::string& name) {
    std::vector<AnalyticsEvent> out;
    for (const auto& e : S().events)
        if (e.service == service && e.name == name) out.push_back(e);
    return out;
}

nlohmann::json Analytics::DumpJson() {
    nlohmann::json out = nlohmann::json::array();
    // The dump's JSON type differs from the ordered one: convert through text.
    for (const auto& e : S().events) out.push_back(nlohmann::json::parse(e.ToJson().dump()));
    return out;
}

// Lines still waiting for a path are forgotten too, so a file named later does not begin with
// them.
void Analytics::Reset() {
    S().events.clear();
    S().file.held.clear();
}

void Analytics::SetEventsPath(const std::string& path, bool truncate) {
    S().file.path = path;
    S().file.Open(truncate);
}

const std::string& Analytics::EventsPath() {
    return S().file.path;
}
bool Analytics::EventsFileHealthy() {
    return !S().file.failed;
}

}  // namespace eng

namespace eng {

void Analytics::SetLineSink(std::function<void(const std::string&)> sink) {
    S().lineSink = std::move(sink);
}

}  // namespace eng
