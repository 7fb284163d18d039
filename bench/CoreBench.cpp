// Engine core: an empty frame over many objects, and a manager lookup.
#include <benchmark/benchmark.h>

#include "framework/Singleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Times whole engine ticks and singleton lookups on the one shared engine, which each benchmark
// clears before building its objects and again after timing.
class Idle : public eng::Component {
  public:
    void OnFrame() override { benchmark::DoNotOptimize(this); }
};

void BM_EmptyFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine& e = eng::Engine::Get();
    e.Clear();
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("o")->AddComponent<Idle>();
    // One untimed tick keeps any first-frame work out of the measured loop.
    e.Tick(1.0f / 60);
    for (auto _ : state) e.Tick(1.0f / 60);
    e.Clear();
}
// The time is per tick over 1000 objects, so 50 us means 50 ns each.
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Manager : public Singleton<Manager> {};

void BM_ComponentLookup(benchmark::State& state) {
    eng::Engine& e = eng::Engine::Get();
    e.Clear();
    e.CreateObject("m")->AddComponent<Manager>();
    for (auto _ : state) benchmark::DoNotOptimize(Manager::Instance());
    e.Clear();
}
BENCHMARK(BM_ComponentLookup);

}  // namespace
