/*
 * Reads sound parameters from JSON, renders them into sample buffers and checks the result. The
 * good sets go through Read and RenderSound, and the tests look at repeatability, at when a layer
 * is heard and at the peak level. The bad sets go to ReadSynthParams directly and must be refused
 * with an error that starts with the place in the JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/Synth.h"

using namespace eng;

namespace {

// For sets that should be valid. A refused set marks the test as failed but still returns, so the
// caller goes on with whatever was read.
SynthParams Read(const char* text) {
    SynthParams p;
    std::string error;
    EXPECT_TRUE(ReadSynthParams(nlohmann::json::parse(text), p, &error)) << error;
    return p;
}

// Has a noise layer because the seed test needs one: without noise, a new seed would have nothing
// to change.
constexpr const char* kNoisy =
    R"({"seconds": 0.3, "peak": -6, "seed": 4, "layers": [
        {"wave": "noise", "lowpass": 1200, "attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.1},
        {"wave": "square", "notes": [220, 0, 330], "noteSeconds": 0.1, "lowpass": 2000, "gain": 0.5}]})";

TEST(Synth, SameParametersGiveTheSameBufferAndTheSeedChangesTheNoise) {
    const SynthParams p = Read(kNoisy);
    const SoundClip a = RenderSound(p), b = RenderSound(p);
    // 0.3 s at 22050 samples a second is 6615 samples.
    EXPECT_EQ(a.samples.size(), size_t(std::lround(0.3 * 22050)));
    EXPECT_EQ(HashClip(a), HashClip(b));
    SynthParams other = p;
    other.seed = 5;
    EXPECT_NE(HashClip(RenderSound(other)), HashClip(a));
}

// A layer sounds from its start for its length, to the last sample, and is silent
// around it (a square wave is never zero, so every sample within shows).
TEST(Synth, ALayerSoundsForItsLengthAndNoLonger) {
    // The same layer at a steady and at a sliding frequency, as both must keep the same timing.
    const char* cases[] = {
        R"({"seconds": 0.3, "layers": [{"wave": "square", "freq": 100, "start": 0.05, "length": 0.1}]})",
        R"({"seconds": 0.3, "layers": [{"wave": "square", "freq": 100, "freqEnd": 400, "start": 0.05, "length": 0.1}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const SoundClip clip = RenderSound(Read(json));
        // 0.05 s is 1102.5 samples, rounded to 1103; the 0.1 s length is 2205 samples, so the end
        // is 3308.
        const size_t first = size_t(std::lround(0.05 * 22050)), end = first + 2205;
        ASSERT_EQ(clip.samples.size(), size_t(std::lround(0.3 * 22050)));
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            // The bounds are strict: samples 1104 to 3307 must sound, while 1103 and 3308 must be
            // zero.
            const bool within = i > first && i < end;
            EXPECT_EQ(clip.samples[i] != 0, within) << "sample " << i;
        }
    }
}

TEST(Synth, EverySetPeaksAtItsLevelAndNeverAboveMinusOneDb) {
    struct Case {
        const char* json;
        float peakDb;
    };
    // The last row gives no peak, so its -3 is the default level.
    const Case cases[] = {
        {R"({"seconds": 0.2, "peak": -1, "layers": [{"wave": "square", "freq": 100, "gain": 4}]})",
         -1.0f},
        {R"({"seconds": 0.2, "peak": -12, "layers": [{"wave": "sine", "freq": 440, "freqEnd": 880}]})",
         -12.0f},
        {kNoisy, -6.0f},
        // Layers that add up far past full scale are scaled down, not clipped.
        {R"({"seconds": 0.1, "layers": [{"wave": "saw", "freq": 200, "gain": 4}, {"wave": "saw", "freq": 200, "gain": 4}]})",
         -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const SoundClip clip = RenderSound(Read(c.json));
        // Converts the peak to decibels below full scale: a peak of 0.5 is about -6.02.
        const float db = 20.0f * std::log10(clip.peak);
        EXPECT_NEAR(db, c.peakDb, 0.01f);
        EXPECT_LE(db, kMaxPeakDb + 1e-3f);
    }
}

TEST(Synth, BadParameterSetsSayWhereAndWhat) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The limits are tried from just outside where it matters: the last row has 17 layers, one
    // more than allowed.
    const Case cases[] = {
        {R"({"layers": [{"wave": "organ"}]})", "/layers/0/wave"},
        {R"({"peak": 0, "layers": [{"wave": "sine"}]})", "/peak"},
        {R"({"layers": []})", "/layers"},
        {R"({"layers": [{"wave": "sine", "freq": "high"}]})", "/layers/0/freq: expected a number"},
        {R"({"layers": [{"wave": "sine", "volume": 1}]})", "/layers/0/volume: unknown field"},
        {R"({"seconds": -1, "layers": [{"wave": "sine"}]})", "/seconds"},
        {R"({"seconds": 30, "layers": [{"wave": "sine"}]})", "/seconds"},
        {R"({"layers": [{"wave": "sine", "length": 11}]})", "/layers/0/length"},
        {R"({"layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
         "/layers: expected at most 16 layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SynthParams p;
        std::string error;
        EXPECT_FALSE(ReadSynthParams(nlohmann::json::parse(c.json), p, &error));
        // The expected text must be at the very start, so the error has to open with the path.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
