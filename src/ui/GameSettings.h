#pragma once
// The player's settings, kept in the store (framework/StoreKeys.h) and applied
// to the platform: sound, vibration and music ("SoundOn", "HapticsOn",
// "MusicOn": ints, 1 on, 0 off; absent means 1, 1, 0; sound off silences Audio,
// vibration off mutes Haptics), and the comfort settings: reduce motion
// ("ReduceMotion"; absent: the device's wish, MotionPreference), the finger's
// steering sensitivity ("SteerSensitivity", 0.5 to 2; absent: 1) and larger
// interface texts ("LargeText"; absent: off). The cheat panel's reset deletes
// them with every other key.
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

// Reduce motion: the same game, drawn with no camera shake, gentler punches,
// pops and stars, no confetti, sparks or upgrade burst (effects/CalmMotion).
// Headless results never depend on it.
bool ReduceMotion();
void SetReduceMotion(bool on);
// How much of its swing a drawn punch or pop keeps under reduced motion.
constexpr float kReducedSwing = 1.0f / 3.0f;
// kReducedSwing under reduced motion, else 1.
float MotionSwing();

// The factor on a finger's drag while steering, within [kLeastSensitivity,
// kMostSensitivity]; 1 steers by the drag as it comes.
constexpr float kLeastSensitivity = 0.5f;
constexpr float kMostSensitivity = 2.0f;
float SteerSensitivity();
// Stores the factor (held within the range) and applies it.
void SetSteerSensitivity(float factor);
// The settings panel's steps, 0.5x to 2x: the next one after `factor`, round again.
float NextSensitivity(float factor);
// What the player's steering multiplies the pointer's drag by this frame: the
// sensitivity, or exactly 1 while a BotSteering lives (the bot drives the
// pointer and plans with the unscaled drag).
float FingerSensitivity();

// While one lives, FingerSensitivity is 1 whatever is stored.
class BotSteering {
  public:
    BotSteering();
    ~BotSteering();
    BotSteering(const BotSteering&) = delete;
    BotSteering& operator=(const BotSteering&) = delete;
};

// Interface texts drawn 1.25 times their size (world labels keep theirs).
constexpr float kLargeTextScale = 1.25f;
bool LargeText();
void SetLargeText(bool on);

}  // namespace GameSettings
