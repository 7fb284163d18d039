#include "tools/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/SegmentKinds.h"

namespace sudsrun {

namespace {

using Json = nlohmann::ordered_json;

// A small generator of our own, so that a seed draws the same level on every
// build and platform (the standard distributions are not the same everywhere).
class Dice {
  public:
    Dice(uint32_t seed, int difficulty)
        : state_(uint64_t(seed) * 0x9E3779B97F4A7C15ull ^ uint64_t(difficulty) << 40) {
        Next();
    }
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The next draw, without taking it.
    uint64_t Peek() const {
        Dice copy = *this;
        return copy.Next();
    }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[size_t(Int(0, int(from.size()) - 1))];
    }

  private:
    uint64_t state_;
};

// What each difficulty has, as the thirty levels bring it in.
struct Mechanics {
    bool gates, cuts, obstacles, movers, dirt, money;
    int walls;
    explicit Mechanics(int d)
        : gates(d >= 2),
          cuts(d >= 3),
          obstacles(d >= 4),
          movers(d >= 5),
          dirt(d >= 6),
          money(d >= 9),
          walls(d >= 10  ? 3
                : d >= 8 ? 2
                : d >= 7 ? 1
                         : 0) {}
};

// Seconds the bot takes per metre of track, walls included, as the thirty levels
// play; the drawn length aims inside the 25 to 60 s band and the proof checks it.
constexpr double kSecondsPerMetre = 0.147;
constexpr double kWallMetres = WallLayout::kReturn;
constexpr double kWallSeconds = 9.5;  // a wall's road and its descent
// The run-out's five pickups, from the finish to the last.
constexpr double kRunOutMetres = RunOutLayout::kFirst + 4 * RunOutLayout::kEvery;
constexpr double kClosingMetres = 30.0;
constexpr double kStageMetres = 42.0;  // a stage as drawn, on average
constexpr double kBucketToWall = WallLayout::kAfterBucket;

// Compact one-line JSON with a space after each colon and comma, as the
// hand-written sources are laid out.
std::string Line(const Json& j) {
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            if (!first) s += ", ";
            first = false;
            s += Json(k).dump() + ": " + Line(v);
        }
        return s + "}";
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + Line(j[i]);
        return s + "]";
    }
    return j.dump();
}

class Drawer {
  public:
    Drawer(uint32_t seed, int difficulty)
        : dice_(seed, difficulty), d_(difficulty), has_(difficulty) {
        owed_ = Newest();
    }

    Json Draw() {
        const double seconds = 31.0 + 2.4 * double(d_ - 1) + double(dice_.Int(-2, 2)) -
                               double(has_.walls) * kWallSeconds;
        const double metres = seconds / kSecondsPerMetre - kRunOutMetres - kClosingMetres;
        Opening();
        const double left = metres - z_;
        const int stages = std::max({2, has_.walls, int(std::lround(left / kStageMetres))});
        // The walls spread over the stages, each after its own; the last may close the road.
        std::vector<int> wallAfter;
        wallAfter.reserve(size_t(std::max(0, has_.walls)));
        for (int w = 0; w < has_.walls; ++w)
            wallAfter.push_back(stages - 1 - (has_.walls - 1 - w) * stages / has_.walls);
        int wallsPlaced = 0;
        for (int i = 0; i < stages; ++i) {
            Stage();
            for (int at : wallAfter)
                if (at == i) Wall(wallsPlaced++);
        }
        Closing();

        Json root;
        root["name"] = "Drawn" + std::to_string(d_);
        root["purpose"] = Purpose();
        root["theme"] = dice_.Pick<std::string>({"meadow", "sunset", "seaside", "dusk"});
        root["track"] = track_;
        return root;
    }

  private:
    std::string Side() { return dice_.Chance(50) ? "left" : "right"; }
    static std::string Other(const std::string& side) { return side == "left" ? "right" : "left"; }
    std::string Kind() { return dice_.Chance(50) ? "size" : "strength"; }

    void Add(Json seg, int ground, double length = 0.0) {
        Json j;
        j["ground"] = ground;
        for (auto& [k, v] : seg.items()) j[k] = v;
        track_.push_back(std::move(j));
        z_ += ground + length;
    }
    bool Has(const std::string& what) const {
        return std::find(used_.begin(), used_.end(), what) != used_.end();
    }
    void Used(const std::string& what) {
        if (std::find(used_.begin(), used_.end(), what) == used_.end()) used_.push_back(what);
    }

    void Soap(int ground, Json lanes, int length) {
        Used("soap");
        Add({{"soap", std::move(lanes)}, {"length", length}}, ground, length);
    }

    void Opening() {
        if (d_ == 1) {
            Soap(10, {{"centre", "size"}}, 18);
            Soap(8, {{Side(), "size"}}, 16);
            return;
        }
        if (dice_.Chance(50))
            Soap(dice_.Int(8, 10), {{"left", "size"}, {"right", "strength"}}, dice_.Int(14, 18));
        else
            Soap(dice_.Int(8, 10), {{Side(), Kind()}}, dice_.Int(16, 20));
    }

    // The newest thing this difficulty brings in: every level of it has one.
    std::string Newest() const {
        switch (d_) {
            case 2:
                return "gates";
            case 3:
                return "cut gates";
            case 4:
                return "obstacles";
            case 5:
                return dice_.Peek() % 2 ? "moving" : "trap";
            case 9:
                return "money";
            default:
                return {};
        }
    }

