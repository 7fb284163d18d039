#include "ui/GameSettings.h"

#include "framework/StoreKeys.h"
#include "platform/audio/Audio.h"
#include "platform/services/Haptics.h"
#include "platform/services/StorePrefs.h"

namespace GameSettings {

namespace {

struct Switches {
    bool sound = true;
    bool haptics = true;
    bool music = false;
};

Switches& S() {
    static Switches switches;
    return switches;
}

void Apply() {
    eng::Audio::SetEnabled(S().sound);
    eng::Haptics::SetMuted(!S().haptics);
}

}  // namespace

void Load() {
    S().sound = eng::Prefs::GetInt(StoreKeys::kSoundOn, 1) != 0;
    S().haptics = eng::Prefs::GetInt(StoreKeys::kHapticsOn, 1) != 0;
    S().music = eng::Prefs::GetInt(StoreKeys::kMusicOn, 0) != 0;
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
    S().music = on;
    eng::Prefs::SetInt(StoreKeys::kMusicOn, on ? 1 : 0);
}

}  // namespace GameSettings
