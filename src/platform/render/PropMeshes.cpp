#include "platform/render/PropMeshes.h"

#include <array>
#include <cmath>

#include "platform/media/MeshWeld.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Triangles with their own vertices and face normals, each wound so that its
// normal points away from `inside` (the part's middle).
struct Builder {
    Mesh m;
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-9f) return;
        n /= len;
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const uint32_t base = uint32_t(m.vertices.size());
        for (glm::vec3 p : {a, b, c}) {
            m.vertices.push_back(p);
            m.normals.push_back(n);
            m.uv.emplace_back(p.x, p.z);
        }
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        Triangle(a, b, c, inside);
        Triangle(a, c, d, inside);
    }
    // The faces of a box, to leave out those that nothing shows: the one on the
    // ground, those inside another box.
    enum Faces : unsigned {
        kMinusZ = 1,
        kPlusZ = 2,
        kBottom = 4,
        kTop = 8,
        kMinusX = 16,
        kPlusX = 32,
        kAllFaces = 63
    };
    // An axis-aligned box from its centre and half size.
    void Box(glm::vec3 centre, glm::vec3 half, unsigned faces = kAllFaces) {
        glm::vec3 p[8];
        for (int i = 0; i < 8; ++i)
            p[i] = centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const int corners[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (int f = 0; f < 6; ++f)
            if (faces & (1u << f)) {
                const int* c = corners[f];
                Quad(p[c[0]], p[c[1]], p[c[2]], p[c[3]], centre);
            }
    }
    // A prism of `sides` sides between two heights, open at neither end.
    void Prism(float radius, float y0, float y1, int sides) {
        const glm::vec3 mid(0, (y0 + y1) * 0.5f, 0);
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * kPi * float(i) / float(sides),
                        a1 = 2 * kPi * float(i + 1) / float(sides);
            const glm::vec3 d0(std::sin(a0) * radius, 0, std::cos(a0) * radius),
                d1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
            Quad(d0 + glm::vec3(0, y0, 0), d1 + glm::vec3(0, y0, 0), d1 + glm::vec3(0, y1, 0),
                 d0 + glm::vec3(0, y1, 0), mid);
            Triangle(glm::vec3(0, y1, 0), d0 + glm::vec3(0, y1, 0), d1 + glm::vec3(0, y1, 0), mid);
        }
    }
    void Cone(float radius, float y0, float y1, int sides) {
        const glm::vec3 apex(0, y1, 0), mid(0, y0 + (y1 - y0) * 0.3f, 0);
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * kPi * float(i) / float(sides),
                        a1 = 2 * kPi * float(i + 1) / float(sides);
            const glm::vec3 d0(std::sin(a0) * radius, y0, std::cos(a0) * radius),
                d1(std::sin(a1) * radius, y0, std::cos(a1) * radius);
            Triangle(apex, d0, d1, mid);
            Triangle(glm::vec3(0, y0, 0), d0, d1, mid + glm::vec3(0, 1, 0));
        }
    }
    // A ball of 8 x 4 facets (6 x 3 with `few`), scaled per axis, each vertex
    // pushed in or out by `jag` (a fixed pattern, so the part is the same on
    // every run).
    void Ball(glm::vec3 centre, glm::vec3 radii, float jag, bool few = false) {
        const int kAround = few ? 6 : 8, kUp = few ? 3 : 4;
        auto at = [&](int i, int j) {
            const float a = 2 * kPi * float(i % kAround) / float(kAround);
            const float e = kPi * (float(j) / float(kUp) - 0.5f);
            const float wobble =
                (j == 0 || j == kUp) ? 1.0f : 1.0f + jag * std::sin(float(i * 7 + j * 3) * 1.7f);
            return centre +
                   radii * wobble *
                       glm::vec3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
        };
        for (int j = 0; j < kUp; ++j)
            for (int i = 0; i < kAround; ++i) {
                const glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1),
                                d = at(i, j + 1);
                if (j > 0) Triangle(a, b, c, centre);
                if (j < kUp - 1) Triangle(a, c, d, centre);
            }
    }
    MeshPtr Done(const char* name) {
        auto out = std::make_shared<Mesh>(std::move(m));
        out->name = name;
        // The triangles of one face (a quad, a cap's fan) share their corners.
        WeldEqualVertices(*out);
        out->RecalculateBounds();
        return out;
    }
};

// Rings close together near the middle, where the fog changes: fog is worked
// out per vertex and clamped, so long faces would smear it.
constexpr std::array<float, 10> kFarGroundRadii = {0, 25, 50, 80, 115, 150, 190, 260, 450, 1000};

// The far ground's rings from `first` outwards.
MeshPtr FarGroundFrom(size_t first) {
    Builder b;
    constexpr int kAround = 16;
    const glm::vec3 below(0, -1, 0);
    for (size_t r = first; r + 1 < kFarGroundRadii.size(); ++r)
        for (int i = 0; i < kAround; ++i) {
            const float a0 = 2 * kPi * float(i) / kAround, a1 = 2 * kPi * float(i + 1) / kAround;
            const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
            const glm::vec3 p0 = d0 * kFarGroundRadii[r], p1 = d1 * kFarGroundRadii[r];
            const glm::vec3 q0 = d0 * kFarGroundRadii[r + 1], q1 = d1 * kFarGroundRadii[r + 1];
            // Every face points up: wound against a point below the ground.
            b.Triangle(q0, q1, p1, (q0 + q1 + p1) / 3.0f + below);
            if (r > 0) b.Triangle(q0, p1, p0, (q0 + p1 + p0) / 3.0f + below);
        }
    return b.Done(first == 0 ? "prop-far-ground" : "prop-far-ground-ring");
}

