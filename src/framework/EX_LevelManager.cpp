#include "framework/EX_LevelManager.h"

#include "framework/StoreKeys.h"
#include "platform/assets/Registry.h"
#include "platform/core/Time.h"
#include "platform/services/StorePrefs.h"

void EX_LevelManager::Describe(eng::Fields<EX_LevelManager>& f) {
    f.Base<LevelManager<EX_LevelManager, EX_Level>>();
}

EX_LevelManager::LevelPtr EX_LevelManager::LoadLevel(int index) {
    return LevelManager::LoadLevel(index);
}

namespace {
EX_LevelManager::LevelPtr& StandInSlot() {
    static EX_LevelManager::LevelPtr level;
    return level;
}
}  // namespace

void EX_LevelManager::SetStandIn(LevelPtr level) {
    StandInSlot() = std::move(level);
}
const EX_LevelManager::LevelPtr& EX_LevelManager::StandIn() {
    return StandInSlot();
}

void EX_LevelManager::OnCreate() {
    const int n = eng::Prefs::GetInt(StoreKeys::kLevel, 0);
    currentLevelNumber = n;
    if (const LevelPtr& standIn = StandIn()) {
        standIn->InitiliazeLevel();
        eng::Time::SetTimeScale(1.0f);
        return;
    }
    // Past the end of the catalogue every scene load draws a fresh entry.
    const int index = n < LevelCount() ? n : eng::Random::Range(0, LevelCount());
    LevelPtr level = LoadLevel(index);
    // No play stores a level below 0: after its error line, such a save starts
    // at the first level rather than on an empty road for ever.
    if (!level && n < 0 && LevelCount() > 0) {
        currentLevelNumber = 0;
        level = LoadLevel(0);
    }
    if (level) level->InitiliazeLevel();
    eng::Time::SetTimeScale(1.0f);
}
