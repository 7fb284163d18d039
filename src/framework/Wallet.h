#pragma once
// The player's money: the balance and the income factor, both read from and
// written to the store every time (they survive scene loads), and the level's
// earnings, which collect during a level and are banked after a win.
//
// Every amount earned on the track is multiplied by Income when it is earned,
// and the level's earnings by Income once more when they are banked. Once
// banked, the level is settled: what lands later (a money piece still in the
// air at the win) is not earned, so the display and the store never part.
//
// Each change is raised as MoneyChanged (framework/GameEvents.h) with the number
// the money display shows; the display only listens. One wallet per level: the
// game manager owns it (EX_GameManager::Wallet()).
#include "framework/GameEvents.h"

class Wallet {
  public:
    // What the money display shows after an earning.
    enum class Shows {
        BalanceAndEarnings,  // the balance plus the level's earnings so far (work on dirt and
                             // walls)
        Earnings,            // the level's earnings alone (money pickups)
    };

    // Balance (0 if absent) and income factor (1 if absent); an amount no play can
    // reach reads as the default.
    float Money() const;
    float Income() const;
    float LevelEarned() const { return levelEarned_; }
    // The earnings have been banked: nothing more is earned in this level.
    bool Banked() const { return banked_; }

    // Stores the balance and shows it.
    void SetMoney(float value);
    void SetIncome(float value);
    // The level's earnings as the scene or a test sets them (no income applied).
    void SetLevelEarned(float value) { levelEarned_ = value; }

    // Adds amount x Income to the level's earnings and returns it; 0 once banked.
    float Earn(float amount, Shows shows);
    // Banks the level's earnings: they become earnings x Income, which is added to
    // the balance in one store batch. Returns the amount banked; a second call banks
    // nothing.
    float Bank();
    // A price at most the balance can be paid.
    bool CanAfford(float cost) const { return cost <= Money(); }
    // Takes the cost off the balance (callers check CanAfford first).
    void Spend(float cost);

    // Hears every change: the subscription ends when it is destroyed.
    [[nodiscard]] static GameEvents::Subscription Listen(
        std::function<void(const MoneyChanged&)> fn) {
        return GameEvents::Listen<MoneyChanged>(std::move(fn));
    }

  private:
    void Raise(float shown) const;

    float levelEarned_ = 0.0f;
    bool banked_ = false;
};
