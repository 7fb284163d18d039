#pragma once
// What the level harnesses ask of a source the reader took: it builds into a
// track template and a level asset that are plain JSON the game reads again,
// with every number in them finite. Anything else stops the harness.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/LevelBuilder.h"
#include "tools/LevelSource.h"

namespace builtlevel {

inline bool AllFinite(const nlohmann::json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const auto& child : j)
            if (!AllFinite(child)) return false;
    return !j.is_null();
}

inline void TrapUnlessBuildsFinite(const sudsrun::LevelSource& source) {
    for (const std::string& built :
         {sudsrun::BuildTrackTemplate(source), sudsrun::BuildLevelAsset(source)}) {
        const auto json = nlohmann::json::parse(built, nullptr, false);
        if (json.is_discarded() || !AllFinite(json)) __builtin_trap();
    }
}

}  // namespace builtlevel
