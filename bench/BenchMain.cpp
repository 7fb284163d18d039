// The benchmarks' main: the component types are registered once, as the game's
// own main does, before any benchmark loads a scene or a template.
#include <benchmark/benchmark.h>

#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
