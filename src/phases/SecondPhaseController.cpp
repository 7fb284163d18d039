/*
 * Runs a wall from waiting to taken. While it waits, FillBucket raises the bucket's liquid and
 * passes the same soap on to the finish, and SqueegeeLevelUp gathers experience until SetSqueegee
 * copies the next list entry into _currentSqueegee. Interact then reads that entry for the
 * player's tier, so SetSqueegee has to run first, which OnStart sees to. The game manager's
 * SecondPhases list holds the wall from OnCreate until Interact removes it.
 */
#include "phases/SecondPhaseController.h"

#include <algorithm>
#include <memory>

#include "framework/EX_GameManager.h"
#include "framework/EX_TimeManager.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseHint.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/media/Animation.h"
#include "platform/media/Material.h"
#include "platform/media/Shader.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UITweens.h"
#include "player/PlayerController.h"
#include "track/LiquidTweens.h"
#include "ui/TextKeys.h"

// The strings are the keys asset data uses, so renaming one breaks existing data. _currentSqueegee
// and _currentExp are left out because they are run-time state.
void SecondPhaseController::Describe(eng::Fields<SecondPhaseController>& f) {
    f.Add("_squeegeeLevel", &SecondPhaseController::_squeegeeLevel)
        .Add("_playerPos", &SecondPhaseController::_playerPos)
        .Add("ExitGround", &SecondPhaseController::ExitGround)
        .Add("_particle", &SecondPhaseController::_particle)
        .Add("_bucketFoamParticle", &SecondPhaseController::_bucketFoamParticle)
        .Add("_bucketBubblesParticle", &SecondPhaseController::_bucketBubblesParticle)
        .Add("_expFill", &SecondPhaseController::_expFill)
        .Add("_levelText", &SecondPhaseController::_levelText)
        .Add("_bucket", &SecondPhaseController::_bucket)
        .Add("_phaseEnd", &SecondPhaseController::_phaseEnd)
        .Add("_squeegeesList", &SecondPhaseController::_squeegeesList);
}

void SecondPhaseController::OnCreate() {
    EX_GameManager::Instance()->SecondPhases.emplace_back(this);
}

// Null when there is no bucket or no liquid under it, so callers must check.
eng::LiquidVolume* SecondPhaseController::Liquid() const {
    return _bucket ? _bucket->GetComponentInChildren<eng::LiquidVolume>(true) : nullptr;
}

// Picks the entry for _squeegeeLevel. With three entries, level 2 takes index 1 and level 5 is
// held at index 2, though the label still reads 5. An empty list leaves the default entry, tier 1,
// in place.
void SecondPhaseController::SetSqueegee() {
    if (_squeegeesList.empty()) return;
    // Past the last entry the data gives no level: the last one stays.
    const int index = std::clamp(_squeegeeLevel - 1, 0, int(_squeegeesList.size()) - 1);
    _currentSqueegee = _squeegeesList[index];
    // Every model is hidden first, so the one from the previous level cannot stay visible beside
    // the new one.
    for (auto& entry : _squeegeesList)
        if (entry.Squeegee) entry.Squeegee->SetActive(false);
    if (eng::GameObject* current = _currentSqueegee.Squeegee.Get()) {
        current->SetActive(true);
        eng::Tweens::PunchScale(current->transform(), glm::vec3(0.2f), 0.5f, 10, 1.0f);
    }
    if (_levelText) _levelText->SetKeyed(TextKeys::kWallLevel, std::to_string(_squeegeeLevel));
}

void SecondPhaseController::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("SoapPiece")) return;
    if (!_bucket) return;
    // Switched off before the flight so the piece cannot set off another trigger on its way to the
    // bucket.
    other.SetEnabled(false);
    eng::Transform& piece = other.transform();
    eng::Tweens::Kill(piece);
    // The piece's soap already reached this bucket when its roadside bucket was collected.
    eng::Ref<eng::GameObject> pieceRef = &other.gameObject();
    // The callback holds a Ref and tests it, since the piece may be gone before the half-second
    // jump ends.
    eng::Tweens::Jump(piece, _bucket->transform().position(), 5.0f, 1, 0.5f).OnComplete([pieceRef] {
        if (pieceRef) eng::Destroy(pieceRef.Get());
    });
}

