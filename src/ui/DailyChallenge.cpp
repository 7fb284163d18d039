#include "ui/DailyChallenge.h"

#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "framework/MoneyFormat.h"
#include "framework/SharedRun.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "ui/TextKeys.h"

void DailyChallenge::Describe(eng::Fields<DailyChallenge>& f) {
    f.Add("button", &DailyChallenge::button)
        .Add("note", &DailyChallenge::note)
        .Method("DailyButton", &DailyChallenge::DailyButton);
}

void DailyChallenge::OnStart() {
    if (note) note->gameObject().SetActive(false);
    if (button)
        button->SetActive(DailyRun::CanMake() && !DailyRun::Active() && !SharedRun::Active());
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
        DailyRun::Begin();
        eng::Engine::Get().LoadSceneNow(0);
    });
}

DailyChallenge::Note DailyChallenge::WinNote(float bonus) {
    if (DailyRun::Active())
        return bonus > 0.0f ? Note{TextKeys::kDailyBonus, MoneyFormat::Compact(bonus)}
                            : Note{TextKeys::kDailyClaimed, {}};
    EX_LevelManager* levels = EX_LevelManager::Instance();
    // The level number passes the last catalogue entry once; after it every
    // level is a random pick and says nothing more.
    if (!levels || levels->currentLevelNumber != levels->LevelCount() - 1) return {};
    return {TextKeys::kDailyAllDone, {}};
}

void DailyChallenge::ShowWinNote(float bonus) {
    const Note said = WinNote(bonus);
    if (!note) return;
    if (said.key)
        note->SetKeyed(said.key, said.arg);
    else
        note->SetText("");
    note->gameObject().SetActive(said.key != nullptr);
}
