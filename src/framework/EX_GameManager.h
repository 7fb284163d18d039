#pragma once
// This game's manager: level events, the level's second-phase walls, stages,
// the start of a run and the payout after a win; it owns the level's wallet
// (Money, Income and LevelEarnedMoney forward to it) and offers the
// particle/ragdoll helpers. Reached as EX_GameManager::Instance().
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "framework/Wallet.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerController;
class Finish;
class SecondPhaseController;
namespace eng {
class ParticleSystem;
class Template;
using TemplateRef = std::shared_ptr<const Template>;
}  // namespace eng

class EX_GameManager : public GameManager<EX_GameManager> {
  public:
    static void Describe(eng::Fields<EX_GameManager>& f);

    // Number of stages of the level (set in the scene).
    int stageCount = 0;

  private:
    int currentStageIndex = 0;

  public:
    // The player of this level (set in the scene).
    eng::Ref<::PlayerController> PlayerController;
    // Earned in this level, already times Income; banked after a win (the wallet's).
    float LevelEarnedMoney() const { return wallet_.LevelEarned(); }
    void LevelEarnedMoney(float value) { wallet_.SetLevelEarned(value); }
    // The level's finish; it stores itself here when it starts.
    eng::Ref<::Finish> Finish;
    // Second-phase walls not yet passed; each adds itself when created and
    // removes itself when passed. Sorted nearest to the player first at start.
    std::vector<eng::Ref<SecondPhaseController>> SecondPhases;

    // --- Wallet: earnings, banking and purchases go through it. ----------------
    ::Wallet& wallet() { return wallet_; }
    const ::Wallet& wallet() const { return wallet_; }
    // Balance under "Money" (0 if absent).
    float Money() const { return wallet_.Money(); }
    // Stores the value under "Money"; the money display shows it.
    void Money(float value) { wallet_.SetMoney(value); }
    // Income factor under "Income" (1 if absent).
    float Income() const { return wallet_.Income(); }
    void Income(float value) { wallet_.SetIncome(value); }

    // --- Level flow ----------------------------------------------------------
    void Start() override;
    void Update() override;
    void Perfect() override;
    // Ignored once the level is won or lost; else level-completed event, the
    // shared win and the payout 0.5 s of game time later.
    void Win() override;
    // Ignored once the level is won or lost; else level-failed event and the shared loss.
    void Lose() override;
    // Advances the stage indicator, or completes it and wins after the last stage.
    void NextStage();
    // State Play, shop closed, the player's run started (no test of the state).
    void GameStart();

    int CurrentStageIndex() const { return currentStageIndex; }

    // --- Particle helpers: animated changes run under a tween id; a later call
    // with the same id replaces the running one where it stands. -------------
    // Tweens the emission rate over time to endValue in `time` seconds.
    void DoParticleRate(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
                        const std::string& id);
    // Tweens burst 0's count to endValue in `time` seconds.
    void DoParticleBurst(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
                         const std::string& id);
    // Moves the emission rate clamp(time, 0, 1) of the way to endValue at once.
    void LerpParticleRate(eng::Ref<eng::ParticleSystem> particle, float endValue, float time);
    // Moves burst 0's count clamp(time, 0, 1) of the way to endValue at once.
    void LerpParticleBurst(eng::Ref<eng::ParticleSystem> particle, float endValue, float time);
    // A one-shot copy of an effect template at a world position, destroyed 2 s later
    // (null when the template made none).
    eng::GameObject* InstParticle(const eng::TemplateRef& particle, const glm::vec3& position);
    // Switches a character hierarchy to physics (rigid bodies non-kinematic, animator off).
    void CharacterRagdoll(eng::Transform* characterParent);
    // Back to animation (rigid bodies kinematic, animator on).
    void CharacterUnRagdoll(eng::Transform* characterParent);

    void OnCreate() override;

  private:
    ::Wallet wallet_;
};

// Adds the game flow's parts of the state dump; RegisterGameComponents calls it.
void AddGameStateDump();
