// The bounds of a level source: each is refused with an error that names it,
// however the source came (hand-written or generated), and a source at a bound
// still reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "tools/LevelSource.h"
#include "tools/LevelSourceLimits.h"

namespace content {
namespace {

using namespace sudsrun;

// A level source whose track is `before` segments of `segment`, then a finish
// and a run-out of `runout`.
std::string Source(int before, const std::string& segment, const std::string& runout = "[10]") {
    // Each copy carries its own comma, so the list stays valid JSON even with no copies, and the
    // track comes to before + 2 segments.
    std::string track;
    for (int i = 0; i < before; ++i) track += segment + ",";
    return R"({"name": "L", "purpose": "bounds", "theme": "meadow", "track": [)" + track +
           R"({"ground": 16, "finish": true}, {"runout": )" + runout + "}]}";
}

// Spaces the lanes 0.5 apart from -4, so none repeats: 12 lanes end at 1.5 and 13 at 2.0, which
// leaves the count as the difference under test.
std::string Lanes(int n) {
    std::string lanes;
    for (int i = 0; i < n; ++i) lanes += (i ? ", " : "") + std::to_string(-4.0 + 0.5 * i);
    return "[" + lanes + "]";
}

std::string Values(int n) {
    std::string values;
    for (int i = 0; i < n; ++i) values += (i ? ", " : "") + std::to_string(i + 1);
    return "[" + values + "]";
}

// One case of the table; source is an owned string because the cases are assembled at run time.
struct Bound {
    const char* name;
    std::string source;
    const char* error;  // "" : the source reads
};

TEST(LevelSourceLimits, EachBoundIsAClearErrorAndTheBoundItselfReads) {
    const std::string obstacle = R"({"ground": 1, "obstacles": ["left"]})";
    // Two lanes of 50 make 100 pickups a segment, so 20 segments reach 2000 and the 21st goes past
    // it.
    const std::string money = R"({"ground": 1, "money": {"left": 10, "right": 10}, "count": 50})";
    // The finish and the run-out count as segments, so kMostSegments - 2 obstacles fill the track
    // to 500 and one more makes 501. The overlong source is a complete one with kMostSourceBytes
    // spaces added, which puts it over the bound whatever the length of the JSON before them.
    const Bound bounds[] = {
        {"most segments", Source(int(kMostSegments) - 2, obstacle), ""},
        {"a segment past the most", Source(int(kMostSegments) - 1, obstacle),
         "the track has 501 segments; at most 500"},
        {"most things across", Source(1, R"({"ground": 1, "obstacles": )" + Lanes(12) + "}"), ""},
        {"a thing past the most", Source(1, R"({"ground": 1, "obstacles": )" + Lanes(13) + "}"),
         "segment 1 (obstacles): \"obstacles\" lists 13 things; at most 12"},
        {"most run-out values", Source(0, "", Values(100)), ""},
        {"a run-out value past the most", Source(0, "", Values(101)),
         "lists 101 things; at most 100"},
        {"too many pickups", Source(21, money),
         "segment 21 (money): the level has more than 2000 money pickups"},
        {"nested too deep", Source(0, "", std::string(17, '[') + std::string(17, ']')),
         "nests lists and objects more than 16 deep"},
        {"a source too long", Source(0, "") + std::string(kMostSourceBytes, ' '), "is 262"},
        {"a money value too large", Source(1, R"({"ground": 1, "money": {"left": 1000001}})"),
         "a money value is a positive number up to 1000000"},
        {"a lane that is not a number", Source(1, R"({"ground": 1, "gates": {"inf": "size +20"}})"),
         "unknown lane \"inf\""},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        LevelSource source;
        std::vector<std::string> errors;
        // The path serves as a label for the messages; the text parsed is b.source.
        const bool read = ParseLevelSource("levels/src/bounds.json", b.source, source, errors);
        if (!*b.error) {
            EXPECT_TRUE(read) << (errors.empty() ? "" : errors.front());
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(b.error), std::string::npos) << errors.front();
        // rfind from position 0 can match only at the start, so this checks that the path opens
        // the message.
        EXPECT_EQ(errors.front().rfind("levels/src/bounds.json: ", 0), 0u) << errors.front();
    }
}

}  // namespace
}  // namespace content
