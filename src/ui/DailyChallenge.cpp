#include "ui/DailyChallenge.h"

#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "framework/MoneyFormat.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void DailyChallenge::Describe(eng::Fields<DailyChallenge>& f) {
    f.Add("button", &DailyChallenge::button)
        .Add("note", &DailyChallenge::note)
        .Method("DailyButton", &DailyChallenge::DailyButton);
}

void DailyChallenge::OnStart() {
    if (note) note->gameObject().SetActive(false);
    if (button) button->SetActive(DailyRun::CanMake() && !DailyRun::Active());
}

void DailyChallenge::OnFrame() {
    // The run has begun: the start screen's button goes with the shop.
    EX_GameManager* gm = EX_GameManager::Instance();
    if (button && button->activeSelf() && (!gm || gm->state != STATE::Pause))
        button->SetActive(false);
}

void DailyChallenge::DailyButton() {
    EX_GameManager* gm = EX_GameManager::Instance();
    if (asked_ || !DailyRun::CanMake() || !gm || gm->state != STATE::Pause) return;
    asked_ = true;
    // The scene is rebuilt afterwards whether or not a level was made: the
    // generator's plays have replaced it.
    eng::Engine::Get().RunBetweenFrames([] {
        if (eng::Error err = DailyRun::Begin(); !err.empty()) eng::Log::Warning(err);
        eng::Engine::Get().LoadSceneNow(0);
    });
}

std::string DailyChallenge::WinNote(float bonus) {
    if (DailyRun::Active())
        return bonus > 0.0f ? "每日奖励 +" + MoneyFormat::Compact(bonus)
                            : "今日奖励已领取，明天再来";
    EX_LevelManager* levels = EX_LevelManager::Instance();
    // The level number passes the last catalogue entry once; after it every
    // level is a random pick and says nothing more.
    if (!levels || levels->currentLevelNumber != levels->LevelCount() - 1) return {};
    return "全部关卡已完成！每天都有新的每日挑战";
}

void DailyChallenge::ShowWinNote(float bonus) {
    const std::string text = WinNote(bonus);
    if (!note) return;
    note->SetText(text);
    note->gameObject().SetActive(!text.empty());
}
