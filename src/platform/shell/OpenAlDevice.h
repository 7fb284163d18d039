#pragma once
// The audio device of the native and web shells: OpenAL (OpenAL Soft on native,
// emscripten's own on the web). One buffer per clip, a fixed pool of sources.
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace eng {

// Opens the default output; null, with the reason in *error, when there is none.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* error);

}  // namespace eng
