// Per-frame cost of stepping N float tweens (out-quad, 1/60 s per step): our
// tween layer, the plain loop one would write by hand for the same job, and
// tweeny. Tweens last 60 s and start over when they reach the end, so every
// step does real work. Read ns_per_tween side by side from one run.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>  // tweeny's headers lean on it without including it
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kDuration = 60.0f;

void Report(benchmark::State& state) {
    const auto n = state.iterations() * state.range(0);
    state.SetItemsProcessed(n);
    state.counters["ns_per_tween"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenUpdate(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::Engine::Get().Clear();
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i) {
        values[i] = float(i % 7);
        eng::Tweens::To(&values[i], 100.0f + float(i % 13), kDuration).SetLoops(-1);
    }
    eng::Tweens::Update(kStep);  // starts them (reads start values)
    for (auto _ : state) {
        eng::Tweens::Update(kStep);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state);
    eng::Engine::Get().Clear();
}

// What a hand-written loop for the same job looks like: one record per tween,
// write through a pointer, start over at the end.
void BM_NaiveTweenLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    struct Naive {
        float* out;
        float from, to, elapsed, duration;
    };
    std::vector<float> values(n);
    std::vector<Naive> tweens(n);
    for (int i = 0; i < n; ++i) {
        values[i] = float(i % 7);
        tweens[i] = {&values[i], values[i], 100.0f + float(i % 13), 0.0f, kDuration};
    }
    for (auto _ : state) {
        for (Naive& t : tweens) {
            t.elapsed += kStep;
            if (t.elapsed >= t.duration) t.elapsed -= t.duration;
            const float p = t.elapsed / t.duration;
            *t.out = t.from + (t.to - t.from) * p * (2.0f - p);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_TweenyUpdate(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<float> values(n);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    for (int i = 0; i < n; ++i) {
        values[i] = float(i % 7);
        tweens.push_back(tweeny::from(values[i])
                             .to(100.0f + float(i % 13))
                             .during(uint16_t(kDuration * 1000))
                             .via(tweeny::easing::quadraticOut));
    }
    const float dp = kStep / kDuration;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            auto& t = tweens[i];
            if (t.progress() >= 1.0f) t.seek(0.0f, true);
            values[i] = t.step(dp);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

}  // namespace

BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NaiveTweenLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TweenyUpdate)->Arg(100)->Arg(1000)->Arg(10000);
