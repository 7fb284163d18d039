/*
 * Checks values from a level source and appends each refusal to the caller's error list, returning
 * false instead of throwing. A lane key is turned into a JSON number or string and passed to the
 * same check as a lane value, so both obey the road's width.
 */
#include "tools/SourceReader.h"

#include <cmath>
#include <cstdlib>

#include "tools/LevelSource.h"
#include "tools/SegmentKinds.h"

namespace sudsrun {

void SourceReader::Fail(const std::string& what) {
    std::string where = path_ + ": ";
    if (segment_ > 0) where += "segment " + std::to_string(segment_) + " (" + what_ + "): ";
    errors_.push_back(where + what);
}

void SourceReader::At(int segment, const std::string& what) {
    segment_ = segment;
    what_ = what;
}

bool SourceReader::Number(const Json& j, const char* key, double& out, double lo, double hi) {
    // A missing key is a success that leaves out untouched, so the caller's default stands.
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        Fail(std::string("\"") + key + "\" must be a number");
        return false;
    }
    const double d = v.get<double>();
    if (d < lo || d > hi) {
        Fail(std::string("\"") + key + "\" must lie between " + Text(lo) + " and " + Text(hi));
        return false;
    }
    out = d;
    return true;
}

// x may already be overwritten when this returns false, as with a number off the road.
bool SourceReader::Lane(const Json& v, double& x) {
    if (v.is_number()) {
        x = v.get<double>();
        if (!std::isfinite(x)) {
            Fail("lane x must be a finite number of metres");
            return false;
        }
    } else if (!v.is_string() || !LaneX(what_, v.get<std::string>(), x)) {
        Fail("unknown lane " + v.dump() + " (left, centre, right or an x in metres)");
        return false;
    }
    if (std::fabs(x) > RoadLayout::kHalfWidth) {
        Fail("lane x " + Text(x) + " is off the road (at most " + Text(RoadLayout::kHalfWidth) +
             " either side)");
        return false;
    }
    return true;
}

bool SourceReader::LaneKey(const std::string& key, double& x) {
    // Only a plain decimal number is an x ("nan", "inf" and "0x1p2" are not).
    const bool decimal =
        !key.empty() && key.find_first_not_of("+-.0123456789eE") == std::string::npos;
    char* end = nullptr;
    const double d = std::strtod(key.c_str(), &end);
    // strtod must use up the whole key: "1e" passes the character test but stops after the 1, so
    // it is looked up as a name.
    if (decimal && end == key.c_str() + key.size()) return Lane(Json(d), x);
    return Lane(Json(key), x);
}

std::string SourceReader::Text(double d) {
    // The bound keeps the cast within range: 5.0 gives "5", while 2.5 goes to the JSON writer.
    if (d == std::floor(d) && std::fabs(d) < 1e9) return std::to_string(static_cast<long long>(d));
    return Json(d).dump();
}

}  // namespace sudsrun
