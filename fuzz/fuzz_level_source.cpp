// Fuzzes the level-source reader and the builder: any text is refused with
// errors or read into a source that builds into a track template and a level
// asset, never a crash, a stack overflow or memory without bound (deep nesting,
// huge numbers, NaN lanes, endless segments). What is built is plain JSON the
// game reads again: every number in it is finite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BuiltLevelCheck.h"
#include "tools/LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    if (!sudsrun::ParseLevelSource("levels/src/level_fuzz.json", text, source, errors)) {
        if (errors.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!errors.empty()) __builtin_trap();
    builtlevel::TrapUnlessBuildsFinite(source);
    return 0;
}
