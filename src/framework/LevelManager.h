#pragma once
// Generic level catalogue over the concrete manager type and its level asset
// type: picks catalogue entries by index and remembers the last one picked.
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/Level.h"
#include "framework/Singleton.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/Registry.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"

template <class TBase, class TLevel>
class LevelManager : public Singleton<TBase> {
    static_assert(std::is_base_of_v<Level, TLevel>);

  public:
    using LevelPtr = std::shared_ptr<TLevel>;

    // Entry `index`, remembered as the current level; nothing (and an error
    // log) for an index outside the catalogue, leaving the current one as it was.
    virtual LevelPtr LoadLevel(int index) {
        if (index < 0 || index >= int(levels.size())) {
            eng::Log::Error("Invalid Level Index");
            return nullptr;
        }
        _currentLevelIndex = index;
        _currentLevel = levels[size_t(index)];
        return _currentLevel;
    }
    int LevelCount() const { return int(levels.size()); }
    LevelPtr LoadRandomLevel() { return LoadLevel(eng::Random::Range(0, LevelCount())); }
    LevelPtr RestartLevel() { return LoadLevel(_currentLevelIndex); }
    // The following entry; after the last one, a warning and entry 0.
    LevelPtr NextLevel() {
        if (_currentLevelIndex < LevelCount() - 1) return LoadLevel(_currentLevelIndex + 1);
        eng::Log::Warning("End Of Level Count");
        return LoadLevel(0);
    }
    LevelPtr CurrentLevel() const {
        if (!_currentLevel) {
            eng::Log::Error("Level is null");
            return nullptr;
        }
        return _currentLevel;
    }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

    static void Describe(eng::Fields<LevelManager>& f) { f.Add("levels", &LevelManager::levels); }
    // The catalogue as the scene sets it (tools and tests build it in code).
    void SetLevels(std::vector<LevelPtr> catalogue) { levels = std::move(catalogue); }

  private:
    // The catalogue, in play order (set in the scene).
    std::vector<LevelPtr> levels;
    LevelPtr _currentLevel;
    int _currentLevelIndex = 0;
};
