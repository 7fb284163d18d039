/*
 * Switches the engine's pause flag and tells listeners when it changes. ReadKeys needs Input
 * sampled first, since it acts on key-down edges.
 */
#include "platform/services/Pause.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Input.h"
#include "platform/services/StateDump.h"

namespace eng {

namespace {

struct Listener {
    int id;
    std::function<void(bool)> fn;
};

struct PauseState {
    std::vector<Listener> listeners;
    int nextId = 1;
};

PauseState& S() {
    static PauseState state;
    return state;
}

}  // namespace

void Pause::Install() {
    StateDump::Add("pause", [] { return Pause::DumpJson(); });
}

void Pause::Set(bool paused) {
    Engine& engine = Engine::Get();
    if (engine.IsPaused() == paused) return;
    // Set before the listeners run, so one that asks IsPaused gets the new state.
    engine.SetPaused(paused);
    // A copy: a listener may add or remove listeners.
    const std::vector<Listener> listeners = S().listeners;
    for (const Listener& l : listeners) l.fn(paused);
}

bool Pause::IsPaused() {
    return Engine::Get().IsPaused();
}

void Pause::ReadKeys() {
    // Both keys going down in one frame still toggle only once.
    if (Input::KeyDown("escape") || Input::KeyDown("back")) Toggle();
}

int Pause::AddListener(std::function<void(bool)> listener) {
    // Ids start at 1 and are not reused after a removal, so 0 can stand for no listener.
    const int id = S().nextId++;
    S().listeners.push_back({id, std::move(listener)});
    return id;
}

void Pause::RemoveListener(int id) {
    std::erase_if(S().listeners, [id](const Listener& l) { return l.id == id; });
}

nlohmann::json Pause::DumpJson() {
    return {{"paused", IsPaused()}};
}

}  // namespace eng
