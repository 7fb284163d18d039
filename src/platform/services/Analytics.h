#pragma once
// What the game sent to its analytics services, the latest kept in memory in
// order (for tests and the state dump) and every one appended to a JSON-lines file when the shell
// gives one: one event a line, {"frame": n, "service": ..., "name": ..., "fields": {...}}.
// An events file that cannot be written logs one warning and the game goes on.
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// Parameters and fields keep the order they were added in.
using AnalyticsParams = nlohmann::ordered_json;

struct AnalyticsEvent {
    long frame = 0;       // engine frame at which it was sent
    std::string service;  // "publisher" or "social"
    std::string name;     // e.g. "level_started", "app_event"
    AnalyticsParams fields = AnalyticsParams::object();

    AnalyticsParams ToJson() const;
};

class Analytics {
  public:
    // Records an event (both services call this).
    static void Record(const std::string& service, const std::string& name, AnalyticsParams fields);
    // The last kKeptEvents events (older ones are only in the file), so that a
    // long session's memory stays flat.
    static constexpr size_t kKeptEvents = 256;
    static const std::deque<AnalyticsEvent>& Events();
    // Events of one service and name, in order.
    static std::vector<AnalyticsEvent> Find(const std::string& service, const std::string& name);
    // The events as a JSON array (the state dump's "analytics").
    static nlohmann::json DumpJson();
    // Adds its part of the state dump; RegisterPlatformComponents calls it.
    static void Install();
    // Forgets the events in memory and the services' run-time state (the engine's
    // Clear does this too); the events file and the settings stay.
    static void Reset();

    // The JSON-lines file events are appended to; "" for memory only. With
    // `truncate`, the file starts empty. Events sent while no file was named
    // (since the last Reset) are written to it first.
    static void SetEventsPath(const std::string& path, bool truncate = false);
    static const std::string& EventsPath();
    // Whether the events file is being written (false after a failure).
    static bool EventsFileHealthy();
    // Also hands each event's line (the events file's form) to `sink`, e.g. the
    // browser console; empty for none. Kept across Reset.
    static void SetLineSink(std::function<void(const std::string&)> sink);
    // While held, events are dropped: a level played out of sight (a level
    // proven before it is offered) reports nothing.
    static void SetHeld(bool held);
    static bool Held();
};

}  // namespace eng
