#include "framework/DailyRun.h"

#include <algorithm>

#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "framework/StoreKeys.h"
#include "platform/core/Log.h"
#include "platform/services/Calendar.h"
#include "platform/services/StorePrefs.h"

namespace {
struct Today {
    DailyRun::Maker maker;
    int date = 0;
    int difficulty = 0;
};
Today& S() {
    static Today today;
    return today;
}
}  // namespace

void DailyRun::SetMaker(Maker maker) {
    S().maker = std::move(maker);
}
bool DailyRun::CanMake() {
    return bool(S().maker);
}

int DailyRun::DifficultyFor(int levelNumber) {
    // Level numbers count from 0 here: 0 to 2 give 1, 3 gives 2, and 27 is the first to give 10.
    return std::clamp(1 + levelNumber / 3, 1, 10);
}
uint32_t DailyRun::SeedFor(int date) {
    // Dates run up to 29991231: 64 seeds each stay within 32 bits.
    return uint32_t(date) * 64u;
}
float DailyRun::BonusFor(int difficulty) {
    // From 100 at difficulty 1 to 460 at difficulty 10.
    return 100.0f + 40.0f * float(difficulty - 1);
}

eng::Error DailyRun::Begin() {
    if (!S().maker) return "no level generator to make the daily level with";
    const int date = eng::Calendar::Today();
    const int difficulty = DifficultyFor(eng::Prefs::GetInt(StoreKeys::kLevel, 0));
    std::shared_ptr<EX_Level> level = S().maker(SeedFor(date), difficulty);
    if (!level) return "no daily level could be made for " + std::to_string(date);
    // Recorded only once a level exists, so a failed Begin leaves the previous state untouched.
    S().date = date;
    S().difficulty = difficulty;
    EX_LevelManager::SetStandIn(std::move(level));
    return {};
}

void DailyRun::End() {
    S().date = 0;
    S().difficulty = 0;
    EX_LevelManager::SetStandIn(nullptr);
}

bool DailyRun::Active() {
    return S().date != 0 && EX_LevelManager::StandIn() != nullptr;
}
int DailyRun::Date() {
    return Active() ? S().date : 0;
}
int DailyRun::Difficulty() {
    return Active() ? S().difficulty : 0;
}

float DailyRun::PayWin() {
    if (!Active()) return 0.0f;
    if (eng::Prefs::GetInt(StoreKeys::kDailyBonusDate, 0) >= S().date) return 0.0f;
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm) return 0.0f;
    // A gift, not an earning: the income factor does not touch it.
    const float bonus = BonusFor(S().difficulty);
    Wallet& wallet = gm->wallet();
    // Must be opened before the two writes it joins.
    eng::Prefs::Batch batch;
    wallet.SetMoney(wallet.Money() + bonus);
    eng::Prefs::SetInt(StoreKeys::kDailyBonusDate, S().date);
    return bonus;
}
