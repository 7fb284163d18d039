#pragma once
// The player character's controller: the one component on the player's root.
// It holds the whole player record (movement values, references to the
// character's parts and tiers, all set by the designer) that the player's
// operations, spread over the player/ files by concern, share. Its run-time
// state lives in small classes below, each changed only by those operations.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/PaintableTexture.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "player/DirtSnapshot.h"
#include "player/DragState.h"
#include "player/GroundContact.h"
#include "player/PlayerPhase.h"
#include "player/RoutineSlot.h"
#include "player/RunOutSoap.h"
#include "player/RunState.h"
#include "player/Soaps.h"
#include "player/SqueegeeTier.h"
#include "player/Squeegees.h"
#include "player/StackState.h"

class SoapGround;
namespace eng {
class Collider;
struct Collision;
}  // namespace eng

class PlayerController : public eng::Component {
  public:
    // MOVEMENT VARIABLES
    float _speedForward = 0.0f;
    float _onSoapSpeedForward = 0.0f;
    float _speedSideways = 0.0f;
    float _onSoapSpeedSideways = 0.0f;
    float _secondPhaseSpeedSideways = 0.0f;  // along world z on a wall
    float _secondPhaseSpeedDown = 0.0f;
    float _carvingStrength = 0.0f;  // squeegee strength; restored at creation
    float _rotationSens = 0.0f;
    float _yRotClamp = 0.0f;  // degrees either side of straight ahead
    float _xPosClamp = 0.0f;
    // SOAP VARIABLES
    eng::LayerMask SoapGroundLayer;         // what the ground and wall rays hit
    eng::Ref<eng::GameObject> _soapParent;  // children 0 and 1: the column anchors
    eng::Ref<eng::GameObject> _particlesParent;
    eng::Ref<eng::GameObject> _needSoapUi;
    std::vector<Squeegees> _squeegees;  // tiers, lowest first
    std::vector<Soaps> _soaps;          // exactly two columns
    eng::Ref<eng::GameObject> _hand;    // its world height is the ground ray's
    eng::TemplateRef _sizeUpUi;
    eng::TemplateRef _earnMoneyUi;
    eng::TemplateRef _strengthUpUi;
    eng::Ref<eng::ParticleSystem> _foamParticle;
    eng::TemplateRef _sparkleAreaParticle;
    eng::TemplateRef _soapExplosionParticle;
    eng::Ref<eng::ParticleSystem> _soapSparkleParticle;
    eng::Ref<eng::ParticleSystem> _dirtParticle;

    // --- Locomotion --------------------------------------------------------------
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnFixedStep() override;
    // The tap that starts the level: the drag starts from here and the run begins.
    void StartRun();

    // --- Steering (the bot steers by the same rules) -------------------------------
    // Forward and sideways speed on the ground under the player: soap has its own.
    float ForwardSpeed() const { return ground_.OnSoap() ? _onSoapSpeedForward : _speedForward; }
    float SidewaysSpeed() const { return ground_.OnSoap() ? _onSoapSpeedSideways : _speedSideways; }
    // What one frame's drag gives, in metres (or degrees): `drag` is the pointer's
    // last position minus this one in screen widths (within 0.05 either way),
    // `rate` a sideways speed or the rotation sensitivity, `dt` the frame time.
    static float SteerStep(float drag, float rate, float dt) { return drag * rate * dt * -1000.0f; }
    // A wall's stand point: on the wall the player slides within 8 m of its z.
    void TakeWallStand(float z) { phase_.StandAt(z); }
    float SecondPhasePosZ() const { return phase_.WallStandZ(); }

    // --- Soap stack ----------------------------------------------------------------
    // The column that takes soap of this kind (and now holds that kind).
    Soaps& FindSoap(SoapGroundType soapType);
    // One frame of collection into a column.
    void CollectSoap(Soaps& collectingSoap);
    // One frame of mixing a column's blocks towards a colour.
    void SetSoapColor(Soaps& collectingSoap, const glm::vec4& col);
    // The player's soap amount, 0..1.
    float CalculateSoapAmount() const;
    // Grows the whole stack at once (the finish debris).
    void GrowSoaps(const glm::vec4& col);
    // Shows or hides the need-soap hint after Stack().NeedsSoap().
    void NeedSoap();

