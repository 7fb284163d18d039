#pragma once
// Haptics on the web: each preset as a navigator.vibrate pattern (web build only).
#include <memory>
#include <vector>

#include "platform/services/Haptics.h"

namespace sudsrun {

// The vibrate pattern of a preset (on, off, on, ... in milliseconds).
const std::vector<int>& VibratePattern(eng::HapticPreset preset);

// Sends presets and constant vibrations (one pulse of their length) to
// navigator.vibrate; a browser without it gets nothing and nothing fails.
std::unique_ptr<eng::HapticsDevice> MakeWebHaptics();

}  // namespace sudsrun
