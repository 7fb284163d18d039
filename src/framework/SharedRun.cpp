/*
 * Swaps a given level in for the catalogue's and turns store writes to a copy, then undoes both.
 * One record, made on first use, holds the store set aside and the run's texts; its store pointer
 * marks a run as begun. Begin ends an earlier run first, so copies do not nest. A refusal is kept
 * apart from the run: it outlasts End and is cleared by the next Begin or an engine reset.
 */
#include "framework/SharedRun.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "framework/EX_LevelManager.h"
#include "framework/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"

namespace {

struct Shared {
    std::unique_ptr<eng::Prefs::Aside> store;
    std::string name, id, refused;
};
Shared& S() {
    static Shared shared;
    return shared;
}

// The "shared" part of the state dump, from the first link on (a run without
// one dumps what it always did).
void AddDumpPart() {
    // The static's initialiser runs once, so repeated Begin and Refuse calls add one dump part and
    // one reset listener.
    static const bool added = [] {
        eng::StateDump::Add("shared", [] {
            return nlohmann::json{{"active", SharedRun::Active()},
                                  {"name", SharedRun::Name()},
                                  {"id", SharedRun::Id()},
                                  {"refused", SharedRun::Refused()}};
        });
        // A new engine run starts in the player's own game.
        eng::Engine::Get().AddResetListener([] {
            SharedRun::End();
            // End leaves the refusal alone, so the reset clears it here.
            S().refused.clear();
        });
        return true;
    }();
    (void)added;
}

}  // namespace

void SharedRun::Begin(std::shared_ptr<EX_Level> level, std::string name, std::string id) {
    AddDumpPart();
    End();
    // Read before the Aside exists, while reads still reach the player's own store; the loop below
    // then fills the copy.
    const std::vector<eng::StoreEntry> entries = eng::Prefs::AllEntries();
    S().store = std::make_unique<eng::Prefs::Aside>();
    for (const eng::StoreEntry& e : entries)
        std::visit(
            [&e](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The held type picks the setter, so an int stays an int in the copy.
                if constexpr (std::is_same_v<T, int>)
                    eng::Prefs::SetInt(e.key, v);
                else if constexpr (std::is_same_v<T, float>)
                    eng::Prefs::SetFloat(e.key, v);
                else
                    eng::Prefs::SetString(e.key, v);
            },
            e.value);
    S().name = std::move(name);
    S().id = std::move(id);
    S().refused.clear();
    EX_LevelManager::SetStandIn(std::move(level));
}

void SharedRun::End() {
    if (!S().store) return;
    S().store.reset();
    S().name.clear();
    S().id.clear();
    EX_LevelManager::SetStandIn(nullptr);
}

bool SharedRun::Active() {
    return S().store != nullptr && EX_LevelManager::StandIn() != nullptr;
}
void SharedRun::OnOwnStore(const std::function<void()>& fn) {
    if (S().store)
        S().store->Beneath(fn);
    else
        fn();
}

const std::string& SharedRun::Name() {
    return S().name;
}
const std::string& SharedRun::Id() {
    return S().id;
}

void SharedRun::Refuse(const std::string& why) {
    AddDumpPart();
    S().refused = why;
    eng::Log::Warning("the link's level cannot be played: " + why);
    GameEvents::Raise(LinkRefused{why});
}
const std::string& SharedRun::Refused() {
    return S().refused;
}
