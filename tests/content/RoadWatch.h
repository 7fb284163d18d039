/*
 * Turns a played level into a table of first-seen frames plus a few sampled amounts, which
 * RoadTest checks for order and size. Begin takes the baselines (frame count, scene loads,
 * vibration count) and the colliders of the loaded level, so it must run once the scene is loaded
 * and before the first watched tick. Observe then compares the state after each tick with what it
 * kept from the tick before. A watch serves one level: Begin appends to the collider lists and
 * does not clear the steps already noted.
 */
#pragma once
// Watches one level being played, frame by frame, and notes the first frame at
// which each step of a level's road is seen in the game's state: the start, the
// run, soap, gates and knock-backs, dirt money, buckets, walls, the finish, the
// run-out, the win, the payout, the next-level button and the next scene.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/StorePrefs.h"
#include "player/PlayerController.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "ui/EX_UIManager.h"

namespace content {

// The step names are the keys RoadTest looks up, so one renamed in Observe would count as never
// seen there.
class RoadWatch {
  public:
    // Frame (since the watch began) at which each step was first seen.
    std::map<std::string, long> at;
    // What was seen along the way, for the checks that follow the steps.
    int levelNumber = -1;
    float moneyAtWin = 0.0f, earnedBeforePayout = 0.0f, moneyAfterPayout = 0.0f;
    int storedLevelAtWin = -1;
    int successHapticsAtWin = 0;
    int constantVibrations = 0;
    int wallsTaken = 0, wrongTiers = 0;
    float bankedEarnings = 0.0f;
    // Keeps this high start value when no wall is taken, so it means something only once "wall" is
    // seen.
    float minSoapOnWall = 1e9f;
    bool successHapticOnWin = false;
    float soapAfterDebris = 0.0f;
    // -1 marks an amount that was never sampled.
    float finishSoapAmount = -1.0f, runOutSoap = -1.0f;
    bool shopOpenAtStart = false;

    void Begin() {
        eng::Engine& e = eng::Engine::Get();
        // Steps are timed from here: with frameCount 900 now, something seen at 912 is noted as
        // frame 12.
        startFrame_ = e.time.frameCount;
        loads_ = e.SceneLoadCount();
        if (EX_LevelManager* levels = EX_LevelManager::Instance())
            levelNumber = levels->currentLevelNumber;
        eng::GameObject* shop = e.FindObject("Shop");
        shopOpenAtStart = shop && shop->activeInHierarchy();
        buckets_ = e.FindAllActive<Bucket>();
        // Filled in the order of buckets_, because Observe walks both lists with one index.
        for (Bucket* b : buckets_) bucketColliders_.push_back(b->GetComponent<eng::Collider>());
        for (Gate* g : e.FindAllActive<Gate>())
            gateColliders_.push_back(g->gameObject().GetComponentInChildren<eng::Collider>());
        for (SecondPhaseController* w : e.FindAllActive<SecondPhaseController>())
            walls_.push_back(w);
        vibrations_ = int(eng::Haptics::ConstantVibrations().size());
    }

    bool Seen(const std::string& step) const { return at.count(step) != 0; }

