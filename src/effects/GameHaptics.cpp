/*
 * Turns game events into device vibration: each listener ignores the event's contents and plays
 * one fixed pattern, so an event's type alone decides what is felt.
 */
#include "effects/GameHaptics.h"

#include "framework/GameEvents.h"
#include "platform/services/Haptics.h"

namespace GameHaptics {

// The array is a function-local static, so its listeners are registered on the first call and a
// repeated call adds none.
void Install() {
    using eng::HapticPreset;
    using eng::Haptics;
    // For the whole run: installed once, never dropped.
    static const GameEvents::Subscription subscriptions[] = {
        GameEvents::Listen<LevelWon>([](const LevelWon&) { Haptics::Play(HapticPreset::Success); }),
        GameEvents::Listen<LevelLost>(
            [](const LevelLost&) { Haptics::Play(HapticPreset::Failure); }),
        GameEvents::Listen<GatePassed>(
            [](const GatePassed&) { Haptics::Play(HapticPreset::Success); }),
        GameEvents::Listen<Purchase>([](const Purchase&) { Haptics::Play(HapticPreset::Success); }),
        GameEvents::Listen<SkinBought>(
            [](const SkinBought&) { Haptics::Play(HapticPreset::Success); }),
        GameEvents::Listen<KnockBack>(
            [](const KnockBack&) { Haptics::PlayConstant(0.5f, 0.1f, 0.2f); }),
    };
}

}  // namespace GameHaptics
