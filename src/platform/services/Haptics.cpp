#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StateDump.h"

namespace eng {

namespace {

struct HapticsState {
    std::array<int, kHapticPresetCount> counts{};
    std::vector<ConstantVibration> constants;
    std::unique_ptr<HapticsDevice> device;
};

HapticsState& S() {
    static HapticsState state;
    return state;
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

[[maybe_unused]] const bool kInstalled = (Engine::Get().AddResetListener([] { Haptics::Reset(); }),
                                          StateDump::Add("haptics", [] { return Haptics::DumpJson(); }), true);

}  // namespace

const char* Haptics::PresetName(HapticPreset preset) {
    static const char* const kNames[kHapticPresetCount] = {"Success",    "Failure",      "Warning",
                                                           "SoftImpact", "MediumImpact", "RigidImpact"};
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
    if (S().device) S().device->Preset(preset);
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration) {
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning("Haptics: ignoring a constant vibration of duration " + std::to_string(duration));
        return;
    }
    const ConstantVibration v{Clamp01(amplitude), Clamp01(frequency), duration};
    S().constants.push_back(v);
    if (S().device) S().device->Constant(v);
}

int Haptics::Count(HapticPreset preset) {
    const int i = int(preset);
    return i >= 0 && i < kHapticPresetCount ? S().counts[i] : 0;
}

const std::vector<ConstantVibration>& Haptics::ConstantVibrations() { return S().constants; }

nlohmann::json Haptics::DumpJson() {
    nlohmann::json out = nlohmann::json::object();
    for (int i = 0; i < kHapticPresetCount; ++i) out[PresetName(HapticPreset(i))] = S().counts[i];
    nlohmann::json list = nlohmann::json::array();
    for (const auto& v : S().constants)
        list.push_back({{"amplitude", v.amplitude}, {"frequency", v.frequency}, {"duration", v.duration}});
    out["constant"] = std::move(list);
    return out;
}

void Haptics::Reset() {
    S().counts.fill(0);
    S().constants.clear();
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) { S().device = std::move(device); }

}  // namespace eng
