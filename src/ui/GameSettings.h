#pragma once
// The player's switches for sound, vibration and music, kept in the store under
// "SoundOn", "HapticsOn" and "MusicOn" (ints, 1 on, 0 off; absent means 1, 1, 0)
// and applied to the platform: sound off silences Audio, vibration off mutes Haptics.
namespace GameSettings {

// Reads the stored switches and applies them.
void Load();
bool SoundOn();
bool HapticsOn();
bool MusicOn();
// Stores one switch and applies it.
void SetSoundOn(bool on);
void SetHapticsOn(bool on);
void SetMusicOn(bool on);

}  // namespace GameSettings
