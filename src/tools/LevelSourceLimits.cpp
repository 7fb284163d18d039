/*
 * Measures a level source against its bounds in two passes, each returning an empty text or the
 * first excess it meets. The first scans raw characters, so it can run ahead of the parser; the
 * second walks the parsed tree. A missing track or a segment that is not an object passes here,
 * since the reader reports those itself.
 */
#include "tools/LevelSourceLimits.h"

namespace sudsrun {

std::string SourceTextBeyondLimits(const std::string& text) {
    if (text.size() > kMostSourceBytes)
        return "is " + std::to_string(text.size()) + " bytes; a level source is at most " +
               std::to_string(kMostSourceBytes);
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and a bracket behind it is still not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Sixteen open levels pass; the seventeenth is refused.
            if (++depth > kMostSourceDepth)
                return "nests lists and objects more than " + std::to_string(kMostSourceDepth) +
                       " deep";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

std::string SourceTreeBeyondLimits(const nlohmann::ordered_json& root) {
    const auto track = root.find("track");
    if (track == root.end() || !track->is_array()) return {};
    if (track->size() > kMostSegments)
        return "the track has " + std::to_string(track->size()) + " segments; at most " +
               std::to_string(kMostSegments);
    long pickups = 0;
    int number = 0;
    for (const auto& segment : *track) {
        ++number;
        if (!segment.is_object()) continue;
        for (const auto& [key, value] : segment.items()) {
            if (!value.is_array() && !value.is_object()) continue;
            const std::string at = "segment " + std::to_string(number) + " (" + key + "): ";
            const size_t most = key == "runout" ? kMostRunoutValues : kMostPiecesPerSegment;
            if (value.size() > most)
                return at + "\"" + key + "\" lists " + std::to_string(value.size()) +
                       " things; at most " + std::to_string(most);
            // A row of money repeats its pieces count times: two lanes with count 4 add 8 pickups.
            // A count that is not a number from 1 to 1e6 is taken as 1 here; the upper bound also
            // keeps the product, at most 12 times 1e6, within a long.
            long count = 1;
            if (key == "money") {
                const auto c = segment.find("count");
                if (c != segment.end() && c->is_number() && c->get<double>() >= 1.0 &&
                    c->get<double>() <= 1e6)
                    count = long(c->get<double>());
            }
            if (key == "money" || key == "runout") pickups += long(value.size()) * count;
            if (pickups > kMostPickups)
                return at + "the level has more than " + std::to_string(kMostPickups) +
                       " money pickups";
        }
    }
    return {};
}

}  // namespace sudsrun
