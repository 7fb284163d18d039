#include "analytics/DesignEvents.h"

#include <cmath>
#include <map>
#include <string>

#include "framework/DailyRun.h"
#include "framework/GameEvents.h"
#include "framework/SharedRun.h"
#include "framework/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/StorePrefs.h"

namespace DesignEvents {

namespace {

struct Session {
    int number = 0;  // 0 until the process's first level start
    int level = 0;   // the level being played (as shown) and its attempt
    int attempt = 0;
    double runStart = -1;  // game time the run started at; -1 before it does
    float levelEarned = 0.0f;
    // Tries at each shared level (by its id) in this process: a shared level
    // plays on a copy of the store, which keeps no counter.
    std::map<std::string, int> sharedAttempts;
};

Session& Current() {
    static Session s;
    return s;
}

// Seconds to the millisecond: the figures need no more, and the lines stay short.
double Seconds(double s) {
    return std::round(s * 1000.0) / 1000.0;
}

void Send(const char* name, eng::AnalyticsParams fields) {
    const Session& s = Current();
    fields["session"] = s.number;
    fields["t"] = Seconds(eng::Engine::Get().time.unscaledTime);
    eng::Analytics::Record("design", name, std::move(fields));
}

// Adds one to a stored counter and returns its new value.
int Count(std::string_view key) {
    const int n = eng::Prefs::GetInt(key, 0) + 1;
    eng::Prefs::SetInt(key, n);
    return n;
}

void OnLevelStarted(const LevelStarted& e) {
    Session& s = Current();
    if (s.number == 0) {
        // Sessions count on the player's own store, even when the first level
        // played is a shared one (on a copy of the store, which is dropped).
        SharedRun::OnOwnStore([&s] { s.number = Count(StoreKeys::kSessions); });
        Send("session_start", eng::AnalyticsParams::object());
    }
    s.level = e.level;
    s.runStart = -1;
    s.levelEarned = 0.0f;
    eng::AnalyticsParams f = eng::AnalyticsParams::object();
    // The daily and shared levels are played in place of the stored level: they
    // count as tries of their own, not of the level whose number they carry.
    if (SharedRun::Active()) {
        s.attempt = ++s.sharedAttempts[SharedRun::Id()];
        f["link"] = SharedRun::Id();
        f["name"] = SharedRun::Name();
        f["attempt"] = s.attempt;
        Send("shared_attempt", std::move(f));
        return;
    }
    if (DailyRun::Active()) {
        s.attempt = Count(StoreKeys::DailyAttempts(DailyRun::Date()));
        f["date"] = DailyRun::Date();
        f["difficulty"] = DailyRun::Difficulty();
        f["attempt"] = s.attempt;
        Send("daily_attempt", std::move(f));
        return;
    }
    s.attempt = Count(StoreKeys::Attempts(e.level));
    f["level"] = e.level;
    f["attempt"] = s.attempt;
    Send("level_attempt", std::move(f));
}

void OnLevelWon(const LevelWon& e) {
    const Session& s = Current();
    const double now = eng::Engine::Get().time.time;
    eng::AnalyticsParams f = eng::AnalyticsParams::object();
    const char* name = "level_won";
    if (SharedRun::Active()) {
        name = "shared_won";
        f["link"] = SharedRun::Id();
        f["name"] = SharedRun::Name();
    } else if (DailyRun::Active()) {
        name = "daily_won";
        f["date"] = DailyRun::Date();
        f["difficulty"] = DailyRun::Difficulty();
    } else {
        f["level"] = e.level;
    }
    f["attempt"] = s.level == e.level ? s.attempt : 0;
    f["seconds"] = s.runStart < 0 ? 0.0 : Seconds(now - s.runStart);
    f["earned"] = s.levelEarned;
    Send(name, std::move(f));
}

void OnLinkRefused(const LinkRefused& e) {
    // The reason's start is enough to tell links apart; the lines stay short.
    constexpr size_t kMostWhy = 200;
    eng::AnalyticsParams f = eng::AnalyticsParams::object();
    f["why"] = e.why.substr(0, kMostWhy);
    Send("shared_refused", std::move(f));
}

void OnPurchase(const Purchase& e) {
    eng::AnalyticsParams f = eng::AnalyticsParams::object();
    f["upgrade"] = e.id;
    f["price"] = e.cost;
    f["upgrade_level"] = e.level;
    f["level"] = Current().level;
    Send("purchase", std::move(f));
}

}  // namespace

void Install() {
    // An engine cleared is a new process as far as the figures go.
    static const bool resets = [] {
        eng::Engine::Get().AddResetListener(ResetSession);
        return true;
    }();
    (void)resets;
    // For the whole run: installed once, never dropped.
    static const GameEvents::Subscription subscriptions[] = {
        GameEvents::Listen<LevelStarted>(OnLevelStarted),
        GameEvents::Listen<RunStarted>(
            [](const RunStarted&) { Current().runStart = eng::Engine::Get().time.time; }),
        GameEvents::Listen<MoneyChanged>(
            [](const MoneyChanged& e) { Current().levelEarned = e.levelEarned; }),
        GameEvents::Listen<LevelWon>(OnLevelWon),
        GameEvents::Listen<Purchase>(OnPurchase),
        GameEvents::Listen<LinkRefused>(OnLinkRefused),
    };
}

void ResetSession() {
    Current() = Session{};
}

}  // namespace DesignEvents