    // Call after every tick.
    void Observe() {
        eng::Engine& e = eng::Engine::Get();
        const long f = e.time.frameCount - startFrame_;
        // A new scene ends the watch: from here the manager and player belong to the next level,
        // and their state must not be noted as this one's.
        if (e.SceneLoadCount() != loads_) {
            Note("next scene", f);
            return;
        }
        EX_GameManager* gm = EX_GameManager::Instance();
        PlayerController* p = gm ? gm->PlayerController.Get() : nullptr;
        if (!gm || !p) return;

        if (gm->state == STATE::Play) Note("start", f);
        if (Seen("start") && !Seen("shop closed")) {
            eng::GameObject* shop = e.FindObject("Shop");
            if (!shop || !shop->activeInHierarchy()) Note("shop closed", f);
        }
        // May fall on the same frame as "start"; InOrder accepts equal frames.
        if (gm->state == STATE::Play && p->Body() && p->Body()->velocity.z > 0.1f) Note("run", f);

        for (int c = 0; c < 2; ++c) {
            const float a = p->_soaps[size_t(c)].SoapAmount;
            if (p->Ground().OnSoap() && a > lastSoap_[c] + 1e-6f) Note("soap", f);
            // Updated off the soap too, so an amount gained elsewhere, say 0.2 to 0.5, is not
            // taken for ground soap when the player next touches some.
            lastSoap_[c] = a;
        }
        // A gate counts as passed once its collider is switched off; buckets, walls and the finish
        // are read the same way.
        for (auto& g : gateColliders_)
            if (g && !g->enabled()) Note("gate", f);
        // Needs both signs, a vibration newer than Begin and a player being knocked back. The
        // baseline stays put, so the count is a total: 4 at Begin and 6 now gives 2.
        if (int(eng::Haptics::ConstantVibrations().size()) > vibrations_ &&
            p->Run().KnockedBack()) {
            Note("knock-back", f);
            constantVibrations = int(eng::Haptics::ConstantVibrations().size()) - vibrations_;
        }
        const float earned = gm->LevelEarnedMoney();
        if (p->Ground().OnDirt() && earned > lastEarned_) Note("dirt money", f);
        for (size_t i = 0; i < buckets_.size(); ++i) {
            if (bucketColliders_[i] && !bucketColliders_[i]->enabled()) Note("bucket", f);
        }
        // Looked for only after a bucket, so pieces lying about earlier do not count.
        if (Seen("bucket") && !e.FindWithTag("SoapPiece").empty()) Note("soap piece", f);
        // Only the change from off to on counts, otherwise every frame spent on a wall would add
        // to wallsTaken.
        if (p->Phase().OnWall() && !onWall_) {
            // Onto a wall: the one just taken hands over its tier.
            Note("wall", f);
            ++wallsTaken;
            for (auto& w : walls_) {
                auto* c = w ? w->GetComponent<eng::Collider>() : nullptr;
                // A wall already handled keeps its collider off; without taken_ it would be
                // compared again with the tier of a later wall.
                if (!c || c->enabled() || taken_.count(w.Get())) continue;
                taken_.insert(w.Get());
                // Tier counts from 1 and the squeegee index from 0, so a wall of Tier 3 should
                // leave the player at index 2.
                if (p->CurrentSqueegeeIndex() != w->_currentSqueegee.Tier - 1) ++wrongTiers;
            }
        }
        onWall_ = p->Phase().OnWall();
        if (p->Phase().OnWall()) {
            minSoapOnWall = std::min(minSoapOnWall, p->CalculateSoapAmount());
            if (earned > lastEarned_) Note("wall money", f);
        }
        if (Seen("wall") && !p->Phase().OnWall()) Note("off the wall", f);
        // The finish registers itself at its start, in the level's first frame.
        if (!finish_ && gm->Finish) {
            finish_ = gm->Finish;
            finishCollider_ = finish_->GetComponent<eng::Collider>();
        }
        if (finish_ && finishCollider_ && !finishCollider_->enabled()) {
            // Sampled before Note, since Seen turns true there and the amount is wanted from the
            // first frame only.
            if (!Seen("finish bucket")) finishSoapAmount = p->FinishSoapAmount();
            Note("finish bucket", f);
        }
        // Read once, on the first run-out frame, to give the starting amount that RoadTest
        // compares with finishSoapAmount.
        if (p->Phase().InRunOut() && !Seen("debris")) {
            Note("debris", f);
            soapAfterDebris = p->CalculateSoapAmount();
            runOutSoap = p->RunOut().Left();
        }
        // The win is left out because the payout multiplies the level's earnings by Income: 40
        // turning into 60 at Income 1.5 is no run-out money.
        if (p->Phase().InRunOut() && earned > lastEarned_ && gm->state != STATE::Win)
            Note("run-out money", f);
        // The player stops (Pause) and, in the same frame or later, the level is won.
        if (p->Phase().InRunOut() && gm->state != STATE::Play) Note("stopped", f);
        if (gm->state == STATE::Win && !Seen("win")) {
            Note("win", f);
            moneyAtWin = gm->Money();
            storedLevelAtWin = eng::Prefs::GetInt("level", 0);
            successHapticsAtWin = eng::Haptics::Count(eng::HapticPreset::Success);
            // lastSuccess_ is the count after the previous tick, so this is true only if the
            // haptic came on the winning frame itself.
            successHapticOnWin = successHapticsAtWin > lastSuccess_;
            // Checked on the winning frame alone, so a panel that opens later is never noted.
            if (EX_UIManager* ui = EX_UIManager::Instance())
                if (ui->levelCompletePanel && ui->levelCompletePanel->activeInHierarchy())
                    Note("panel", f);
        }
        if (Seen("win") && !Seen("payout")) {
            // The payout is recognised by the balance moving. Until then earnedBeforePayout
            // follows the earnings each frame, so pieces landing between the win and the payout
            // are included; with nothing to bank, no payout is noted.
            if (gm->Money() != moneyAtWin) {
                Note("payout", f);
                moneyAfterPayout = gm->Money();
                // The payout turned the earnings into earnings x Income and banked that.
                bankedEarnings = gm->LevelEarnedMoney();
            } else {
                earnedBeforePayout = earned;
            }
        }
        if (Seen("win")) {
            EX_UIManager* ui = EX_UIManager::Instance();
            if (ui && ui->nextLevelButton && ui->nextLevelButton->activeInHierarchy())
                Note("next button", f);
        }
        // Must stay last: the money and haptic checks above need the values of the previous tick.
        lastEarned_ = earned;
        lastSuccess_ = eng::Haptics::Count(eng::HapticPreset::Success);
    }

  private:
    // emplace leaves an existing key alone, so Observe can note a step on every frame it holds and
    // the first frame stays.
    void Note(const std::string& step, long frame) { at.emplace(step, frame); }

    long startFrame_ = 0;
    int loads_ = 0;
    int vibrations_ = 0;
    float lastSoap_[2] = {0.0f, 0.0f};
    float lastEarned_ = 0.0f;
    int lastSuccess_ = 0;
    bool onWall_ = false;
    // Addresses used only to recognise a wall, never followed.
    std::set<const SecondPhaseController*> taken_;
    eng::Ref<Finish> finish_;
    eng::Ref<eng::Collider> finishCollider_;
    std::vector<Bucket*> buckets_;
    std::vector<eng::Ref<eng::Collider>> bucketColliders_;
    std::vector<eng::Ref<eng::Collider>> gateColliders_;
    std::vector<eng::Ref<SecondPhaseController>> walls_;
};

}  // namespace content
