#include "tools/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "framework/GroundScaler.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "platform/physics/Collider.h"
#include "tools/MapCanvas.h"
#include "tools/SegmentKinds.h"
#include "tools/StartGame.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/Money.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"
#include "track/SoapGround.h"
#include "track/Traps.h"

namespace sudsrun {

namespace {

// The colours of the game's own materials, so that a map reads like the road.
constexpr Rgba kBackground{214, 226, 208};
constexpr Rgba kRoad{237, 230, 214};
constexpr Rgba kRoadEdge{150, 140, 120};
constexpr Rgba kLaneLine{205, 196, 178};
constexpr Rgba kSizeSoap{89, 191, 255};
constexpr Rgba kStrengthSoap{255, 115, 153};
constexpr Rgba kDirt{107, 77, 46};
constexpr Rgba kSizeGate{77, 153, 242};
constexpr Rgba kStrengthGate{242, 89, 77};
constexpr Rgba kCutGate{89, 89, 97};
// Hazards are yellow and black, as on the road; their sweeps and swings in dark ink.
constexpr Rgba kObstacle{255, 199, 26};
constexpr Rgba kMoving{255, 133, 15};
constexpr Rgba kTrap{255, 179, 26};
constexpr Rgba kHazardInk{70, 50, 20};
constexpr Rgba kBucket{51, 115, 217};
constexpr Rgba kCoin{255, 199, 46};
constexpr Rgba kWall{115, 92, 66};
constexpr Rgba kFinish{242, 204, 51};
constexpr Rgba kInk{40, 44, 52};
constexpr Rgba kWhite{255, 255, 255};
constexpr Rgba kPlate{255, 255, 255, 215};

// Metres shown across: the road and what stands beside it (the finish bucket).
constexpr float kHalfSpan = 8.0f;
constexpr float kRoadHalf = 5.0f;

class Painter {
  public:
    // The land in the theme's colour around the road; the margins stay light
    // so that the ruler and the labels read on every theme.
    Painter(float zMin, float zMax, float scale, Rgba land)
        : zMax_(zMax),
          s_(scale),
          canvas_(int(std::ceil(kLeft + 2.0f * kHalfSpan * scale + kRight)),
                  int(std::ceil(kTop + (zMax - zMin) * scale + kBottom)), kBackground) {
        canvas_.FillRect(X(-kHalfSpan), kTop, X(kHalfSpan), Y(zMin), land);
    }

    float X(float x) const { return kLeft + (x + kHalfSpan) * s_; }
    float Y(float z) const { return kTop + (zMax_ - z) * s_; }
    float S(float metres) const { return metres * s_; }
    float Text() const { return std::clamp(2.2f * s_, 9.0f, 13.0f); }
    float RightMargin() const { return X(kHalfSpan) + 4.0f; }
    MapCanvas& canvas() { return canvas_; }

    void Box(float x0, float z0, float x1, float z1, Rgba c) {
        canvas_.FillRect(X(x0), Y(z1), X(x1), Y(z0), c);
    }
    // A hazard: its colour striped in black, outlined.
    void Hazard(float x0, float z0, float x1, float z1, Rgba c) {
        Box(x0, z0, x1, z1, c);
        for (float x = X(x0) + 2.0f; x + 1.5f < X(x1); x += 4.0f)
            canvas_.FillRect(x, Y(z1), x + 1.5f, Y(z0), Rgba{20, 20, 20});
        canvas_.StrokeRect(X(x0), Y(z1), X(x1), Y(z0), 1.0f, Rgba{20, 20, 20});
    }
    // A label in the right margin, tied to its object by a thin line.
    void Note(const std::string& text, float x, float z, Rgba c) {
        const float y = Y(z);
        canvas_.Line(X(x), y, RightMargin(), y, 1.0f, Rgba{c.r, c.g, c.b, 120});
        canvas_.Text(text, RightMargin() + 2.0f, y + 0.35f * Text(), Text(), c);
    }