    // Something between the soap and the road ahead, from what the difficulty has.
    void Challenge() {
        std::vector<std::string> pool;
        if (has_.gates) pool.insert(pool.end(), 2, "gates");
        if (has_.obstacles) pool.insert(pool.end(), 2, "obstacles");
        if (has_.movers) pool.insert(pool.end(), {"moving", "trap"});
        if (has_.money) pool.push_back("money");
        if (pool.empty()) return;
        std::string what = dice_.Pick(pool);
        if (!owed_.empty()) {
            what = owed_ == "cut gates" ? "gates" : owed_;
            owed_.clear();
        }
        const int ground = dice_.Int(4, 7);
        if (what == "gates") {
            const int n = 10 * dice_.Int(2, 3);
            Json gates;
            if (has_.cuts && (d_ == 3 || dice_.Chance(60))) {
                const std::string kind = Kind(), up = Side();
                gates[up] = kind + " +" + std::to_string(n);
                gates[Other(up)] = kind + " -" + std::to_string(10 * dice_.Int(1, 3));
                Used("cut gates");
            } else {
                const std::string sizeSide = Side();
                gates[sizeSide] = "size +" + std::to_string(n);
                gates[Other(sizeSide)] = "strength +" + std::to_string(n);
            }
            Used("gates");
            Add({{"gates", gates}}, ground);
        } else if (what == "obstacles") {
            const int shape = dice_.Int(0, 2);
            Json lanes = shape == 0   ? Json("centre")
                         : shape == 1 ? Json::array({"left", "right"})
                                      : Json(Side());
            Used("obstacles");
            Add({{"obstacles", lanes}}, ground);
        } else if (what == "moving") {
            Moving(ground);
        } else if (what == "trap") {
            Trap(ground);
        } else {
            // Rows of money weaving from one side to the other.
            const std::string first = Side();
            const int value = 5 * dice_.Int(1, 3);
            Add({{"money", {{first, value}}}, {"count", 3}, {"every", 5}}, ground, 10);
            Add({{"money", {{Other(first), value}}}, {"count", 3}, {"every", 5}}, 5, 10);
            Used("money on the road");
        }
    }
    void Moving(int ground) {
        Used("moving obstacles");
        if (dice_.Chance(50))
            Add({{"moving", -3}, {"swing", 5}, {"time", 1}}, ground);
        else
            Add({{"moving", "left"}}, ground);
    }
    void Trap(int ground) {
        Used("traps");
        Add({{"trap", Side()}, {"delay", dice_.Chance(50) ? 0.5 : 1.0}}, ground);
    }

    void Stage() {
        if (!owed_.empty() || dice_.Chance(35 + 5 * d_)) Challenge();
        const std::string side = Side();
        // With two walls or more the stages between them are short, as on the
        // thirty levels: the walls take the time.
        const int shorter = has_.walls >= 2 ? 4 : 0;
        if (dice_.Chance(30))
            Soap(dice_.Int(4, 8), {{"left", "size"}, {"right", "strength"}},
                 dice_.Int(12, 18) - shorter);
        else
            Soap(dice_.Int(4, 8), {{side, Kind()}}, dice_.Int(14, 20) - shorter);
        if (has_.dirt && (d_ == 6 ? !Has("dirt") : dice_.Chance(40))) {
            Used("dirt");
            const int length = dice_.Int(8, 12);
            Add({{"dirt", Side()}, {"length", length}}, 4, length);
            Soap(4, {{side, Kind()}}, dice_.Int(8, 12));
        }
        // A sweeping bar or swinging block in front of the bucket now and then.
        if (has_.movers && dice_.Chance(25)) {
            if (dice_.Chance(50))
                Moving(4);
            else
                Trap(4);
        }
        Used("buckets");
        const double fill = 0.1 * double(dice_.Int(6, 8));
        Add({{"bucket", side}, {"fill", std::round(fill * 10.0) / 10.0}}, dice_.Int(4, 8));
    }

    void Wall(int index) {
        // Every wall after the first starts a tier up.
        const int tier = has_.walls >= 2 && index >= 1 ? 2 : 1;
        const int ground = int(kBucketToWall) + dice_.Int(0, 2);
        Add({{"wall", tier}}, ground, kWallMetres);
        ++walls_;
    }

    void Closing() {
        Soap(dice_.Int(2, 6), {{"left", "size"}, {"right", "strength"}}, 8);
        Add({{"finish", true}}, dice_.Int(12, 16));
        const double b = 5.0 * std::round((10.0 + 2.0 * double(d_ - 1)) / 5.0);
        Json runout = Json::array();
        for (double f : {1.0, 1.5, 2.0, 2.5, 4.0})
            runout.push_back(int(5.0 * std::round(b * f / 5.0)));
        track_.push_back({{"runout", runout}});
    }

    std::string Purpose() const {
        std::string s = "Drawn by the level generator at difficulty " + std::to_string(d_) + ": ";
        for (size_t i = 0; i < used_.size(); ++i) s += (i ? ", " : "") + used_[i];
        if (walls_ > 0) s += walls_ == 1 ? ", a wall" : ", " + std::to_string(walls_) + " walls";
        return s + ".";
    }

    Dice dice_;
    int d_;
    Mechanics has_;
    Json track_ = Json::array();
    double z_ = 0.0;
    int walls_ = 0;
    std::vector<std::string> used_;
    std::string owed_;  // the newest mechanic, until it is placed
};

}  // namespace

std::string DrawLevelSource(uint32_t seed, int difficulty) {
    difficulty = std::clamp(difficulty, kLeastDifficulty, kMostDifficulty);
    const Json root = Drawer(seed, difficulty).Draw();
    std::string text = "{\n";
    for (const char* key : {"name", "purpose", "theme"})
        text += "  " + Json(key).dump() + ": " + root[key].dump() + ",\n";
    text += "  \"track\": [\n";
    const Json& track = root["track"];
    for (size_t i = 0; i < track.size(); ++i)
        text += "    " + Line(track[i]) + (i + 1 < track.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

}  // namespace sudsrun
