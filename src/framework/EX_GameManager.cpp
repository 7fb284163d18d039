/*
 * Runs the flow of a level: start, stages, then a win or a loss. The base GameManager does the
 * common part of each step, while this class raises the matching game events and tells the player
 * and the UI. GameStart puts the game into Play, NextStage counts through the stages and calls Win
 * after the last, and Win and Lose share a guard that lets a level end only once. The particle and
 * ragdoll methods just pass their work on to helpers.
 */
#include "framework/EX_GameManager.h"

#include "effects/ParticleTweens.h"
#include "effects/Ragdoll.h"
#include "framework/EX_LevelManager.h"
#include "framework/EX_TimeManager.h"
#include "framework/GameEvents.h"
#include "framework/SortNearestFirst.h"
#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "phases/SecondPhaseController.h"
#include "platform/assets/Registry.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"
#include "ui/StageUIManager.h"

namespace {

// The level number shown to the player and sent with the level events.
int ShownLevelNumber() {
    // Stored numbers count from 0, so a stored 4 is shown as 5; without a level manager the result
    // is 0.
    EX_LevelManager* levels = EX_LevelManager::Instance();
    return levels ? StoredNumbers::Add(levels->currentLevelNumber, 1) : 0;
}

}  // namespace

// The runner's --dump-state parts of the game flow; the state as its number.
void AddGameStateDump() {
    // The entries look their objects up when the dump is taken, not when they are registered, and
    // give a JSON null if there is none.
    eng::StateDump::Add("state", [] {
        auto* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
        return gm ? nlohmann::json(int(gm->state)) : nlohmann::json();
    });
    eng::StateDump::Add("currentLevelNumber", [] {
        auto* lm = eng::Engine::Get().FindFirstActive<EX_LevelManager>();
        return lm ? nlohmann::json(lm->currentLevelNumber) : nlohmann::json();
    });
    // A dump only looks: it never opens the store itself.
    eng::StateDump::Add("Money", [] {
        return eng::Prefs::IsOpen() ? nlohmann::json(eng::Prefs::GetFloat(StoreKeys::kMoney, 0.0f))
                                    : nlohmann::json();
    });
    eng::StateDump::Add("Income", [] {
        return eng::Prefs::IsOpen() ? nlohmann::json(eng::Prefs::GetFloat(StoreKeys::kIncome, 1.0f))
                                    : nlohmann::json();
    });
    eng::StateDump::Add("LevelEarnedMoney", [] {
        auto* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
        return gm ? nlohmann::json(gm->LevelEarnedMoney()) : nlohmann::json();
    });
}

void EX_GameManager::Describe(eng::Fields<EX_GameManager>& f) {
    // LevelEarnedMoney is overloaded as getter and setter; the cast picks the one that takes a
    // float, as the bare name would be ambiguous.
    f.Add("stageCount", &EX_GameManager::stageCount)
        .Set("LevelEarnedMoney",
             static_cast<void (EX_GameManager::*)(float)>(&EX_GameManager::LevelEarnedMoney))
        .Add("PlayerController", &EX_GameManager::PlayerController)
        .Method("GameStart", &EX_GameManager::GameStart)
        .Method("NextStage", &EX_GameManager::NextStage);
}

void EX_GameManager::OnCreate() {
    // Shows the stored balance before the first frame and writes both keys
    // with their current (or default) values.
    Money(Money());
    Income(Income());
}

void EX_GameManager::Start() {
    // Raised before the base class starts, so listeners hear of the level ahead of that work.
    GameEvents::Raise(LevelStarted{ShownLevelNumber()});
    GameManager::Start();
    // Walls nearest to the player first.
    if (::PlayerController* player = PlayerController.Get())
        SortNearestFirst(SecondPhases, player->transform().position());
}

void EX_GameManager::Update() {
    GameManager::Update();
}

void EX_GameManager::Perfect() {
    GameManager::Perfect();
}

void EX_GameManager::Win() {
    // A level that has already ended ignores further calls, so LevelWon is raised once and a late
    // win cannot overturn a loss.
    if (state == STATE::Lose || state == STATE::Win) return;
    // Read before the base Win, so the event names the level just played even if that call moves
    // the number on.
    const int level = ShownLevelNumber();
    GameManager::Win();
    GameEvents::Raise(LevelWon{level});
    // The UI is looked up when the delay ends rather than captured now, because it may be gone by
    // then.
    if (EX_TimeManager* time = EX_TimeManager::Instance())
        time->Delay(0.5f, [] {
            if (EX_UIManager* ui = EX_UIManager::Instance()) ui->SetCurrency();
        });
}

void EX_GameManager::Lose() {
    // The same guard as in Win: whichever of the two comes first decides the level.
    if (state == STATE::Lose || state == STATE::Win) return;
    const int level = ShownLevelNumber();
    GameManager::Lose();
    GameEvents::Raise(LevelLost{level});
}

void EX_GameManager::NextStage() {
    // With a stageCount of 3, the first two calls move to stages 1 and 2 and the third wins. A
    // count of 0 or 1 wins on the first call.
    if (currentStageIndex + 1 < stageCount) {
        ++currentStageIndex;
        if (StageUIManager* stages = StageUIManager::Instance()) stages->NextStage();
        return;
    }
    // The stage display is finished before Win raises its event. It is optional: without one the
    // level is still won.
    if (StageUIManager* stages = StageUIManager::Instance()) stages->Finish();
    Win();
}

void EX_GameManager::GameStart() {
    // Set first, so that the UI and the player's StartRun already see the Play state.
    state = STATE::Play;
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->CloseIncrementals();
    // The leading :: is needed because inside this class the plain name means the member, not the
    // type.
    if (::PlayerController* player = PlayerController.Get()) player->StartRun();
    // Comes last, so listeners find the player's run already started.
    GameEvents::Raise(RunStarted{ShownLevelNumber()});
}

void EX_GameManager::DoParticleRate(eng::Ref<eng::ParticleSystem> particle, float endValue,
                                    float time, const std::string& id) {
    // The Ref itself is handed on here, whereas the Lerp versions below unwrap it and pass the
    // bare pointer for the call.
    ParticleTweens::DoRate(particle, endValue, time, id);
}

void EX_GameManager::DoParticleBurst(eng::Ref<eng::ParticleSystem> particle, float endValue,
                                     float time, const std::string& id) {
    ParticleTweens::DoBurst(particle, endValue, time, id);
}

void EX_GameManager::LerpParticleRate(eng::Ref<eng::ParticleSystem> particle, float endValue,
                                      float time) {
    ParticleTweens::LerpRate(particle.Get(), endValue, time);
}

void EX_GameManager::LerpParticleBurst(eng::Ref<eng::ParticleSystem> particle, float endValue,
                                       float time) {
    ParticleTweens::LerpBurst(particle.Get(), endValue, time);
}

eng::GameObject* EX_GameManager::InstParticle(const eng::TemplateRef& particle,
                                              const glm::vec3& position) {
    return ParticleTweens::Spawn(particle, position);
}

void EX_GameManager::CharacterRagdoll(eng::Transform* characterParent) {
    Ragdoll::Enable(characterParent);
}

void EX_GameManager::CharacterUnRagdoll(eng::Transform* characterParent) {
    Ragdoll::Disable(characterParent);
}
