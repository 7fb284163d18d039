// Fuzzes the level-source reader and the builder: any text is refused with
// errors or read into a source that builds into a track template and a level
// asset, never a crash, a stack overflow or memory without bound (deep nesting,
// huge numbers, NaN lanes, endless segments). What is built is plain JSON the
// game reads again: every number in it is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/LevelBuilder.h"
#include "tools/LevelSource.h"

namespace {

bool AllFinite(const nlohmann::json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const auto& child : j)
            if (!AllFinite(child)) return false;
    return !j.is_null();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    if (!sudsrun::ParseLevelSource("levels/src/level_fuzz.json", text, source, errors)) {
        if (errors.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!errors.empty()) __builtin_trap();
    for (const std::string& built :
         {sudsrun::BuildTrackTemplate(source), sudsrun::BuildLevelAsset(source)}) {
        const auto json = nlohmann::json::parse(built, nullptr, false);
        if (json.is_discarded() || !AllFinite(json)) __builtin_trap();
    }
    return 0;
}
