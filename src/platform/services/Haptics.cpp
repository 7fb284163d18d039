/*
 * Records haptic requests and passes them to a device. A request is checked, recorded, told to the
 * observers and then, unless vibration is muted, sent to the device if one is set. Counts, recent
 * constant vibrations, mute state, observers and device sit in one shared state, which the state
 * dump reads in part. Reset clears the record and the mute, while observers and device stay.
 */
#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StateDump.h"

namespace eng {

namespace {

struct HapticsState {
    std::array<int, kHapticPresetCount> counts{};
    std::deque<ConstantVibration> constants;
    std::unique_ptr<HapticsDevice> device;
    bool muted = false;
    int mutedCount = 0;
    std::vector<std::pair<int, std::function<void(const char*)>>> observers;
    int nextObserver = 1;
};

HapticsState& S() {
    static HapticsState state;
    return state;
}

// Because the round works on a copy, an observer removed during it is still called if its turn had
// not come.
void Tell(const char* request) {
    if (S().observers.empty()) return;
    const auto observers = S().observers;  // an observer may remove itself
    for (const auto& [id, fn] : observers) fn(request);
}

// The finite test comes first because std::clamp does not catch NaN; infinity becomes 0, not 1.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void Haptics::Install() {
    StateDump::Add("haptics", [] { return Haptics::DumpJson(); });
}

const char* Haptics::PresetName(HapticPreset preset) {
    // The order must follow the enum, as the preset's number is the index here and in `counts`.
    static const char* const kNames[kHapticPresetCount] = {
        "Success", "Failure", "Warning", "SoftImpact", "MediumImpact", "RigidImpact"};
    const int i = int(preset);
    return i >= 0 && i < kHapticPresetCount ? kNames[i] : "Unknown";
}

void Haptics::Play(HapticPreset preset) {
    const int i = int(preset);
    if (i < 0 || i >= kHapticPresetCount) {
        Log::Warning("Haptics: unknown preset " + std::to_string(i));
        return;
    }
    ++S().counts[i];
    Tell(PresetName(preset));
    // Read after the observers have run, so one that changes the switch affects this very request.
    if (S().muted) {
        ++S().mutedCount;
        return;
    }
    if (S().device) S().device->Preset(preset);
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration) {
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning("Haptics: ignoring a constant vibration of duration " +
                     std::to_string(duration));
        return;
    }
    // Here the mute state is fixed before the observers run, so the recorded entry and the
    // decision to send agree.
    const ConstantVibration v{Clamp01(amplitude), Clamp01(frequency), duration, S().muted};
    if (S().constants.size() >= kKeptVibrations) S().constants.pop_front();
    S().constants.push_back(v);
    Tell("Constant");
    if (v.muted) {
        ++S().mutedCount;
        return;
    }
    if (S().device) S().device->Constant(v);
}

int Haptics::Count(HapticPreset preset) {
    const int i = int(preset);
    return i >= 0 && i < kHapticPresetCount ? S().counts[i] : 0;
}

const std::deque<ConstantVibration>& Haptics::ConstantVibrations() {
    return S().constants;
}

nlohmann::json Haptics::DumpJson() {
    nlohmann::json out = nlohmann::json::object();
    // Presets not played yet are written as 0, so the dump has the same keys each time.
    for (int i = 0; i < kHapticPresetCount; ++i) out[PresetName(HapticPreset(i))] = S().counts[i];
    nlohmann::json list = nlohmann::json::array();
    for (const auto& v : S().constants) {
        nlohmann::json entry = {
            {"amplitude", v.amplitude}, {"frequency", v.frequency}, {"duration", v.duration}};
        if (v.muted) entry["muted"] = true;
        list.push_back(std::move(entry));
    }
    out["constant"] = std::move(list);
    out["muted"] = S().muted;
    out["mutedCount"] = S().mutedCount;
    return out;
}

void Haptics::Reset() {
    S().counts.fill(0);
    S().constants.clear();
    S().muted = false;
    S().mutedCount = 0;
}

int Haptics::AddObserver(std::function<void(const char*)> observer) {
    // Ids count up from 1 and are not handed out again on removal, so a stale id removes nothing.
    const int id = S().nextObserver++;
    S().observers.emplace_back(id, std::move(observer));
    return id;
}

void Haptics::RemoveObserver(int id) {
    std::erase_if(S().observers, [id](const auto& o) { return o.first == id; });
}

void Haptics::SetMuted(bool muted) {
    S().muted = muted;
}
bool Haptics::Muted() {
    return S().muted;
}
int Haptics::MutedCount() {
    return S().mutedCount;
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    S().device = std::move(device);
}

}  // namespace eng
