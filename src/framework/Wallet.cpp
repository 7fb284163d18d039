/*
 * Keeps the balance and income in the store and only the level's earnings in memory. Earn
 * collects, Bank moves the sum to the balance once and closes the level, and both announce the
 * change, as Spend does.
 */
#include "framework/Wallet.h"

#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/services/StorePrefs.h"

namespace {

// Bounds of what play can store: beyond them a win could overflow the balance.
constexpr float kMostMoney = 1e15f;
constexpr float kMostIncome = 1000.0f;

}  // namespace

float Wallet::Money() const {
    // The lower bound is negative, so a balance below zero reads as stored.
    return StoredNumbers::Read(StoreKeys::kMoney, 0.0f, -kMostMoney, kMostMoney);
}

float Wallet::Income() const {
    return StoredNumbers::Read(StoreKeys::kIncome, 1.0f, 0.0f, kMostIncome);
}

void Wallet::Raise(float shown) const {
    GameEvents::Raise(MoneyChanged{Money(), levelEarned_, shown});
}

void Wallet::SetMoney(float value) {
    eng::Prefs::SetFloat(StoreKeys::kMoney, value);
    Raise(value);
}

void Wallet::SetIncome(float value) {
    eng::Prefs::SetFloat(StoreKeys::kIncome, value);
}

float Wallet::Earn(float amount, Shows shows) {
    if (banked_) return 0.0f;
    const float earned = amount * Income();
    levelEarned_ += earned;
    Raise(shows == Shows::Earnings ? levelEarned_ : Money() + levelEarned_);
    return earned;
}

float Wallet::Bank() {
    if (banked_) return 0.0f;
    // Set before the event goes out, so a listener that calls Earn or Bank gets 0.
    banked_ = true;
    // With income 2, Earn(10) collects 20 and banking adds 40.
    levelEarned_ = levelEarned_ * Income();
    eng::Prefs::Batch banking;
    SetMoney(Money() + levelEarned_);
    return levelEarned_;
}

void Wallet::Spend(float cost) {
    SetMoney(Money() - cost);
}
