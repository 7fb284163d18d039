/*
 * Sends a pile's coins to the player one after another and pays its value in shares as they land.
 * Collect starts the flights, and Land, called as each jump completes, does the paying. The last
 * pile under its parent also ends the level: the player finishes at the touch, the win waits for
 * the final coin.
 */
#include "track/Money.h"

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"

void Money::Describe(eng::Fields<Money>& f) {
    f.Add("_value", &Money::_value).Add("_moneys", &Money::_moneys);
}

void Money::Interact(PlayerController*) {
    Collect();
}

void Money::Collect() {
    const eng::Transform* parent = transform().parent();
    // The last sibling is the end pile; one without a parent does not count as the end.
    const bool end = parent && transform().GetSiblingIndex() == parent->childCount() - 1;
    EX_GameManager* gm = EX_GameManager::Instance();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    if (end && player) player->FinishGame();
    if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(false);

    const int n = int(_moneys.size());
    // Taken once, so the coins fly to where the player stood at the touch.
    const glm::vec3 target = player ? player->transform().position() : transform().position();
    eng::Ref<Money> self = this;
    // Runs backwards, so coin 0 leaves last: with five coins, coin 4 waits 0.2 s and coin 0 waits
    // 1 s. An empty slot still uses up its turn.
    for (int i = n - 1, k = 1; i >= 0; --i, ++k) {
        eng::GameObject* coin = _moneys[size_t(i)].Get();
        if (!coin) continue;
        if (auto* effect = coin->GetComponentInChildren<eng::ParticleSystem>())
            effect->gameObject().SetActive(false);
        const float delay = float(k) / 5.0f;
        eng::Tweens::Scale(coin->transform(), 0.0f, 1.0f).SetDelay(delay);
        eng::Ref<eng::GameObject> ref = coin;
        eng::Tweens::Jump(coin->transform(), target, 2.0f, 1, 0.5f, false)
            .SetDelay(delay)
            .OnComplete([self, ref, i, n, end] {
                if (self) self->Land(ref.Get(), i, n, end);
            });
    }
}

void Money::Land(eng::GameObject* coin, int index, int count, bool end) {
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm) return;
    if (PlayerController* player = gm->PlayerController.Get()) {
        // Undoes the previous coin's punch first, so that overlapping punches do not build up on
        // the player's scale.
        eng::Tweens::Rewind(player->transform());
        eng::Tweens::PunchScale(player->transform(), glm::vec3(0.03f), 0.5f, 10, 1.0f);
    }
    eng::Haptics::Play(eng::HapticPreset::RigidImpact);
    EX_UIManager* ui = EX_UIManager::Instance();
    if (ui) ui->RestartMoneyAnimations();
    // The money display shows the level's earnings alone here, not the balance.
    gm->wallet().Earn(_value / float(count), Wallet::Shows::Earnings);
    // Coin 0 has the longest delay, so the win comes after the other coins' shares. A pile worth
    // 10 with five coins has paid 2 per landing.
    if (end && index == 0) gm->Win();
    if (coin) eng::Destroy(coin);
}
