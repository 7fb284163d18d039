// Cost of one painting step: one paint sphere over a paint mask of growing size
// (the same brush footprint in texels), over one ground of fixed size whose mask
// grows (the footprint grows with it), and among many grounds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/PaintSphere.h"
#include "platform/media/PaintSystem.h"
#include "platform/media/PaintableTexture.h"

namespace {

struct Scene {
    eng::PaintSphere* brush = nullptr;
    eng::PaintableTexture* ground = nullptr;
};

Scene Build(int texels, float texelSize, int extraGrounds = 0) {
    eng::Log::SetEcho(false);
    eng::Engine::Get().Clear();
    Scene s;
    auto* g = eng::Engine::Get().CreateObject("ground");
    s.ground = g->AddComponent<eng::PaintableTexture>();
    s.ground->surfaceSize = glm::vec2(float(texels) * texelSize);
    s.ground->SetMaskSize(texels, texels);
    for (int i = 0; i < extraGrounds; ++i) {
        auto* o = eng::Engine::Get().CreateObject("other");
        o->transform().localPosition = {0, 0, 10.0f + float(i) * 2.0f};
        auto* t = o->AddComponent<eng::PaintableTexture>();
        t->surfaceSize = {1, 1};
        t->SetMaskSize(16, 16);
    }
    auto* b = eng::Engine::Get().CreateObject("brush");
    s.brush = b->AddComponent<eng::PaintSphere>();
    s.brush->radius = 0.3f;
    s.brush->SetPaintColor({1, 1, 1, 0.5f});
    return s;
}

// The brush circles the ground's centre, 0.25 units out, a little further each step.
void Run(benchmark::State& state, Scene s) {
    int i = 0;
    for (auto _ : state) {
        const float a = float(i++) * 0.05f;
        s.brush->transform().localPosition = {0.25f * std::cos(a), 0.05f, 0.25f * std::sin(a)};
        eng::PaintSystem::Step();
    }
    benchmark::DoNotOptimize(s.ground->PaintedFraction());
    state.counters["paintedFraction"] = s.ground->PaintedFraction();
    eng::Engine::Get().Clear();
}

// Texels of 1 cm: the brush covers about the same 2,800 texels at every mask size.
void BM_PaintStep(benchmark::State& state) {
    Run(state, Build(int(state.range(0)), 0.01f));
}
BENCHMARK(BM_PaintStep)->Arg(128)->Arg(512)->Arg(2048);

// One 1.28-unit ground whatever the mask size: the footprint in texels grows with the mask.
void BM_PaintStepFixedGround(benchmark::State& state) {
    Run(state, Build(int(state.range(0)), 1.28f / float(state.range(0))));
}
BENCHMARK(BM_PaintStepFixedGround)->Arg(128)->Arg(512)->Arg(2048);

// One brush among many grounds along the track.
void BM_PaintStepManyGrounds(benchmark::State& state) {
    Run(state, Build(512, 0.01f, int(state.range(0))));
}
BENCHMARK(BM_PaintStepManyGrounds)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
