/*
 * Plays haptics through the browser's vibrate call, which takes alternating on and off times in
 * milliseconds. Presets come from a fixed table, and a constant vibration becomes a single pulse.
 */
#include "platform/shell/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(void, sr_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    var a = [];
    for (var i = 0; i < count; i++) a.push(HEAP32[(pattern >> 2) + i]);
    try {
        // A browser that throws here only loses the vibration.
        navigator.vibrate(a);
    } catch (e) {
    }
});
// clang-format on

namespace sudsrun {

const std::vector<int>& VibratePattern(eng::HapticPreset preset) {
    // Success two rising taps, failure three, warning two even ones; impacts
    // one tap each, longer the harder.
    static const std::vector<int> kPatterns[eng::kHapticPresetCount] = {
        {20, 60, 40}, {40, 50, 40, 50, 60}, {30, 70, 30}, {8}, {15}, {25},
    };
    // The preset's number is the row index, so the rows must keep the enum's order.
    return kPatterns[int(preset)];
}

namespace {

class WebHaptics : public eng::HapticsDevice {
  public:
    void Preset(eng::HapticPreset preset) override {
        const std::vector<int>& p = VibratePattern(preset);
        sr_vibrate(p.data(), int(p.size()));
    }
    void Constant(const eng::ConstantVibration& v) override {
        // Written as a negated test so that NaN is turned away along with zero and negative
        // lengths.
        if (!(v.duration > 0.0f)) return;
        // A length of 0.0004 s would round to 0, so it is raised to 1 ms.
        const int ms = std::max(1, int(std::lround(double(v.duration) * 1000.0)));
        sr_vibrate(&ms, 1);
    }
};

}  // namespace

std::unique_ptr<eng::HapticsDevice> MakeWebHaptics() {
    return std::make_unique<WebHaptics>();
}

}  // namespace sudsrun
