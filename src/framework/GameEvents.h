#pragma once
// What happens in a level, said once where it happens, with its values: sounds,
// haptics, analytics and the interface listen instead of guessing from the scene.
//
// To listen, keep the subscription for as long as you want to hear:
//
//     GameEvents::Subscription gates_ = GameEvents::Listen<GatePassed>(
//         [](const GatePassed& e) { /* e.kind, e.value, e.position */ });
//
// A component keeps it as a member (it ends with the component) and subscribes
// in OnCreate or OnStart; a listener for the whole run (haptics, analytics) is
// installed once by RegisterGameComponents. Listeners run on the main thread,
// inside the call that raised the event, in the order they subscribed; one that
// subscribes or unsubscribes while an event is being raised takes effect for the
// next event. To raise: GameEvents::Raise(GatePassed{...}). Listeners only
// look and show: they never change the game, so a run plays the same with or
// without them.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "track/GateSkills.h"

// --- The events ------------------------------------------------------------------
// The level's first frame; `level` is the number shown to the player (from 1).
struct LevelStarted {
    int level = 0;
};
// The player started the run (the start control was pressed): the level's
// clock starts here, not at the scene load, where the shop is open.
struct RunStarted {
    int level = 0;
};
// The level is won (once per level), before its earnings are banked.
struct LevelWon {
    int level = 0;
};
// The level is lost (once per level).
struct LevelLost {
    int level = 0;
};
// The player went through a gate: `value` is the gate's number (its text shows
// it, "+20"), `applied` what it added to size or strength (value / 100).
struct GatePassed {
    GateSkills kind = GateSkills::Strength;
    int value = 0;
    float applied = 0.0f;
    glm::vec3 position{0.0f};
};
// The player poured its stack into a roadside bucket: `amount` is the soap
// poured (0..1), `size` and `strength` what the pour added to the player.
struct BucketFilled {
    float amount = 0.0f;
    float size = 0.0f;
    float strength = 0.0f;
    glm::vec3 position{0.0f};
};
// The player's squeegee tier changed (indices into its tiers; `from` is -1 for
// the tier restored when the player is created).
struct TierChanged {
    int from = -1;
    int to = -1;
};
// The player reached a second-phase wall and takes its tier (1-based).
struct WallEntered {
    int tier = 0;
};
// The player is back on the track after a wall.
struct WallLeft {};
// An obstacle knocked the player back; `hits` counts the knocks since the last
// obstacle sank (the third sinks it).
struct KnockBack {
    int hits = 0;
};
// An upgrade was bought: the entry's id, what it cost and the level it reached.
struct Purchase {
    std::string id;
    float cost = 0.0f;
    int level = 0;
};
// The wallet changed (see framework/Wallet.h): the stored balance, the level's
// earnings not yet banked, and the number the money display is to show.
struct MoneyChanged {
    float money = 0.0f;
    float levelEarned = 0.0f;
    float shown = 0.0f;
};
// A level came by link and could not be played (framework/SharedRun.h): why.
struct LinkRefused {
    std::string why;
};

namespace GameEvents {

// A listener's registration; ends (unsubscribes) when destroyed or reset.
class Subscription {
  public:
    Subscription() = default;
    Subscription(void (*drop)(int), int id) : drop_(drop), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            drop_ = std::exchange(other.drop_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (drop_) drop_(id_);
        drop_ = nullptr;
        id_ = 0;
    }
    explicit operator bool() const { return drop_ != nullptr; }

  private:
    void (*drop_)(int) = nullptr;
    int id_ = 0;
};

// The listeners of one kind of event.
template <class Event>
class Channel {
  public:
    static int Add(std::function<void(const Event&)> fn) {
        Listeners().push_back({++NextId(), std::move(fn)});
        return NextId();
    }
    static void Drop(int id) {
        auto& all = Listeners();
        for (auto& l : all)
            if (l.id == id) l.fn = nullptr;
        if (Raising() == 0) Compact();
    }
    static void Raise(const Event& e) {
        ++Raising();
        // By index and by copy: a listener may subscribe or unsubscribe others.
        const size_t count = Listeners().size();
        for (size_t i = 0; i < count; ++i) {
            if (!Listeners()[i].fn) continue;
            const auto fn = Listeners()[i].fn;
            fn(e);
        }
        if (--Raising() == 0) Compact();
    }
    static size_t Count() {
        size_t n = 0;
        for (const auto& l : Listeners()) n += l.fn ? 1 : 0;
        return n;
    }

  private:
    struct Listener {
        int id;
        std::function<void(const Event&)> fn;
    };
    static std::vector<Listener>& Listeners() {
        static std::vector<Listener> all;
        return all;
    }
    static int& NextId() {
        static int id = 0;
        return id;
    }
    static int& Raising() {
        static int depth = 0;
        return depth;
    }
    static void Compact() {
        auto& all = Listeners();
        std::erase_if(all, [](const Listener& l) { return !l.fn; });
    }
};

template <class Event>
[[nodiscard]] Subscription Listen(std::function<void(const Event&)> fn) {
    return Subscription(&Channel<Event>::Drop, Channel<Event>::Add(std::move(fn)));
}

template <class Event>
void Raise(const Event& e) {
    Channel<Event>::Raise(e);
}

// How many listen to this kind of event now.
template <class Event>
size_t Listeners() {
    return Channel<Event>::Count();
}

}  // namespace GameEvents