void SecondPhaseController::FillBucket(const glm::vec4& col, float soapAmount) {
    if (_bucket)
        if (auto* animation = _bucket->GetComponent<eng::Animation>()) animation->Play();
    const std::string id = FillId();
    // Stops a rise still running under this wall's id, so two animations never drive the level at
    // once.
    eng::Tweens::Kill(id);
    EX_GameManager* gm = EX_GameManager::Instance();
    if (eng::LiquidVolume* liquid = Liquid()) {
        const float a = liquid->level();
        LiquidTweens::Rise(*liquid, _bucketFoamParticle, a + soapAmount, -0.035f, 1.0f, id);
        const std::string& n = gameObject().name;
        // Both particle amounts scale with the level being filled to: from 0.2 with 0.1 added, the
        // burst is 3 and the bubble rate 7.5.
        gm->DoParticleBurst(_bucketFoamParticle, (a + soapAmount) * 10.0f, 0.5f,
                            n + "BucketFoamBurst");
        gm->DoParticleRate(_bucketBubblesParticle, (a + soapAmount) * 25.0f, 0.5f,
                           n + "BucketBubblesRate");
        LiquidTweens::TurnColor(*liquid, col, 0.5f);
    }
    // Outside the liquid check, so the finish gets its soap even when this wall has no liquid to
    // show.
    if (::Finish* finish = gm->Finish.Get()) finish->FillFinishBucket(col, soapAmount);
}

// Adds experience and moves the bar. With 10 needed and 8 held, gaining 5 makes 13: the bar fills,
// the level rises by one and 3 carries over. Without a bar the experience still adds up, but no
// level is gained.
void SecondPhaseController::SqueegeeLevelUp(float exp) {
    _currentExp += exp;
    if (!_expFill) return;
    eng::Tweens::Kill(_expFill.Get());
    const float needed = _currentSqueegee.NeededExp;
    if (_currentExp >= needed) {
        const float remain = _currentExp - needed;
        // _currentExp keeps the full sum until the callback runs, so experience arriving before
        // then is added to all of it.
        eng::Ref<SecondPhaseController> self = this;
        eng::UITweens::FillAmount(*_expFill, _currentExp / needed, 0.2f)
            .OnComplete([self, remain, needed] {
                if (!self || !self->_expFill) return;
                // Emptied first so that the carried-over part grows from zero.
                self->_expFill->SetFillAmount(0.0f);
                self->_currentExp = remain;
                if (remain > 0.0f)
                    eng::UITweens::FillAmount(*self->_expFill, remain / needed, 0.2f);
                self->_squeegeeLevel += 1;
                if (self->_levelText)
                    if (auto* animation =
                            self->_levelText->gameObject().GetComponentInParent<eng::Animation>())
                        animation->Play();
                // Must follow the increment, because SetSqueegee reads _squeegeeLevel to choose
                // the entry.
                self->SetSqueegee();
            });
    } else {
        eng::UITweens::FillAmount(*_expFill, _currentExp / needed, 0.5f);
    }
}

void SecondPhaseController::Interact(PlayerController* player) {
    EX_GameManager* gm = EX_GameManager::Instance();
    auto& walls = gm->SecondPhases;
    // Leaving the list and disabling the collider come before the null check, so the wall counts
    // as taken even without a player.
    walls.erase(std::remove_if(
                    walls.begin(), walls.end(),
                    [this](const eng::Ref<SecondPhaseController>& w) { return w.Get() == this; }),
                walls.end());
    if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(false);
    if (!player) return;
    player->PassSecondPhase(_currentSqueegee.Tier);
    if (_playerPos) player->TakeWallStand(_playerPos->transform().position().z);
    if (eng::GameObject* squeegee = _currentSqueegee.Squeegee.Get()) {
        // The burst takes its position from the squeegee model, which is then hidden because the
        // player now has its tier.
        gm->InstParticle(_particle, squeegee->transform().position());
        squeegee->SetActive(false);
    }
    if (_expFill)
        if (eng::Transform* up = _expFill->transform().parent())
            if (eng::Transform* display = up->parent()) display->gameObject().SetActive(false);
    if (_playerPos) {
        eng::Transform& stand = _playerPos->transform();
        eng::Tweens::Move(player->transform(), stand.position(), 0.75f);
        eng::Tweens::RotateQuaternion(player->transform(), stand.rotation(), 0.75f);
    }
    auto cameras = eng::Engine::Get().FindWithTag("MainCamera");
    if (!cameras.empty()) {
        eng::Transform& camera = cameras.front()->transform();
        eng::Tweens::LocalMove(camera, {12.0f, 0.3f, 0.0f}, 0.75f);
        eng::Tweens::LocalRotate(camera, {0.0f, -90.0f, 0.0f}, 0.75f);
    }
    // The delayed call captures Refs instead of this, so each target is tested again when it
    // fires.
    eng::Ref<eng::GameObject> phaseEnd = _phaseEnd;
    eng::Ref<SecondPhaseHint> hint = GetComponent<SecondPhaseHint>();
    // One second outlasts the 0.75 s moves of player and camera, so the end trigger stays off
    // until both are in place.
    EX_TimeManager::Instance()->Delay(1.0f, [phaseEnd, hint] {
        if (phaseEnd)
            if (auto* collider = phaseEnd->GetComponent<eng::Collider>())
                collider->SetEnabled(true);
        if (hint) hint->Armed();
    });
}
