#pragma once
// The sound synthesiser: renders one effect from its parameter set (the JSON of
// assets/sounds/NAME.json) into a mono buffer. Layers of oscillators or noise,
// each with an ADSR envelope, a pitch sweep or a note sequence and one-pole
// filters, are summed and scaled to the set's peak. Deterministic: the same
// parameters give the same samples (noise comes from the set's own seed).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {

// The loudest a rendered sound may peak: -1 dBFS.
inline constexpr float kMaxPeakDb = -1.0f;
// A sound renders when first played, in the middle of a level: its layers and
// length are bounded so that no sound can stall a frame for long.
inline constexpr size_t kMostLayers = 16;
inline constexpr float kMostSeconds = 10.0f;

struct SynthLayer {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };
    Wave wave = Wave::Sine;
    float freq = 440.0f;       // Hz at the start
    float freqEnd = 0.0f;      // Hz at the end (exponential sweep); 0 for none
    std::vector<float> notes;  // Hz, played one after another, noteSeconds each
    float noteSeconds = 0.1f;
    float gain = 1.0f;
    float start = 0.0f;   // seconds of silence before the layer
    float length = 0.0f;  // seconds (a note's length with notes); 0 to the end of the sound
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;  // seconds, level 0..1
    float lowpass = 0.0f;                                                   // Hz, 0 for none
    float highpass = 0.0f;                                                  // Hz, 0 for none
};

struct SynthParams {
    float seconds = 0.2f;
    int sampleRate = 22050;
    float peakDb = -3.0f;  // the rendered buffer's peak, at most kMaxPeakDb
    uint32_t seed = 1;
    bool loop = false;  // the sound is made to repeat (the player loops it)
    std::vector<SynthLayer> layers;
};

struct SoundClip {
    std::vector<int16_t> samples;  // mono
    int sampleRate = 22050;
    float peak = 0.0f;  // largest |sample| as a fraction of full scale
    bool loop = false;
    float Seconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
    }
};

// Reads a parameter set; false with what is wrong in *error ("/layers/0/wave: ...").
bool ReadSynthParams(const nlohmann::json& json, SynthParams& out, std::string* error);
SoundClip RenderSound(const SynthParams& params);
// FNV-1a over the samples: equal clips hash alike.
uint64_t HashClip(const SoundClip& clip);

}  // namespace eng
