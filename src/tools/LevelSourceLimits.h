#pragma once
// The most a level source may hold. A source is small (the shipped ones are a
// few kilobytes, two dozen segments); these bounds keep a wrong or hostile one,
// hand-written or generated, from taking the builder's memory or the reader's
// stack: each is refused with an error naming the bound.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Error.h"

namespace sudsrun {

inline constexpr size_t kMostSourceBytes = size_t{256} * 1024;
inline constexpr int kMostSourceDepth = 16;          // nested lists and objects
inline constexpr size_t kMostSegments = 500;         // segments on one track
inline constexpr size_t kMostPiecesPerSegment = 12;  // things across the road in one segment
inline constexpr long kMostPickups = 2000;           // money pickups in one level
inline constexpr size_t kMostRunoutValues = 100;     // pickups of the run-out
inline constexpr double kMostMoneyValue = 1e6;       // one pickup's money

// Size and nesting, checked on the text before it is parsed: "" when within.
[[nodiscard]] eng::Error SourceTextBeyondLimits(const std::string& text);
// Segments, things per segment, pickups and run-out values, checked on the
// parsed source before it is read: "" when within, else what is beyond,
// naming the segment as the reader's errors do ("segment 4 (obstacles): ...").
[[nodiscard]] eng::Error SourceTreeBeyondLimits(const nlohmann::ordered_json& root);

}  // namespace sudsrun
