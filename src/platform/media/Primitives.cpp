#include "platform/media/Primitives.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/media/MeshDetail.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

struct SurfacePoint {
    glm::vec3 position;
    glm::vec3 normal;
};

// A (nu x nv) grid of squares over u, v in [0, 1]; uv coordinates follow u, v.
void AddGrid(Mesh& m, int nu, int nv, const std::function<SurfacePoint(float u, float v)>& at) {
    const uint32_t base = uint32_t(m.vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const float u = float(i) / float(nu), v = float(j) / float(nv);
            SurfacePoint p = at(u, v);
            m.vertices.push_back(p.position);
            m.normals.push_back(p.normal);
            m.uv.emplace_back(u, v);
        }
    auto index = [&](int i, int j) { return base + uint32_t(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1),
                           d = index(i, j + 1);
            m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
        }
}

// Winds every triangle so that its face normal agrees with the authored normals,
// and drops triangles of zero area (the poles of a sphere grid).
void FixWinding(Mesh& m) {
    std::vector<uint32_t> out;
    out.reserve(m.triangles.size());
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::length(face) < 1e-9f) continue;
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
    m.triangles = std::move(out);
}

void AddBoxFace(Mesh& m, glm::vec3 n, glm::vec3 du, glm::vec3 dv) {
    AddGrid(m, 1, 1, [&](float u, float v) {
        return SurfacePoint{n * 0.5f + du * (u - 0.5f) + dv * (v - 0.5f), n};
    });
}

