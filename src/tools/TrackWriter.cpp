/*
 * Rounds and shapes the JSON of placed things, and keeps the name counts and run-out that build up
 * from one call to the next.
 */
#include "tools/TrackWriter.h"

#include <algorithm>
#include <cmath>

namespace sudsrun {

TrackWriter::Json TrackWriter::R(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // 2.0004 rounds to 2 and is written as 2, while 1.2344 is written as 1.234. The bound keeps
    // the cast within long long.
    if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}

TrackWriter::Json TrackWriter::Vec(double x, double y, double z) {
    return Json::array({R(x), R(y), R(z)});
}

std::vector<SourcePiece> TrackWriter::Sorted(std::vector<SourcePiece> pieces) {
    // Stable, so pieces with equal x keep their source order.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const SourcePiece& a, const SourcePiece& b) { return a.x < b.x; });
    return pieces;
}

TrackWriter::Json TrackWriter::Instance(const std::string& tpl, const std::string& name,
                                        Json position, const Json& rootOverrides) {
    Json j;
    j["template"] = tpl;
    j["name"] = name;
    j["position"] = std::move(position);
    if (!rootOverrides.empty()) j["overrides"] = {{".", rootOverrides}};
    return j;
}

std::string TrackWriter::Name(const std::string& base) {
    // A new base starts from 0, so "Wall" gives "Wall1", then "Wall2".
    return base + std::to_string(++counts_[base]);
}

void TrackWriter::SetRunOut(Json group, double lastPickupZ) {
    runOut_ = std::move(group);
    if (!runOutEnd_) runOutEnd_ = lastPickupZ;
}

}  // namespace sudsrun
