// Fuzzes the input-trace reader: any bytes give a trace or readable errors,
// never a crash; a trace that parses plays its frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/InputTrace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = eng::InputTrace::Parse(text, "fuzz");
    if (!parsed.trace) {
        // Errors are lines of printable text, at most twenty and a count.
        if (parsed.errors.empty() || parsed.errors.size() > 21) __builtin_trap();
        return 0;
    }
    const long last = parsed.trace->LastFrame();
    // Plays the first frames of the trace (an empty engine: input only).
    eng::Input::PlayTrace(parsed.trace);
    for (long f = 0; f < 8 && f <= last; ++f) eng::Engine::Get().Tick(1.0f / 60.0f);
    eng::Input::StopTrace();
    eng::Engine::Get().Clear();
    return 0;
}