void AddDisc(Mesh& m, float y, float radius, int segments, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = uint32_t(m.vertices.size());
    m.vertices.emplace_back(0, y, 0);
    m.normals.push_back(n);
    m.uv.emplace_back(0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        m.vertices.emplace_back(std::sin(a) * radius, y, std::cos(a) * radius);
        m.normals.push_back(n);
        m.uv.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    for (int i = 0; i < segments; ++i)
        m.triangles.insert(m.triangles.end(),
                           {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
}

// A ring between two radii at height y, facing up or down.
void AddAnnulus(Mesh& m, float y, float inner, float outer, int segments, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    AddGrid(m, segments, 1, [&](float u, float v) {
        const float a = 2 * kPi * u;
        const float r = inner + (outer - inner) * v;
        return SurfacePoint{glm::vec3(std::sin(a) * r, y, std::cos(a) * r), n};
    });
}

// The wall of a cylinder of `radius` from y0 to y1, facing out (or in).
void AddWall(Mesh& m, float radius, float y0, float y1, int segments, bool outward) {
    AddGrid(m, segments, 1, [&](float u, float v) {
        const float a = 2 * kPi * u;
        glm::vec3 n(std::sin(a), 0, std::cos(a));
        return SurfacePoint{n * radius + glm::vec3(0, y0 + (y1 - y0) * v, 0), outward ? n : -n};
    });
}

// Sphere of radius r whose upper half is lifted by `stretch` and lower half lowered by it.
void AddRoundBody(Mesh& m, float r, float stretch, int segments, int rings) {
    auto point = [=](float u, float lat) {
        const float a = 2 * kPi * u;
        glm::vec3 n(std::cos(lat) * std::sin(a), std::sin(lat), std::cos(lat) * std::cos(a));
        return SurfacePoint{n * r, n};
    };
    AddGrid(m, segments, rings, [&](float u, float v) {
        // v runs from the bottom pole (0) to the equator (1) for the lower half.
        SurfacePoint p = point(u, (v - 1.0f) * kPi * 0.5f);
        p.position.y -= stretch;
        return p;
    });
    if (stretch > 0) {
        AddGrid(m, segments, 1, [&](float u, float v) {
            SurfacePoint p = point(u, 0.0f);
            p.position.y += (v * 2.0f - 1.0f) * stretch;
            return p;
        });
    }
    AddGrid(m, segments, rings, [&](float u, float v) {
        SurfacePoint p = point(u, v * kPi * 0.5f);
        p.position.y += stretch;
        return p;
    });
}

MeshPtr Finish(MeshPtr m, const std::string& name) {
    m->name = name;
    FixWinding(*m);
    m->RecalculateBounds();
    return m;
}

// The round primitives, made with `segments` round their axis (24 as named; the
// sphere's halves with a third as many rings each).
constexpr int kRoundSegments = 24;

bool IsRound(const std::string& name) {
    return name == "sphere" || name == "cylinder" || name == "capsule";
}

glm::vec3 RoundAxes(const std::string& name) {
    return name == "sphere" ? glm::vec3(1.0f) : glm::vec3(1.0f, 0.0f, 1.0f);
}

MeshPtr MakeRound(const std::string& name, int segments) {
    auto m = std::make_shared<Mesh>();
    if (name == "cylinder") {
        AddGrid(*m, segments, 1, [](float u, float v) {
            const float a = 2 * kPi * u;
            glm::vec3 n(std::sin(a), 0, std::cos(a));
            return SurfacePoint{n * 0.5f + glm::vec3(0, v * 2.0f - 1.0f, 0), n};
        });
        AddDisc(*m, 1.0f, 0.5f, segments, true);
        AddDisc(*m, -1.0f, 0.5f, segments, false);
    } else {
        AddRoundBody(*m, 0.5f, name == "capsule" ? 0.5f : 0.0f, segments, segments / 3);
    }
    return Finish(m, segments == kRoundSegments ? name : name + "-" + std::to_string(segments));
}

}  // namespace

const std::vector<std::string>& PrimitiveNames() {
    static const std::vector<std::string> names = {"box",      "plane",   "quad",   "sphere",
                                                   "cylinder", "capsule", "bucket", "ring"};
    return names;
}

MeshPtr MakePrimitive(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    if (name == "box") {
        AddBoxFace(*m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
        AddBoxFace(*m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
        AddBoxFace(*m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
        AddBoxFace(*m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
        AddBoxFace(*m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
        AddBoxFace(*m, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    } else if (name == "plane") {
        AddGrid(*m, 10, 10, [](float u, float v) {
            return SurfacePoint{{(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, {0, 1, 0}};
        });
    } else if (name == "quad") {
        AddGrid(*m, 1, 1, [](float u, float v) {
            return SurfacePoint{{u - 0.5f, v - 0.5f, 0.0f}, {0, 0, -1}};
        });
    } else if (IsRound(name)) {
        MeshPtr round = MakeRound(name, kRoundSegments);
        // Coarser where a few pixels show it (twelve keeps the extremes): one form only,
        // since each form drawn is a draw of its own.
        AttachRoundDetail(*round, 0.5f, RoundAxes(name), {12},
                          [&](int segments) { return MakeRound(name, segments); });
        return round;
    } else if (name == "bucket") {
        // The cylinder's size, open at the top: a wall with an inside, a floor and a lip.
        AddWall(*m, 0.5f, -1.0f, 1.0f, 24, true);
        AddWall(*m, 0.45f, -0.9f, 1.0f, 24, false);
        AddAnnulus(*m, 1.0f, 0.45f, 0.5f, 24, true);
        AddDisc(*m, -1.0f, 0.5f, 24, false);
        AddDisc(*m, -0.9f, 0.45f, 24, true);
    } else if (name == "ring") {
        // A short tube the cylinder's size, open both ways: rims and hoops.
        AddWall(*m, 0.5f, -1.0f, 1.0f, 24, true);
        AddWall(*m, 0.42f, -1.0f, 1.0f, 24, false);
        AddAnnulus(*m, 1.0f, 0.42f, 0.5f, 24, true);
        AddAnnulus(*m, -1.0f, 0.42f, 0.5f, 24, false);
    } else {
        return nullptr;
    }
    return Finish(m, name);
}

}  // namespace eng
