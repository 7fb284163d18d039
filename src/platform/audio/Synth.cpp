/*
 * Turns a JSON parameter set into 16-bit samples in two steps that share no state beyond the
 * SynthParams passed between them. Reading checks each field against a range and keeps the first
 * error; the ranges matter later, because the renderer divides by times and rates without testing
 * them. Rendering adds the layers one by one into a float buffer, then scales the whole buffer to
 * the wanted peak and rounds it. The noise state is local to each layer and comes from the set's
 * seed, so equal parameters give equal clips, which the hash can compare.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Carries the error state through one read, so that checking can go on after a bad field and the
// result is asked for once, at the end.
struct Reader {
    std::string* error;
    bool ok = true;

    // The first failure wins: later ones leave the text alone. ReadParams in SoundBank.cpp splits
    // the text at the first ": ", so that separator must stay; an empty `where` is reported there
    // as "/".
    void Fail(const std::string& where, const std::string& what) {
        if (ok && error) *error = where + ": " + what;
        ok = false;
    }
    // A missing key, a wrong type or a value out of range leaves `out` as it was, so the caller's
    // default stands.
    void Number(const nlohmann::json& obj, const char* key, float& out, float lo, float hi,
                const std::string& at) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_number()) return Fail(at + "/" + key, "expected a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return Fail(at + "/" + key, "expected a number from " + std::to_string(lo) + " to " +
                                            std::to_string(hi));
        out = float(v);
    }
    // Rejects misspelt keys, which Number would take for missing ones and silently replace by
    // defaults.
    void Known(const nlohmann::json& obj, std::initializer_list<const char*> keys,
               const std::string& at) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Fail(at + "/" + it.key(), "unknown field");
        }
    }
};

// Leaves `out` untouched when the name matches none of the waves.
bool ReadWave(const std::string& name, SynthLayer::Wave& out) {
    static const std::pair<const char*, SynthLayer::Wave> kWaves[] = {
        {"sine", SynthLayer::Wave::Sine},     {"triangle", SynthLayer::Wave::Triangle},
        {"square", SynthLayer::Wave::Square}, {"saw", SynthLayer::Wave::Saw},
        {"noise", SynthLayer::Wave::Noise},
    };
    for (const auto& [n, w] : kWaves)
        if (name == n) {
            out = w;
            return true;
        }
    return false;
}

// Envelope level at t seconds into a stretch of `length` seconds.
float Envelope(const SynthLayer& l, float t, float length) {
    if (t < 0.0f || t >= length) return 0.0f;
    float level;
    // With attack 0.005, decay 0.05 and sustain 0.7, t = 0.03 is halfway through the decay: 1 -
    // 0.3 * 0.025 / 0.05 = 0.85. Attack and decay are divisors, so they must be above zero, as the
    // reader's ranges ensure.
    if (t < l.attack)
        level = t / l.attack;
    else if (t < l.attack + l.decay)
        level = 1.0f - (1.0f - l.sustain) * (t - l.attack) / l.decay;
    else
        level = l.sustain;
    // The release lies inside the stretch, not after it, and scales whatever level was reached. A
    // stretch shorter than its attack thus still fades towards zero at its end.
    const float untilEnd = length - t;
    if (untilEnd < l.release) level *= untilEnd / l.release;
    return level;
}

// Expects a phase in [0, 1) and gives a level within -1 to 1.
float Oscillator(SynthLayer::Wave wave, float phase, uint32_t& noise) {
    switch (wave) {
        case SynthLayer::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SynthLayer::Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case SynthLayer::Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case SynthLayer::Wave::Saw:
            return 2.0f * phase - 1.0f;
        case SynthLayer::Wave::Noise:
            // The generator relies on unsigned wrap-around. Its top 24 bits, divided by 2^23, span
            // 0 to just under 2, hence the shift by 1.
            noise = noise * 1664525u + 1013904223u;
            return float(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// One-pole smoothing coefficient for a cut-off frequency.
float Alpha(float cutoff, int rate) {
    // For 1000 Hz at 22050 samples a second this is 1 - e^-0.285, about 0.25: each sample moves
    // the filter a quarter of the way to its input.
    return 1.0f - std::exp(-kTwoPi * cutoff / float(rate));
}

void RenderLayer(const SynthParams& p, const SynthLayer& l, uint32_t seed,
                 std::vector<float>& mix) {
    const int rate = p.sampleRate;
    const size_t n = mix.size();
    // A start beyond the sound's end is held to n, so the loop below does not run.
    const size_t first = std::min(n, size_t(std::lround(l.start * float(rate))));
    const float total = float(n - first) / float(rate);
    const bool sequence = !l.notes.empty();
    const float stretch =
        sequence ? l.noteSeconds : (l.length > 0.0f ? std::min(l.length, total) : total);
    float phase = 0.0f, low = 0.0f, highIn = 0.0f, highOut = 0.0f;
    uint32_t noise = seed;
    // A coefficient of 1 makes the low-pass follow its input, so no separate branch is needed for
    // "none".
    const float lowA = l.lowpass > 0.0f ? Alpha(l.lowpass, rate) : 1.0f;
    const float highA = l.highpass > 0.0f ? 1.0f - Alpha(l.highpass, rate) : 0.0f;
    for (size_t i = first; i < n; ++i) {
        const float t = float(i - first) / float(rate);
        float freq = l.freq, env;
        if (sequence) {
            // At t = 0.25 with notes of 0.1 s this is note 2, 0.05 s into its own envelope.
            const size_t note = size_t(t / l.noteSeconds);
            if (note >= l.notes.size()) break;
            freq = l.notes[note];
            env = Envelope(l, t - float(note) * l.noteSeconds,
                           l.length > 0.0f ? l.length : l.noteSeconds);
        } else {
            // Past its length the layer adds only zeros: leave the rest as it is.
            if (t >= stretch) break;
            // The sweep is even in pitch, not in Hz: from 440 to 880 it passes about 622 halfway.
            if (l.freqEnd > 0.0f && stretch > 0.0f)
                freq = l.freq * std::pow(l.freqEnd / l.freq, std::min(t / stretch, 1.0f));
            env = Envelope(l, t, stretch);
        }
        // Skips the phase and the filters too, so they resume after the rest from where they
        // stood.
        if (freq <= 0.0f) continue;  // a rest
        // Phase is summed rather than computed from t, so that a change of frequency bends the
        // wave without a jump. The wrap keeps it in the range Oscillator expects.
        phase += freq / float(rate);
        phase -= std::floor(phase);
        float s = Oscillator(l.wave, phase, noise);
        low += lowA * (s - low);
        s = low;
        if (l.highpass > 0.0f) {
            highOut = highA * (highOut + s - highIn);
            highIn = s;
            s = highOut;
        }
        mix[i] += s * env * l.gain;
    }
}

}  // namespace

bool ReadSynthParams(const nlohmann::json& json, SynthParams& out, std::string* error) {
    Reader r{error};
    // Starts from the defaults, so nothing of an earlier set survives; after a failure `out` may
    // be partly filled.
    out = SynthParams{};
    if (!json.is_object()) {
        r.Fail("", "expected a sound's parameter set (an object)");
        return false;
    }
    r.Known(json, {"comment", "seconds", "sampleRate", "peak", "seed", "loop", "layers"}, "");
    r.Number(json, "seconds", out.seconds, 0.01f, kMostSeconds, "");
    // Number writes floats, so both values pass through one and lose any fraction on the way back.
    float rate = float(out.sampleRate), seed = float(out.seed);
    r.Number(json, "sampleRate", rate, 8000.0f, 48000.0f, "");
    out.sampleRate = int(rate);
    r.Number(json, "peak", out.peakDb, -60.0f, kMaxPeakDb, "");
    r.Number(json, "seed", seed, 0.0f, 1e9f, "");
    out.seed = uint32_t(seed);
    if (auto it = json.find("loop"); it != json.end()) {
        if (!it->is_boolean())
            r.Fail("/loop", "expected true or false");
        else
            out.loop = it->get<bool>();
    }
    auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->empty()) {
        r.Fail("/layers", "expected a list of one or more layers");
        return false;
    }
    // Checked before any layer is read, so an overlong list costs no parsing.
    if (layers->size() > kMostLayers) {
        r.Fail("/layers", "expected at most " + std::to_string(kMostLayers) + " layers");
        return false;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        const nlohmann::json& lj = (*layers)[i];
        const std::string at = "/layers/" + std::to_string(i);
        if (!lj.is_object()) {
            r.Fail(at, "expected a layer (an object)");
            continue;
        }
        SynthLayer l;
        r.Known(lj,
                {"wave", "freq", "freqEnd", "notes", "noteSeconds", "gain", "start", "length",
                 "attack", "decay", "sustain", "release", "lowpass", "highpass"},
                at);
        // ReadWave sets l.wave inside the condition. Unlike the other fields, the wave is
        // required.
        if (auto w = lj.find("wave");
            w == lj.end() || !w->is_string() || !ReadWave(w->get<std::string>(), l.wave))
            r.Fail(at + "/wave",
                   "expected \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\"");
        r.Number(lj, "freq", l.freq, 1.0f, 20000.0f, at);
        r.Number(lj, "freqEnd", l.freqEnd, 0.0f, 20000.0f, at);
        r.Number(lj, "noteSeconds", l.noteSeconds, 0.01f, 10.0f, at);
        r.Number(lj, "gain", l.gain, 0.0f, 4.0f, at);
        r.Number(lj, "start", l.start, 0.0f, 30.0f, at);
        r.Number(lj, "length", l.length, 0.0f, kMostSeconds, at);
        r.Number(lj, "attack", l.attack, 0.0005f, 10.0f, at);
        r.Number(lj, "decay", l.decay, 0.0005f, 10.0f, at);
        r.Number(lj, "sustain", l.sustain, 0.0f, 1.0f, at);
        r.Number(lj, "release", l.release, 0.0005f, 10.0f, at);
        r.Number(lj, "lowpass", l.lowpass, 0.0f, 20000.0f, at);
        r.Number(lj, "highpass", l.highpass, 0.0f, 20000.0f, at);
        // An empty list is accepted and leaves the layer a plain one at `freq`.
        if (auto notes = lj.find("notes"); notes != lj.end()) {
            if (!notes->is_array())
                r.Fail(at + "/notes", "expected a list of frequencies");
            else
                for (const auto& f : *notes) {
                    if (!f.is_number() || f.get<double>() < 0.0 || f.get<double>() > 20000.0) {
                        r.Fail(at + "/notes", "expected frequencies from 0 (a rest) to 20000 Hz");
                        break;
                    }
                    l.notes.push_back(f.get<float>());
                }
        }
        out.layers.push_back(l);
    }
    return r.ok;
}

SoundClip RenderSound(const SynthParams& p) {
    SoundClip clip;
    clip.sampleRate = p.sampleRate;
    clip.loop = p.loop;
    std::vector<float> mix(size_t(std::lround(p.seconds * float(p.sampleRate))), 0.0f);
    // Adding the index gives each layer its own noise; with a shared seed, two noise layers would
    // move in step.
    for (size_t i = 0; i < p.layers.size(); ++i)
        RenderLayer(p, p.layers[i], p.seed * 2654435761u + uint32_t(i), mix);
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Scaled so that the loudest sample sits at the set's peak, never above -1 dBFS.
    const float target = std::pow(10.0f, std::min(p.peakDb, kMaxPeakDb) / 20.0f);
    // A mix peaking at 2.0 with a peak of -3 dB (0.708) is scaled by 0.354. A silent mix gets 0,
    // which avoids dividing by zero.
    const float scale = peak > 0.0f ? target / peak : 0.0f;
    clip.samples.resize(mix.size());
    int16_t top = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float v = std::clamp(mix[i] * scale, -1.0f, 1.0f);
        // Scaling by 32767 keeps -32768 out of the buffer, so the absolute value below fits 16
        // bits.
        clip.samples[i] = int16_t(std::lround(v * 32767.0f));
        top = std::max<int16_t>(top, int16_t(std::abs(clip.samples[i])));
    }
    clip.peak = float(top) / 32767.0f;
    return clip;
}

// Covers the samples and the sample rate, not `loop` or `peak`. Samples are split by shifts, low
// byte first, so the result does not depend on the machine's byte order.
uint64_t HashClip(const SoundClip& clip) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int16_t s : clip.samples) {
        mix(uint8_t(uint16_t(s) & 0xff));
        mix(uint8_t(uint16_t(s) >> 8));
    }
    mix(uint8_t(clip.sampleRate & 0xff));
    mix(uint8_t(clip.sampleRate >> 8));
    return h;
}

}  // namespace eng