    // --- Soap visuals ----------------------------------------------------------------
    void SetSoapTransforms();
    void SetParticlesTransforms();
    void SetParticleSimulationSpeed(eng::ParticleSystem* particle, float value);

    // --- Squeegee tiers, size, strength -----------------------------------------------
    void SetSqueegee(const Squeegees& squeegee);
    void SetSize(float value, bool save);
    void SetStrength(float value, bool save);
    // The shop's punch of the player's scale: the previous punch is undone,
    // and the new one rides on top of any size animation under way, so that
    // the player ends at the size it bought.
    void PunchScale(const glm::vec3& punch, float duration, int vibrato, float elasticity);
    void SizeUpUi();
    void StrengthUpUi();
    void SetPaintSpheres();

    // === Contacts, phases, soap spending, run-out and dirt =========================
    // (PlayerContacts.cpp, PlayerSoapSpending.cpp, PlayerRunOut.cpp, PlayerDirtCleaning.cpp)

    // --- Contacts and phase transitions -----------------------------------------------
    // Whatever the player meets answers through I_Interactable: one lookup.
    void OnTriggerEnter(eng::Collider& other) override;
    // The soap debris at the finish: the run-out begins.
    void TakeSoapDebris(eng::GameObject& debris);
    // The stack's sizes and amount, taken the first time a dirt ground is met.
    void TakeDirtSnapshot(SoapGround& ground);
    // A "Wall" pushes the player aside.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // An obstacle's touch: knock-back, soap knocked off; every third hit sinks it.
    void KickBack(eng::GameObject* obstacle);
    // Sinks the obstacle out of the way and resets the hit count.
    void ObstaclePass(eng::GameObject* obstacle);
    // Pushes the player 2 units away from the wall's side.
    void HitWall(eng::Transform* wall);
    // The player reached a wall: stack poured away, the wall's 1-based tier taken.
    void PassSecondPhase(int tier);
    // The descent down the wall begins (bound to a control in the level asset).
    void StartSecondPhase();
    // The wall's bottom was reached: back to the track centre 0.5 s later.
    void ExitPhase(eng::Transform* phase);
    // Stops the game at the finish (state Pause, player halted).
    void FinishGame();

    // --- Soap spending and loss ------------------------------------------------------
    // Pours both columns into a roadside bucket; Size/Strength soap grows the player.
    void FillBucket(eng::Transform* bucket);
    // Both columns vanish in place (second-phase start).
    void ShrinkCollectedSoaps();
    // An obstacle knocks 0.1 off each column and bursts the outer blocks off.
    void LoseSoapObstacle();

    // --- Finish run-out and payout ---------------------------------------------------
    // One frame of the run-out: the stack melts; Win once it is gone.
    void ClearFinish();
    // Pays one money tick, waits `time` real seconds and chains a fresh copy.
    eng::Routine EarnMoneyCoroutine(glm::vec3 pos, glm::vec3 rot, float time, bool parent);
    // Waits `time` real seconds, spawns a sparkle patch and chains a fresh copy.
    eng::Routine InstSparkleCoroutine(glm::vec3 pos, glm::vec3 rot, float time);

