#pragma once
// A level someone shared by a link, played in place of the catalogue's level
// (EX_LevelManager's stand-in) as often as the player likes. It plays on the
// player's own upgrades and settings, but on a copy of the store: whatever the
// level, its shop or its win would write (the level number, money, upgrades)
// goes to that copy and is dropped when the player goes back to the game, so a
// shared level never changes the stored progress.
#include <functional>
#include <memory>
#include <string>

class EX_Level;

class SharedRun {
  public:
    // Plays `level` from the next scene load on, on a copy of the store made now.
    // `name` is the source's name, `id` a short name of its text (tools/LevelLink.h).
    static void Begin(std::shared_ptr<EX_Level> level, std::string name, std::string id);
    // Back to the catalogue's level and the player's own store.
    static void End();
    static bool Active();
    static const std::string& Name();  // of the shared level being played; empty when none
    static const std::string& Id();
    // Runs `fn` on the player's own store while a shared level plays on its
    // copy (at once when none does): for the designers' counters that outlive it.
    static void OnOwnStore(const std::function<void()>& fn);
    // A link that could not be played: why (shown to the player, raised for the
    // designers' events and kept for the state dump's "shared" part).
    static void Refuse(const std::string& why);
    static const std::string& Refused();
};
