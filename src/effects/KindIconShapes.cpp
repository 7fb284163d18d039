#include "effects/KindIconShapes.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/media/MeshDetail.h"
#include "platform/media/MeshWeld.h"

namespace KindIconShapes {

namespace {

constexpr float kPi = 3.14159265358979f;
// The shop cards' pictures are drawn in half the card's shorter side; on the
// plate each is scaled so that its farthest point (the arrows' tips at 1.3, the
// bolt's ends at 0.96) keeps a rim of the plate round it.
std::vector<Triangle> Scaled(std::vector<Triangle> tris, float fit) {
    for (Triangle& t : tris)
        for (glm::vec2& p : t) p *= fit;
    return tris;
}

// A bar from `a` to `b` along `d` (unit), `half` wide either side, as two triangles.
void Bar(std::vector<Triangle>& out, glm::vec2 d, float a, float b, float half) {
    const glm::vec2 n(-d.y, d.x);
    const glm::vec2 p0 = d * a - n * half, p1 = d * b - n * half, p2 = d * b + n * half,
                    p3 = d * a + n * half;
    out.push_back({p0, p1, p2});
    out.push_back({p0, p2, p3});
}

std::vector<Triangle> SizeOutline() {
    // Four arrows along the diagonals: a head from 0.84 to the tip at 1.3, a shaft from 0.32.
    std::vector<Triangle> out;
    for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        d = glm::normalize(d);
        const glm::vec2 n(-d.y, d.x);
        out.push_back({d * 1.3f, d * 0.84f + n * 0.34f, d * 0.84f - n * 0.34f});
        Bar(out, d, 0.32f, 0.92f, 0.09f);
    }
    return Scaled(out, 0.84f / 1.3f);
}

std::vector<Triangle> StrengthOutline() {
    // Two slanted halves meeting in the middle.
    return Scaled({{glm::vec2(0.32f, 0.96f), glm::vec2(-0.52f, -0.13f), glm::vec2(0.22f, -0.13f)},
                   {glm::vec2(-0.32f, -0.96f), glm::vec2(0.52f, 0.13f), glm::vec2(-0.22f, 0.13f)}},
                  0.8f);
}

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Inside(const Triangle& t, glm::vec2 p) {
    const float d0 = Cross(t[1] - t[0], p - t[0]), d1 = Cross(t[2] - t[1], p - t[1]),
                d2 = Cross(t[0] - t[2], p - t[2]);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// Both windings of every triangle, so the flat shape shows from either side.
eng::MeshPtr Flat(const std::vector<Triangle>& tris, const std::string& name) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    for (const Triangle& t : tris) {
        const auto first = uint32_t(m->vertices.size());
        for (const glm::vec2& p : t) {
            m->vertices.emplace_back(p.x, p.y, 0.0f);
            m->normals.emplace_back(0.0f, 0.0f, -1.0f);
            m->uv.emplace_back(0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y);
        }
        m->triangles.insert(m->triangles.end(), {first, first + 1, first + 2});
        m->triangles.insert(m->triangles.end(), {first, first + 2, first + 1});
    }
    // Neighbouring triangles (the plate's fan, the pictures' strips) share their corners.
    eng::WeldEqualVertices(*m);
    m->RecalculateBounds();
    return m;
}

}  // namespace

const std::vector<Triangle>& Outline(GateSkills kind) {
    static const std::vector<Triangle> size = SizeOutline(), strength = StrengthOutline();
    return kind == GateSkills::Size ? size : strength;
}

bool Covers(GateSkills kind, glm::vec2 p) {
    for (const Triangle& t : Outline(kind))
        if (Inside(t, p)) return true;
    return false;
}

const eng::MeshPtr& IconMesh(GateSkills kind) {
    static const eng::MeshPtr size = Flat(Outline(GateSkills::Size), "icon:size"),
                              strength = Flat(Outline(GateSkills::Strength), "icon:strength");
    return kind == GateSkills::Size ? size : strength;
}

const eng::MeshPtr& PlateMesh() {
    static const eng::MeshPtr plate = [] {
        auto disc = [](int sides, const std::string& name) {
            std::vector<Triangle> fan;
            for (int i = 0; i < sides; ++i) {
                const float a = 2.0f * kPi * float(i) / float(sides),
                            b = 2.0f * kPi * float(i + 1) / float(sides);
                fan.push_back({glm::vec2(0.0f), glm::vec2(std::cos(a), std::sin(a)),
                               glm::vec2(std::cos(b), std::sin(b))});
            }
            return Flat(fan, name);
        };
        eng::MeshPtr fine = disc(32, "icon:plate");
        // Most plates are a few pixels across: fewer sides there, the outline kept (one
        // coarser form: each drawn is a draw of its own).
        eng::AttachRoundDetail(*fine, 1.0f, glm::vec3(1.0f, 1.0f, 0.0f), {12}, [&](int sides) {
            return disc(sides, "icon:plate-" + std::to_string(sides));
        });
        return fine;
    }();
    return plate;
}

}  // namespace KindIconShapes