    // --- Dirt cleaning ---------------------------------------------------------------
    // One frame on dirt: spends soap and earns money, or shows the need-soap hint.
    void ClearDirt(eng::PaintableTexture* ground);
    // The soap amount against the dirt snapshot; 0 when the snapshot held no soap.
    float DirtRatio() const;
    // The stack pouring, or out of soap on dirt, and its soap's colour.
    const StackState& Stack() const { return stack_; }
    StackState& Stack() { return stack_; }
    // The run, the held drag and the knock-backs.
    const RunState& Run() const { return run_; }
    // The stack as it stood at the last dirt ground met.
    const DirtSnapshot& Dirt() const { return dirt_; }
    DirtSnapshot& Dirt() { return dirt_; }
    // The colour of the soap the stack last took.
    const glm::vec4& CurrentSoapColor() const { return stack_.Color(); }
    // Track, wall or run-out.
    const PlayerPhase& Phase() const { return phase_; }
    PlayerPhase& Phase() { return phase_; }
    // Soap, dirt or neither under the squeegee.
    const GroundContact& Ground() const { return ground_; }
    GroundContact& Ground() { return ground_; }
    // This frame's drag.
    const DragState& Drag() const { return drag_; }
    // The finish's soap and what the run-out has left of it.
    const RunOutSoap& RunOut() const { return runOut_; }
    RunOutSoap& RunOut() { return runOut_; }
    float FinishSoapAmount() const { return runOut_.Recorded(); }
    // The finish records what its bucket held (its liquid level times 100).
    void TakeFinishSoap(float amount) { runOut_.Record(amount); }
    // The chained money ticks and sparkles.
    const RoutineSlot& MoneyRoutine() const { return money_; }
    RoutineSlot& MoneyRoutine() { return money_; }
    const RoutineSlot& SparkleRoutine() const { return sparkle_; }
    RoutineSlot& SparkleRoutine() { return sparkle_; }
    // The player's rigid body (found at start), or null.
    eng::Rigidbody* Body() const { return rb_.Get(); }
    // =================================================================================

    // Index of the active tier in `_squeegees` (found by equality), -1 if none.
    int CurrentSqueegeeIndex() const { return tier_.IndexIn(_squeegees); }
    // The active squeegee tier and the experience towards the next.
    const SqueegeeTier& Tier() const { return tier_; }
    SqueegeeTier& Tier() { return tier_; }
    const Squeegees& CurrentSqueegee() const { return tier_.Current(); }
    // Index of a column in `_soaps`.
    int SoapIndex(const Soaps& soap) const { return int(&soap - _soaps.data()); }

    static void Describe(eng::Fields<PlayerController>& f);

  private:
    void RestoreSqueegee();
    // Standing still: no velocity and no drag (a knock-back, a wall, the finish).
    void Halt();
    void GroundRay();
    void WallStep();
    void ShowUpLabel(const eng::TemplateRef& label, const glm::vec3& offset);
    void RestartAuthoredAnimation();
    // The shop's upgrade effect at (player x, 1.5, player z).
    void SpawnUpgradeParticle();
    // The size SetSize grows from: for a bought size where the running size
    // animation heads, else the scale as it stands (without the shop's punch).
    float SizeToGrowFrom(bool bought) const;

    SqueegeeTier tier_;
    RunState run_;
    StackState stack_;
    DirtSnapshot dirt_;
    PlayerPhase phase_;
    GroundContact ground_;
    DragState drag_;
    RunOutSoap runOut_;
    RoutineSlot money_;
    RoutineSlot sparkle_;
    eng::Ref<eng::Rigidbody> rb_;

    // The size the last size animation heads for, and the shop punch's share
    // of the local scale (zero while no punch runs).
    float _sizeTarget = 1.0f;
    glm::vec3 _sizePunch{0.0f};

    // --- Contacts, soap spending, run-out and dirt (helpers) -------------------------
    // Anchors back in place, collection possible again (the end of a pour or shrink).
    void ResetSoapStack();
    // Empties column c, flying it to `bucket` when one is given.
    void EmptyColumn(int c, eng::Transform* bucket);
    // Shrinks the stack after this frame's drain, one block group per frame.
    void ShrinkStackOnDirt(float ratio);
    // Starts the chained routines where none runs, keeping their handles.
    void StartMoneyRoutine(const glm::vec3& pos, const glm::vec3& rot, float time, bool parent);
    void StartSparkleRoutine(const glm::vec3& pos, const glm::vec3& rot, float time);
};