    static constexpr float kLeft = 34.0f, kRight = 92.0f, kTop = 26.0f, kBottom = 10.0f;

  private:
    float zMax_, s_;
    MapCanvas canvas_;
};

std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

Rgba ToRgba(const glm::vec4& c) {
    const auto channel = [](float v) {
        return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// The level theme's colour for one of the scenery materials, if it replaces it.
Rgba ThemeColour(const eng::Theme* theme, const std::string& material, Rgba otherwise) {
    if (!theme) return otherwise;
    for (const eng::Theme::Replacement& r : theme->materials)
        if (r.replaces == material && r.material) return ToRgba(r.material->color());
    return otherwise;
}

eng::Bounds BoundsOf(const eng::GameObject& go) {
    if (auto* c = go.GetComponentInChildren<eng::Collider>()) return c->bounds();
    eng::Bounds b;
    b.center = go.transform().position();
    return b;
}

}  // namespace

std::string DrawLoadedLevelMap(const LevelMapOptions& map, eng::Pixels& image,
                               LevelMapFrame* frame) {
    eng::Engine& engine = eng::Engine::Get();
    EX_LevelManager* levels = EX_LevelManager::Instance();
    const bool standIn = EX_LevelManager::StandIn() != nullptr;
    if (!levels || (!standIn && map.level >= levels->LevelCount()))
        return "no catalogue level " + std::to_string(map.level);

    // The road's extent, from its ground strips.
    float zMin = 1e9f, zMax = -1e9f;
    for (GroundScaler* g : engine.FindAllActive<GroundScaler>()) {
        const float z = g->transform().position().z, half = 0.5f * g->transform().lossyScale().z;
        zMin = std::min(zMin, z - half);
        zMax = std::max(zMax, z + half);
    }
    if (zMin > zMax) return "level " + std::to_string(map.level) + " has no road";
    zMin -= 2.0f;
    zMax += 2.0f;
    // The land and the road in the level's own theme.
    const auto level = standIn ? EX_LevelManager::StandIn() : levels->LoadLevel(map.level);
    const eng::Theme* theme = level ? level->theme.get() : nullptr;
    const Rgba road = ThemeColour(theme, "materials/track_ground.json", kRoad);
    Painter p(zMin, zMax, map.pixelsPerMetre,
              ThemeColour(theme, "materials/land.json", kBackground));
    if (frame) *frame = {Painter::kLeft, Painter::kTop, zMax, map.pixelsPerMetre};
    MapCanvas& c = p.canvas();
    const float t = p.Text();

    // Road, lanes and the ruler.
    for (GroundScaler* g : engine.FindAllActive<GroundScaler>()) {
        const float z = g->transform().position().z, half = 0.5f * g->transform().lossyScale().z;
        p.Box(-kRoadHalf, z - half, kRoadHalf, z + half, road);
        c.FillRect(p.X(-kRoadHalf) - 1, p.Y(z + half), p.X(-kRoadHalf), p.Y(z - half), kRoadEdge);
        c.FillRect(p.X(kRoadHalf), p.Y(z + half), p.X(kRoadHalf) + 1, p.Y(z - half), kRoadEdge);
        for (float lane : {-kRoadHalf / 3.0f, kRoadHalf / 3.0f})
            for (float d = z - half; d < z + half; d += 4.0f)
                c.Line(p.X(lane), p.Y(d), p.X(lane), p.Y(std::min(d + 2.0f, z + half)), 1.0f,
                       kLaneLine);
    }
    for (int m = int(std::ceil(zMin / 10.0f)) * 10; float(m) <= zMax; m += 10) {
        const bool major = m % 50 == 0;
        c.Line(Painter::kLeft - (major ? 8.0f : 4.0f), p.Y(float(m)), Painter::kLeft, p.Y(float(m)),
               1.0f, kInk);
        if (major) {
            const std::string label = std::to_string(m);
            c.Text(label, Painter::kLeft - 10.0f - c.TextWidth(label, t), p.Y(float(m)) + 0.35f * t,
                   t, kInk);
        }
    }
    c.Line(p.X(-kRoadHalf), p.Y(0), p.X(kRoadHalf), p.Y(0), 2.0f, Rgba{40, 160, 70});
    p.Note("start", kRoadHalf, 0.0f, Rgba{40, 120, 60});

    // Soap and dirt patches, then what stands on them.
    for (SoapGround* g : engine.FindAllActive<SoapGround>()) {
        const eng::Bounds b = BoundsOf(g->gameObject());
        const Rgba col = g->Type == SoapGroundType::Dirt       ? kDirt
                         : g->Type == SoapGroundType::Strength ? kStrengthSoap
                                                               : kSizeSoap;
        p.Box(b.min().x, b.min().z, b.max().x, b.max().z, col);
        if (g->Type == SoapGroundType::Dirt)
            for (float z = b.min().z + 1.0f; z < b.max().z; z += 2.0f)
                for (float x = b.min().x + 0.7f; x < b.max().x; x += 1.4f)
                    c.FillCircle(p.X(x), p.Y(z), std::max(1.0f, p.S(0.25f)), Rgba{70, 50, 30});
    }
    for (SecondPhaseController* w : engine.FindAllActive<SecondPhaseController>()) {
        const float z = w->transform().position().z;
        // The wall's face, then an arrow down to where the player comes back.
        using namespace WallLayout;
        const auto at = [z](double metres) { return z + float(metres); };
        p.Box(-kRoadHalf, at(kGapFrom), kRoadHalf, at(kFaceTo), kWall);
        c.StrokeRect(p.X(-kRoadHalf), p.Y(at(kFaceTo)), p.X(kRoadHalf), p.Y(at(kGapFrom)), 1.0f,
                     kInk);
        c.Line(p.X(-kRoadHalf), p.Y(z), p.X(kRoadHalf), p.Y(z), 2.0f, kWall);
        c.Label("wall", p.X(0), p.Y(at(0.5 * (kGapFrom + kFaceTo))), t, kInk, kPlate);
        c.Line(p.X(0), p.Y(at(kFaceTo + 1.0)), p.X(0), p.Y(at(kReturn - 1.0)), 1.5f, kInk);
        c.Line(p.X(0), p.Y(at(kReturn)), p.X(0) - 4, p.Y(at(kReturn - 1.5)), 1.5f, kInk);
        c.Line(p.X(0), p.Y(at(kReturn)), p.X(0) + 4, p.Y(at(kReturn - 1.5)), 1.5f, kInk);
        p.Note("wall, tier " + std::to_string(w->_squeegeeLevel), kRoadHalf, z, kInk);
    }
    for (Obstacle* ob : engine.FindAllActive<Obstacle>()) {
        const eng::GameObject& go = ob->gameObject();
        const eng::Bounds b = BoundsOf(go);
        if (Traps* trap = go.GetComponentInParent<Traps>()) {
            // A spinning bar: it sweeps the circle its ends draw round the post.
            const glm::vec3 centre = trap->transform().position();
            const float reach = std::max(std::hypot(b.max().x - centre.x, b.max().z - centre.z),
                                         std::hypot(b.min().x - centre.x, b.min().z - centre.z));
            c.FillCircle(p.X(centre.x), p.Y(centre.z), p.S(reach),
                         Rgba{kHazardInk.r, kHazardInk.g, kHazardInk.b, 50});
            c.StrokeCircle(p.X(centre.x), p.Y(centre.z), p.S(reach), 1.5f, kHazardInk);
            p.Hazard(b.min().x, b.min().z, b.max().x, b.max().z, kTrap);
            continue;
        }
        if (auto* m = go.GetComponent<ObstacleMovement>()) {
            // Its idle swing: from where it starts to its far end.
            const float x0 = m->startPosition.x + (b.center.x - go.transform().position().x);
            const float x1 = x0 + m->target.x;
            const float y = p.Y(b.center.z);
            c.FillRect(p.X(std::min(x0, x1) - b.extents.x), p.Y(b.max().z),
                       p.X(std::max(x0, x1) + b.extents.x), p.Y(b.min().z),
                       Rgba{kHazardInk.r, kHazardInk.g, kHazardInk.b, 40});
            c.Line(p.X(x0), y, p.X(x1), y, 1.5f, kHazardInk);
            for (float x : {x0, x1}) {
                const float dir = x == x0 ? 1.0f : -1.0f;
                c.Line(p.X(x), y, p.X(x) + dir * 4, y - 3, 1.5f, kHazardInk);
                c.Line(p.X(x), y, p.X(x) + dir * 4, y + 3, 1.5f, kHazardInk);
            }
            const float halfZ = std::max(b.extents.z, 3.0f / map.pixelsPerMetre);
            p.Hazard(b.min().x, b.center.z - halfZ, b.max().x, b.center.z + halfZ, kMoving);
            continue;
        }
        // To scale, but never thinner than a few pixels: a block must read as one.
        const float halfZ = std::max(b.extents.z, 3.0f / map.pixelsPerMetre);
        p.Hazard(b.min().x, b.center.z - halfZ, b.max().x, b.center.z + halfZ, kObstacle);
    }
    // Gates by the line they stand on: values on the gates where there is room,
    // else in the margin, left to right.
    std::vector<Gate*> gates = engine.FindAllActive<Gate>();
    std::stable_sort(gates.begin(), gates.end(), [](Gate* a, Gate* b) {
        const glm::vec3 pa = a->transform().position(), pb = b->transform().position();
        return pa.z != pb.z ? pa.z < pb.z : pa.x < pb.x;
    });
    const auto gateText = [](const Gate* g) {
        return std::string(g->_skill == GateSkills::Size ? "size " : "str ") +
               (g->_increase > 0 ? "+" : "") + std::to_string(g->_increase);
    };
    for (size_t i = 0; i < gates.size();) {
        size_t j = i;
        std::string line;
        bool roomy = true;
        float lastRight = -1e9f;
        for (; j < gates.size() &&
               gates[j]->transform().position().z == gates[i]->transform().position().z;
             ++j) {
            const Gate* g = gates[j];
            const eng::Bounds b = BoundsOf(g->gameObject());
            const float half = 0.5f * c.TextWidth(gateText(g), t) + 0.25f * t;
            roomy = roomy && p.X(b.center.x) - half > lastRight + 2.0f;
            lastRight = p.X(b.center.x) + half;
            line += (line.empty() ? "" : " | ") + gateText(g);
        }
        for (size_t k = i; k < j; ++k) {
            const Gate* g = gates[k];
            const eng::Bounds b = BoundsOf(g->gameObject());
            const Rgba col = g->_increase < 0                ? kCutGate
                             : g->_skill == GateSkills::Size ? kSizeGate
                                                             : kStrengthGate;
            const float z = b.center.z, half = std::max(2.0f, p.S(0.4f));
            c.FillRect(p.X(b.min().x), p.Y(z) - half, p.X(b.max().x), p.Y(z) + half, col);
            if (roomy)
                c.Label(gateText(g), p.X(b.center.x), p.Y(z) - t, t,
                        g->_increase < 0 ? Rgba{170, 30, 30} : Rgba{20, 110, 40}, kPlate);
        }
        if (!roomy) p.Note(line, kRoadHalf, gates[i]->transform().position().z, kInk);
        i = j;
    }
    for (Bucket* bucket : engine.FindAllActive<Bucket>()) {
        const glm::vec3 at = bucket->transform().position();
        c.FillCircle(p.X(at.x), p.Y(at.z), std::max(4.0f, p.S(1.6f)), kBucket);
        c.StrokeCircle(p.X(at.x), p.Y(at.z), std::max(4.0f, p.S(1.6f)), 1.0f, kInk);
        // The level its liquid starts at (1 is a full bucket).
        p.Note("bucket " + Format("%.2g", bucket->_fillRate), at.x + 1.7f, at.z, kBucket);
    }
    for (Finish* f : engine.FindAllActive<Finish>()) {
        const float z = f->transform().position().z;
        const float sq = std::max(2.0f, p.S(0.5f));
        int k = 0;
        for (float x = p.X(-kRoadHalf); x < p.X(kRoadHalf); x += sq, ++k) {
            c.FillRect(x, p.Y(z) - sq, std::min(x + sq, p.X(kRoadHalf)), p.Y(z),
                       k % 2 ? kInk : kWhite);
            c.FillRect(x, p.Y(z), std::min(x + sq, p.X(kRoadHalf)), p.Y(z) + sq,
                       k % 2 ? kWhite : kInk);
        }
        p.Note("finish", kRoadHalf, z, kInk);
        if (eng::GameObject* fb = f->_finishBucket.Get()) {
            const glm::vec3 at = fb->transform().position();
            c.FillCircle(p.X(at.x), p.Y(at.z), p.S(2.0f), kFinish);
            c.StrokeCircle(p.X(at.x), p.Y(at.z), p.S(2.0f), 1.0f, kInk);
        }
        if (eng::GameObject* d = f->_soapDebris.Get()) {
            const glm::vec3 at = d->transform().position();
            p.Box(-1.5f, at.z - 0.5f, 1.5f, at.z + 0.5f, kWhite);
            p.Note("debris: run-out", kRoadHalf, at.z, kInk);
        }
    }
    for (Money* m : engine.FindAllActive<Money>()) {
        const glm::vec3 at = m->transform().position();
        eng::Transform* parent = m->transform().parent();
        const bool final = parent && m->transform().GetSiblingIndex() == parent->childCount() - 1;
        const float r = std::max(final ? 5.0f : 3.0f, p.S(final ? 1.0f : 0.6f));
        c.FillCircle(p.X(at.x), p.Y(at.z), r, kCoin);
        c.StrokeCircle(p.X(at.x), p.Y(at.z), r, 1.0f, Rgba{150, 110, 10});
        const std::string value = Format("%.0f", m->_value);
        if (final)
            p.Note("final " + value, at.x + r / map.pixelsPerMetre, at.z, Rgba{150, 110, 10});
        else if (map.pixelsPerMetre >= 4.0f)  // each coin's value where there is room for it
            c.Text(value, p.X(at.x) + r + 1.0f, p.Y(at.z) + 0.35f * t, t, kInk);
    }
    c.Text(map.title.empty() ? "Level " + std::to_string(map.level + 1) : map.title, 6.0f, 6.0f + t,
           t + 3.0f, kInk);
    image = c.pixels();
    return {};
}

std::string DrawLevelMap(const Options& game, const LevelMapOptions& map, LevelMapFrame* frame) {
    Options o = game;
    o.headless = true;
    o.level = map.level;
    if (o.savePath.empty()) o.savePath = ":memory:";
    if (!o.seed) o.seed = 1;
    if (std::string err = StartGame(o); !err.empty()) return err;
    // One frame: every object has started, labels are written, nothing has moved.
    eng::Engine::Get().Tick(float(o.dt));
    eng::Pixels image;
    std::string err = DrawLoadedLevelMap(map, image, frame);
    StopGame();
    if (!err.empty()) return err;
    if (!eng::WritePng(map.file, image, &err))
        return err.empty() ? map.file + ": cannot be written" : err;
    return {};
}

int RunLevelMap(const Options& game, const LevelMapOptions& map) {
    // Before the level is built: a map that cannot be kept is not drawn.
    std::string err = eng::CheckWritableTarget(map.file, "the level map");
    if (err.empty()) err = DrawLevelMap(game, map);
    if (!err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace sudsrun