MeshPtr Make(PropPart part, bool far) {
    Builder b;
    switch (part) {
        case PropPart::Trunk:
            b.Prism(0.22f, 0.0f, 1.6f, far ? 4 : 6);
            return b.Done(far ? "prop-trunk-far" : "prop-trunk");
        case PropPart::Crown:
            b.Ball(glm::vec3(0, 2.5f, 0), glm::vec3(1.2f, 1.1f, 1.2f), 0.08f, far);
            return b.Done(far ? "prop-crown-far" : "prop-crown");
        case PropPart::PineCrown:
            b.Cone(1.4f, 1.2f, 3.6f, far ? 5 : 7);
            b.Cone(1.0f, 2.8f, 5.0f, far ? 5 : 7);
            return b.Done(far ? "prop-pine-far" : "prop-pine");
        case PropPart::Lump:
            b.Ball(glm::vec3(0, 0.25f, 0), glm::vec3(0.6f, 0.5f, 0.55f), 0.18f, far);
            return b.Done(far ? "prop-lump-far" : "prop-lump");
        case PropPart::Fence:
            // The posts stand on the ground, and the rails end inside the end posts.
            for (float z : {-2.0f, 0.0f, 2.0f})
                b.Box(glm::vec3(0, 0.55f, z), glm::vec3(0.07f, 0.55f, 0.07f),
                      Builder::kAllFaces & ~Builder::kBottom);
            for (float y : {0.45f, 0.85f})
                b.Box(glm::vec3(0, y, 0), glm::vec3(0.04f, 0.06f, 2.05f),
                      Builder::kAllFaces & ~(Builder::kMinusZ | Builder::kPlusZ));
            return b.Done("prop-fence");
        case PropPart::HouseWalls:
            b.Box(glm::vec3(0, 1.3f, 0), glm::vec3(2.0f, 1.3f, 1.7f),
                  Builder::kAllFaces & ~Builder::kBottom);
            // A door and two windows, dark boxes just proud of the front wall (their
            // backs inside it, the door's foot on the ground).
            b.Box(glm::vec3(0, 0.55f, -1.72f), glm::vec3(0.35f, 0.55f, 0.03f),
                  Builder::kAllFaces & ~(Builder::kPlusZ | Builder::kBottom));
            for (float x : {-1.2f, 1.2f})
                b.Box(glm::vec3(x, 1.5f, -1.72f), glm::vec3(0.3f, 0.3f, 0.03f),
                      Builder::kAllFaces & ~Builder::kPlusZ);
            return b.Done("prop-house");
        case PropPart::HouseRoof: {
            const glm::vec3 inside(0, 3.1f, 0);
            const float x = 2.3f, z = 1.95f, y0 = 2.5f, y1 = 3.9f;
            b.Quad({-x, y0, -z}, {x, y0, -z}, {x, y1, 0}, {-x, y1, 0}, inside);
            b.Quad({-x, y0, z}, {x, y0, z}, {x, y1, 0}, {-x, y1, 0}, inside);
            b.Triangle({-x, y0, -z}, {-x, y0, z}, {-x, y1, 0}, inside);
            b.Triangle({x, y0, -z}, {x, y0, z}, {x, y1, 0}, inside);
            b.Quad({-x, y0, -z}, {x, y0, -z}, {x, y0, z}, {-x, y0, z}, inside + glm::vec3(0, 1, 0));
            return b.Done("prop-roof");
        }
        case PropPart::Cloud:
            b.Ball(glm::vec3(0, 0, 0), glm::vec3(3.2f, 1.8f, 2.4f), 0.05f);
            b.Ball(glm::vec3(-3.4f, -0.5f, 0.3f), glm::vec3(2.2f, 1.3f, 1.8f), 0.05f);
            b.Ball(glm::vec3(3.3f, -0.4f, -0.2f), glm::vec3(2.4f, 1.4f, 1.9f), 0.05f);
            return b.Done("prop-cloud");
        case PropPart::Hill:
            b.Ball(glm::vec3(0, 0, 0), glm::vec3(0.5f, 1.0f, 0.5f), 0.1f);
            return b.Done("prop-hill");
        case PropPart::FarGround:
            return FarGroundFrom(0);
        case PropPart::Count:
            break;
    }
    return b.Done("prop-none");
}

}  // namespace

bool HasFarDetail(PropPart part) {
    return part == PropPart::Trunk || part == PropPart::Crown || part == PropPart::PineCrown ||
           part == PropPart::Lump;
}

const MeshPtr& FarGroundClearOf(float clear) {
    static const std::array<MeshPtr, kFarGroundRadii.size() - 1> rings = [] {
        std::array<MeshPtr, kFarGroundRadii.size() - 1> all;
        all[0] = PropMesh(PropPart::FarGround);
        for (size_t first = 1; first < all.size(); ++first) all[first] = FarGroundFrom(first);
        return all;
    }();
    size_t first = 0;
    while (first + 1 < rings.size() && kFarGroundRadii[first + 1] <= clear) ++first;
    return rings[first];
}

const MeshPtr& PropMesh(PropPart part, bool far) {
    constexpr size_t kParts = size_t(PropPart::Count);
    static std::array<MeshPtr, 2 * kParts> meshes = [] {
        std::array<MeshPtr, 2 * kParts> all;
        for (size_t i = 0; i < kParts; ++i) {
            all[i] = Make(PropPart(i), false);
            all[kParts + i] = HasFarDetail(PropPart(i)) ? Make(PropPart(i), true) : all[i];
        }
        return all;
    }();
    return meshes[(far ? kParts : 0) + size_t(part)];
}

}  // namespace eng
