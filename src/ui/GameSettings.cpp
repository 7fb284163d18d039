/*
 * Keeps the player's settings in one in-memory struct that the getters read, so asking for a
 * setting costs no store access. Load fills that struct from the store, and until it runs the
 * getters give the built-in defaults. Each setter changes the struct and writes the store, and
 * those whose setting the platform must know about then call Apply.
 */
#include "ui/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/services/MotionPreference.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/InterfaceTextScale.h"

namespace GameSettings {

namespace {

struct Switches {
    bool sound = true;
    bool haptics = true;
    bool music = false;
    float sensitivity = 1.0f;
    bool largeText = false;
    int reduceMotion = -1;  // -1: as the device wishes
    int botSteering = 0;    // live BotSteering guards
};

void ForgetComfort();

Switches& S() {
    static Switches switches;
    // A static initialiser runs once, so the reset listener is added on the first access and not
    // again on later ones.
    static const bool hooked = [] {
        eng::Engine::Get().AddResetListener(ForgetComfort);
        return true;
    }();
    (void)hooked;
    return switches;
}

void Apply() {
    eng::Audio::SetEnabled(S().sound);
    eng::Haptics::SetMuted(!S().haptics);
    eng::InterfaceTextScale::Set(S().largeText ? kLargeTextScale : 1.0f);
}

// Must stay in ascending order: NextSensitivity returns the first entry above the given factor.
constexpr float kSensitivitySteps[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

// A cleared engine (a game stopped, a test's fresh start) begins with the
// comfort settings at their defaults until the next scene reads the store.
void ForgetComfort() {
    // Only memory changes here, not the store. Sound, haptics, music and the count of live
    // BotSteering guards keep their values.
    S().sensitivity = 1.0f;
    S().largeText = false;
    S().reduceMotion = -1;
    eng::InterfaceTextScale::Set(1.0f);
}

}  // namespace

void Load() {
    S().sound = eng::Prefs::GetInt(StoreKeys::kSoundOn, 1) != 0;
    S().haptics = eng::Prefs::GetInt(StoreKeys::kHapticsOn, 1) != 0;
    S().music = eng::Prefs::GetInt(StoreKeys::kMusicOn, 0) != 0;
    S().sensitivity = StoredNumbers::Read(StoreKeys::kSteerSensitivity, 1.0f, kLeastSensitivity,
                                          kMostSensitivity);
    S().largeText = eng::Prefs::GetInt(StoreKeys::kLargeText, 0) != 0;
    const int motion = eng::Prefs::GetInt(StoreKeys::kReduceMotion, -1);
    // Folds whatever integer was stored into three states: -5 becomes -1, 7 becomes 1, 0 stays 0.
    S().reduceMotion = motion < 0 ? -1 : motion != 0 ? 1 : 0;
    Apply();
}

bool SoundOn() {
    return S().sound;
}
bool HapticsOn() {
    return S().haptics;
}
bool MusicOn() {
    return S().music;
}

void SetSoundOn(bool on) {
    S().sound = on;
    eng::Prefs::SetInt(StoreKeys::kSoundOn, on ? 1 : 0);
    Apply();
}

void SetHapticsOn(bool on) {
    S().haptics = on;
    eng::Prefs::SetInt(StoreKeys::kHapticsOn, on ? 1 : 0);
    Apply();
}

void SetMusicOn(bool on) {
    // No Apply here, since Apply passes nothing about music on.
    S().music = on;
    eng::Prefs::SetInt(StoreKeys::kMusicOn, on ? 1 : 0);
}

bool ReduceMotion() {
    // The device's wish holds until the player sets the switch.
    return S().reduceMotion < 0 ? eng::MotionPreference::DeviceReduced() : S().reduceMotion != 0;
}

float MotionSwing() {
    return ReduceMotion() ? kReducedSwing : 1.0f;
}

void SetReduceMotion(bool on) {
    S().reduceMotion = on ? 1 : 0;
    eng::Prefs::SetInt(StoreKeys::kReduceMotion, on ? 1 : 0);
}

float SteerSensitivity() {
    return S().sensitivity;
}

void SetSteerSensitivity(float factor) {
    // NaN would pass through std::clamp unchanged, so it is replaced first; infinity also becomes
    // 1, not the upper limit.
    if (!std::isfinite(factor)) factor = 1.0f;
    S().sensitivity = std::clamp(factor, kLeastSensitivity, kMostSensitivity);
    eng::Prefs::SetFloat(StoreKeys::kSteerSensitivity, S().sensitivity);
}

float NextSensitivity(float factor) {
    // From 1.1 the next step is 1.25; from 2 none is greater, so it wraps to 0.5. The small margin
    // makes 1.24999 count as 1.25 and move on to 1.5.
    for (float step : kSensitivitySteps)
        if (step > factor + 1e-4f) return step;
    return kSensitivitySteps[0];
}

float FingerSensitivity() {
    return S().botSteering > 0 ? 1.0f : S().sensitivity;
}

BotSteering::BotSteering() {
    // A count, not a flag, so with overlapping guards the player's factor returns only when the
    // last one is destroyed.
    ++S().botSteering;
}

BotSteering::~BotSteering() {
    --S().botSteering;
}

bool LargeText() {
    return S().largeText;
}

void SetLargeText(bool on) {
    S().largeText = on;
    eng::Prefs::SetInt(StoreKeys::kLargeText, on ? 1 : 0);
    Apply();
}

}  // namespace GameSettings
