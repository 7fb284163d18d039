#pragma once
// Haptic feedback: the preset patterns and constant vibrations the game plays.
// Every request is recorded (counts per preset, the list of constant vibrations)
// for tests and the headless runner's state dump; a shell may add a device that
// really vibrates. The device hears a preset at most once per
// kPresetRepeatSeconds of real time; the record keeps every request.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace eng {

enum class HapticPreset { Success, Failure, Warning, SoftImpact, MediumImpact, RigidImpact };
inline constexpr int kHapticPresetCount = 6;

struct ConstantVibration {
    float amplitude = 0.0f;  // 0..1
    float frequency = 0.0f;  // 0..1 (sharpness)
    float duration = 0.0f;   // seconds
    bool muted = false;      // asked for while vibration was switched off: no device felt it
};

// Where haptic requests go besides the record: a phone's vibrator, the browser.
class HapticsDevice {
  public:
    virtual ~HapticsDevice() = default;
    virtual void Preset(HapticPreset preset) = 0;
    virtual void Constant(const ConstantVibration& vibration) = 0;
};

class Haptics {
  public:
    // Shortest real time between two sends of one preset to the device.
    static constexpr float kPresetRepeatSeconds = 0.1f;

    static void Play(HapticPreset preset);
    // Amplitude and frequency are clamped to 0..1; a duration that is negative or
    // not a number is a bad request: logged and ignored.
    static void PlayConstant(float amplitude, float frequency, float duration);

    // The vibration switch: while muted, requests are recorded (as muted) and
    // reach no device.
    static void SetMuted(bool muted);
    static bool Muted();
    // While held, requests are dropped and not counted: a level played out of
    // sight (a level proven before it is offered) plays nothing.
    static void SetHeld(bool held);
    static bool Held();
    // Requests made while muted, presets and constant vibrations together.
    static int MutedCount();

    // The record: counts of every preset played, and the last
    // kKeptVibrations constant vibrations (a long session's memory stays flat).
    static constexpr size_t kKeptVibrations = 256;
    static int Count(HapticPreset preset);
    static const std::deque<ConstantVibration>& ConstantVibrations();
    // {"Success": n, ..., "RigidImpact": n, "constant": [{amplitude, frequency, duration}, ...],
    //  "muted": bool, "mutedCount": n}; a constant vibration made while muted also says "muted":
    //  true.
    static nlohmann::json DumpJson();
    // Adds its part of the state dump; RegisterPlatformComponents calls it.
    static void Install();
    // Forgets the record and unmutes (the engine's Clear does this too).
    static void Reset();

    // Hears every request as it is made, muted or not: a preset's name or
    // "Constant" (the sound cues follow the same events). Returns an id.
    static int AddObserver(std::function<void(const char* request)> observer);
    static void RemoveObserver(int id);

    // Replaces the device (null for none).
    static void SetDevice(std::unique_ptr<HapticsDevice> device);

    static const char* PresetName(HapticPreset preset);
};

}  // namespace eng
