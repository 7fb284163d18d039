/*
 * Runs what levels share at start, on a win and on a loss, and supplies pointer, angle and
 * money-text helpers. A win goes through confetti, the daily payout, the stored level number and
 * the caller's state, in that order, before the level-complete panel appears. The interface and
 * level manager are looked up when needed and skipped when absent.
 */
#include "framework/GameManager.h"

#include <algorithm>
#include <cmath>

#include "framework/DailyRun.h"
#include "framework/EX_LevelManager.h"
#include "framework/MoneyFormat.h"
#include "framework/SharedRun.h"
#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/core/Engine.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "ui/DailyChallenge.h"
#include "ui/EX_UIManager.h"

glm::vec2 GameManagerBase::GetMousePosition() {
    const glm::vec2 pointer = eng::Input::PointerPosition();
    return {pointer.x / float(eng::Input::ScreenWidth()),
            pointer.y / float(eng::Input::ScreenHeight())};
}

float GameManagerBase::ConvertAngle(float _angle) {
    // Takes off one turn at most: 270 becomes -90, 180 stays 180, and 725 comes out as 365.
    return _angle > 180.0f ? _angle - 360.0f : _angle;
}

namespace {
// The angle on the circle, in [0, 360].
float Wrap(float x) {
    // Floor rounds towards minus infinity, so negative angles wrap upwards: -30 gives -30 + 360 =
    // 330.
    const float w = x - 360.0f * std::floor(x / 360.0f);
    return std::clamp(w, 0.0f, 360.0f);
}
bool Upper(float x) {
    return x > 180.0f;
}
float Half(float x) {
    return Upper(x) ? x - 180.0f : x;
}
}  // namespace

float GameManagerBase::ClampAngle(float angle, float min, float max) {
    float a = Wrap(angle);
    const float lo = Wrap(min);
    const float hi = Wrap(max);
    // In the same half circle the larger angle is ahead; in different halves the offsets compare
    // the other way round. This needs limits less than 180 degrees apart. For ClampAngle(-50, -30,
    // 30), a = 310 and lo = 330: 130 > 150 fails, so a becomes 330, which then passes the upper
    // test because 150 > 30.
    const bool aboveLo = Upper(a) == Upper(lo) ? Half(a) > Half(lo) : Half(a) < Half(lo);
    if (!aboveLo) a = lo;
    const bool belowHi = Upper(a) == Upper(hi) ? Half(a) < Half(hi) : Half(a) > Half(hi);
    if (!belowHi) a = hi;
    return a;
}

std::string GameManagerBase::ReturnMoneyText(float Money, const std::string& format) {
    return MoneyFormat::Suffixed(Money, format);
}

std::string GameManagerBase::ReturnMoneyText(float Money) {
    return ReturnMoneyText(Money, "F1");
}

void GameManagerBase::StoreNextLevelNumber() {
    if (EX_LevelManager* levels = EX_LevelManager::Instance())
        eng::Prefs::SetInt(StoreKeys::kLevel, StoredNumbers::Add(levels->currentLevelNumber, 1));
}

void GameManagerBase::WriteLevelLabels() {
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->SetLevelNumber();
}

void GameManagerBase::WinLevel(STATE& state) {
    EX_UIManager* ui = EX_UIManager::Instance();
    if (ui) ui->ConfettiEnable();
    // The daily and shared levels leave the stored level where it is; the
    // daily level's first win of a day pays.
    const float bonus = DailyRun::Active() ? DailyRun::PayWin() : 0.0f;
    if (!DailyRun::Active() && !SharedRun::Active()) StoreNextLevelNumber();
    state = STATE::Win;
    if (ui) ui->ShowLevelCompletePanel(3);
    // Called after any win; outside the daily level the bonus passed is 0.
    if (DailyChallenge* daily = eng::Engine::Get().FindFirstActive<DailyChallenge>())
        daily->ShowWinNote(bonus);
}

void GameManagerBase::LoseLevel(STATE& state) {
    // The stored level number is left alone, so the next scene load reads the same one.
    state = STATE::Lose;
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->ShowGameOverPanel();
}
