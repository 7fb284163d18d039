#include "tools/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "framework/GroundScaler.h"
#include "platform/core/Engine.h"
#include "platform/core/WholeFile.h"
#include "tools/MapPainter.h"
#include "tools/SegmentKinds.h"
#include "tools/StartGame.h"

namespace sudsrun {

namespace {

// The colours of the game's own road, so that a map reads like the road.
constexpr Rgba kRoad{237, 230, 214};
constexpr Rgba kRoadEdge{150, 140, 120};
constexpr Rgba kLaneLine{205, 196, 178};
constexpr float kRoadHalf = MapPainter::kRoadHalf;
using MapColours::kBackground;
using MapColours::kInk;

// Clamps before scaling, since a channel outside 0 to 1 would not fit a byte; 0.5 becomes 128. The
// colour's own alpha is dropped and the result is opaque.
Rgba ToRgba(const glm::vec4& c) {
    const auto channel = [](float v) {
        return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// The level theme's colour for one of the scenery materials, if it replaces it.
Rgba ThemeColour(const eng::Theme* theme, const std::string& material, Rgba otherwise) {
    if (!theme) return otherwise;
    // The first replacement that names the material and has one set wins; an entry without a
    // material is passed over.
    for (const eng::Theme::Replacement& r : theme->materials)
        if (r.replaces == material && r.material) return ToRgba(r.material->color());
    return otherwise;
}

}  // namespace

std::string DrawLevelMap(const Options& game, const LevelMapOptions& map, LevelMapFrame* frame) {
    Options o = game;
    o.headless = true;
    o.level = map.level;
    if (o.savePath.empty()) o.savePath = ":memory:";
    if (!o.seed) o.seed = 1;
    if (std::string err = StartGame(o); !err.empty()) return err;
    eng::Engine& engine = eng::Engine::Get();
    // One frame: every object has started, labels are written, nothing has moved.
    engine.Tick(float(o.dt));
    EX_LevelManager* levels = EX_LevelManager::Instance();
    const bool standIn = EX_LevelManager::StandIn() != nullptr;
    if (!levels || (!standIn && map.level >= levels->LevelCount())) {
        StopGame();
        return "no catalogue level " + std::to_string(map.level);
    }

    // The road's extent, from its ground strips.
    float zMin = 1e9f, zMax = -1e9f;
    for (GroundScaler* g : engine.FindAllActive<GroundScaler>()) {
        const float z = g->transform().position().z, half = 0.5f * g->transform().lossyScale().z;
        zMin = std::min(zMin, z - half);
        zMax = std::max(zMax, z + half);
    }
    if (zMin > zMax) {
        StopGame();
        return "level " + std::to_string(map.level) + " has no road";
    }
    zMin -= 2.0f;
    zMax += 2.0f;
    // The land and the road in the level's own theme.
    const auto level = standIn ? EX_LevelManager::StandIn() : levels->LoadLevel(map.level);
    const eng::Theme* theme = level ? level->theme.get() : nullptr;
    const Rgba road = ThemeColour(theme, "materials/track_ground.json", kRoad);
    MapPainter p(zMin, zMax, map.pixelsPerMetre,
                 ThemeColour(theme, "materials/land.json", kBackground));
    if (frame) *frame = {MapPainter::kLeft, MapPainter::kTop, zMax, map.pixelsPerMetre};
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
        c.Line(MapPainter::kLeft - (major ? 8.0f : 4.0f), p.Y(float(m)), MapPainter::kLeft,
               p.Y(float(m)), 1.0f, kInk);
        if (major) {
            const std::string label = std::to_string(m);
            c.Text(label, MapPainter::kLeft - 10.0f - c.TextWidth(label, t),
                   p.Y(float(m)) + 0.35f * t, t, kInk);
        }
    }
    c.Line(p.X(-kRoadHalf), p.Y(0), p.X(kRoadHalf), p.Y(0), 2.0f, Rgba{40, 160, 70});
    p.Note("start", kRoadHalf, 0.0f, Rgba{40, 120, 60});

    // Every kind's objects, a layer at a time (what stands on the road over the
    // patches), each layer's in the order the game made them.
    int top = 0;
    for (const SegmentKind& k : SegmentKinds()) top = std::max(top, k.mapLayer);
    const std::vector<eng::Component*> made = engine.FindAllActive<eng::Component>();
    for (int layer = 0; layer <= top; ++layer)
        for (const eng::Component* component : made)
            for (const SegmentKind& k : SegmentKinds())
                if (k.mapLayer == layer && k.owns(*component)) {
                    k.draw(p, *component);
                    break;
                }
    c.Text(map.title.empty() ? "Level " + std::to_string(map.level + 1) : map.title, 6.0f, 6.0f + t,
           t + 3.0f, kInk);

    StopGame();
    std::string err;
    if (!eng::WritePng(map.file, c.pixels(), &err))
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
