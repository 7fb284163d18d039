// What sound costs: rendering every sound of the assets at start-up (the goal is
// at most 20 ms for all of them), one play through the mix rule, and the sound
// cues' share of a frame in a level being played.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "effects/SoundCues.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "tools/AutoplayDriver.h"
#include "tools/StartGame.h"

namespace {

std::string Assets() {
    const char* dir = std::getenv("SUDSRUN_CONTENT_ASSETS");
    return dir && *dir ? dir : std::string(SUDSRUN_SOURCE_DIR) + "/assets";
}

void BM_RenderAllSounds(benchmark::State& state) {
    eng::AssetDatabase::Get().SetRoot(Assets());
    const auto files = eng::SoundBank::Files();
    double seconds = 0.0;
    for (auto _ : state) {
        eng::LoadContext ctx;
        for (const std::string& path : files) eng::SoundBank::LoadFile(path, ctx);
        if (!ctx.ok()) state.SkipWithError("a sound does not load");
    }
    for (const std::string& name : eng::Audio::Names())
        if (const eng::SoundClip* c = eng::Audio::Find(name)) seconds += c->Seconds();
    state.counters["sounds"] = double(files.size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RenderAllSounds)->Unit(benchmark::kMillisecond);

void BM_AudioPlay(benchmark::State& state) {
    eng::Engine::Get().Clear();
    eng::Audio::Load("blip", [] {
        eng::SoundClip c;
        c.samples.assign(2205, 8000);
        return c;
    }());
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Audio::Play("blip", 0.1f));
        eng::Audio::StopAll();
    }
}
BENCHMARK(BM_AudioPlay);

// One frame's work of the sound cues in the middle of level 5 (the bot playing):
// their frame hook and the soap loop's cue, which comes every frame on soap.
void BM_SoundCuesFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    sudsrun::Options o;
    o.headless = true;
    o.assetsDir = Assets();
    o.savePath = ":memory:";
    o.seed = 1;
    o.level = 5;
    eng::Engine::Get().Clear();
    eng::Input::Reset();
    if (!sudsrun::StartGame(o).empty()) {
        state.SkipWithError("the game does not start");
        return;
    }
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    for (int i = 0; i < 600; ++i) eng::Engine::Get().Tick(1.0f / 60.0f);
    SoundCues* cues = eng::Engine::Get().FindFirstActive<SoundCues>();
    if (!cues) {
        state.SkipWithError("no sound cues in the scene");
        return;
    }
    for (auto _ : state) {
        cues->OnFrame();
        cues->Cue("haptic:SoftImpact");
    }
    sudsrun::StopGame();
}
BENCHMARK(BM_SoundCuesFrame);

}  // namespace
