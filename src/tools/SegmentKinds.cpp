#include "tools/SegmentKinds.h"

namespace sudsrun {

const std::vector<SegmentKind>& SegmentKinds() {
    static const std::vector<SegmentKind> kinds = {
        {"soap", {"length", "width"}, 2.5, "", ""},
        {"dirt", {"length", "width"}, 2.5, "templates/track/dirt_ground.json", "Dirt"},
        {"gates", {}, 3.2, "", "Gate"},
        {"obstacles", {}, 3.0, "templates/track/obstacle.json", "Obstacle"},
        {"moving",
         {"swing", "time"},
         2.0,
         "templates/track/obstacle_moving.json",
         "MovingObstacle"},
        {"trap", {"delay"}, 2.5, "templates/track/trap.json", "Trap"},
        {"bucket", {"fill"}, 2.5, "templates/track/bucket.json", "Bucket"},
        {"money", {"count", "every"}, 2.2, "templates/money.json", "Pickup"},
        {"wall", {}, 0.0, "templates/phases/second_phase_wall.json", "Wall"},
        {"finish", {}, 0.0, "templates/phases/finish.json", "Finish"},
        {"runout", {}, 0.0, "templates/money.json", "RunOut"},
    };
    return kinds;
}

const SegmentKind* FindSegmentKind(std::string_view name) {
    for (const SegmentKind& k : SegmentKinds())
        if (k.name == name) return &k;
    return nullptr;
}

std::string SegmentKindNames() {
    std::string names;
    for (const SegmentKind& k : SegmentKinds()) {
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    return names;
}

double SegmentAdvance(const SourceSegment& s) {
    if (s.what == "soap" || s.what == "dirt") return s.length;
    if (s.what == "wall") return WallLayout::kReturn;
    if (s.what == "money") return double(s.count - 1) * s.every;
    return 0.0;
}

}  // namespace sudsrun
