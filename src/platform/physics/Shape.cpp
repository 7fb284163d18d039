/*
 * Computes ray hits, contacts and bounds for shapes already placed in the world. RaycastShape
 * picks one ray routine by kind. CollideShapes first rejects pairs by their bounds, then orders
 * each pair so that a round shape or box is tested against the other. Mesh triangles are fetched
 * through the mesh's own query and handled one at a time as convex pieces. ComputeBounds has to
 * run after a shape's fields change and before CollideShapes, because the rejection, the mesh
 * query and some contact points read the stored bounds; ray tests do not.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Mostly compared with squared lengths, where it stands for a length of 1e-6.
constexpr float kTiny = 1e-12f;

glm::vec3 AbsTimes(const glm::mat3& m, const glm::vec3& v) {
    // World extents of a box with unit axes m (columns) and half sizes v.
    glm::vec3 out(0.0f);
    // Taking absolute values makes each axis add its reach whatever its sign: a unit half-size
    // cube turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
    for (int j = 0; j < 3; ++j) out += glm::abs(m[j]) * v[j];
    return out;
}

// The fallback is returned as given, so it must already be unit length where the caller needs a
// unit normal.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float l2 = glm::dot(v, v);
    return l2 > kTiny ? v / std::sqrt(l2) : fallback;
}

// ------------------------------------------------------------------ rays

bool RayRound(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxT,
              ShapeRayHit& hit) {
    // A capsule's surface is two end spheres joined by a cylinder, so the earliest entry among
    // those three is the hit. A sphere has a zero-length core and needs just one of them.
    const float r = s.radius;
    const glm::vec3 u = s.p1 - s.p0;
    const float l2 = glm::dot(u, u);
    // The closest core point to the origin tells whether the ray starts inside. A point core skips
    // the division and uses p0.
    const float along = l2 > kTiny ? std::clamp(glm::dot(o - s.p0, u) / l2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 core = s.p0 + along * u;
    if (glm::dot(o - core, o - core) <= r * r) {
        hit.distance = 0.0f;
        hit.normal = -d;
        return true;
    }
    float best = INFINITY;
    glm::vec3 normal(0.0f);
    // Solves t² + 2bt + cc = 0, which relies on d being unit. The origin is already known to be
    // outside, so the smaller root is the entry and a negative one is ignored. With the centre 5
    // ahead and radius 1: b = -5, cc = 24, disc = 1, t = 4.
    auto sphere = [&](const glm::vec3& c) {
        const glm::vec3 m = o - c;
        const float b = glm::dot(m, d);
        const float cc = glm::dot(m, m) - r * r;
        const float disc = b * b - cc;
        if (disc < 0.0f) return;
        const float t = -b - std::sqrt(disc);
        if (t >= 0.0f && t < best) {
            best = t;
            normal = SafeNormalize(o + t * d - c, -d);
        }
    };
    sphere(s.p0);
    if (l2 > kTiny) {
        sphere(s.p1);
        const float len = std::sqrt(l2);
        const glm::vec3 ax = u / len;
        const glm::vec3 m = o - s.p0;
        const float md = glm::dot(m, ax), dd = glm::dot(d, ax);
        // Dropping the parts along the axis leaves a ray against a circle. dp is generally shorter
        // than unit, hence the division by A below. When the ray runs along the axis, A vanishes
        // and the end spheres alone decide.
        const glm::vec3 dp = d - dd * ax, mp = m - md * ax;
        const float A = glm::dot(dp, dp), B = glm::dot(mp, dp), C = glm::dot(mp, mp) - r * r;
        if (A > kTiny) {
            const float disc = B * B - A * C;
            if (disc >= 0.0f) {
                const float t = (-B - std::sqrt(disc)) / A;
                // The circle test treats the cylinder as endless; this is the hit's position along
                // the core, and hits past either end are left to the spheres.
                const float axial = md + t * dd;
                if (t >= 0.0f && axial >= 0.0f && axial <= len && t < best) {
                    best = t;
                    normal = SafeNormalize(mp + t * dp, -d);
                }
            }
        }
    }
    if (!(best <= maxT)) return false;
    hit.distance = best;
    hit.normal = normal;
    return true;
}

bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxT,
            ShapeRayHit& hit) {
    // The axes are orthonormal, so the transpose is the inverse and distances are the same in box
    // space.
    const glm::mat3 inv = glm::transpose(s.axes);
    const glm::vec3 lo = inv * (o - s.center), ld = inv * d;
    const glm::vec3& h = s.half;
    if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) {
        hit.distance = 0.0f;
        hit.normal = -d;
        return true;
    }
    // The ray is inside the box where its spans between the three pairs of faces overlap. Starting
    // t1 at maxT makes a box that lies too far away fail the t0 > t1 test.
    float t0 = 0.0f, t1 = maxT;
    int enter = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them: it misses if it starts outside
        // them, otherwise this axis sets no limit.
        if (std::abs(ld[i]) < kTiny) {
            if (std::abs(lo[i]) > h[i]) return false;
            continue;
        }
        float a = (-h[i] - lo[i]) / ld[i], b = (h[i] - lo[i]) / ld[i];
        if (a > b) std::swap(a, b);
        // The last face pair to be entered gives the hit face. Half sizes 1, origin (-3, -2, 0)
        // and direction (0.6, 0.8, 0) give x 3.33 to 6.67 and y 1.25 to 3.75, so the hit is at
        // 3.33 on an x face.
        if (a > t0 || enter < 0) {
            if (a > t0) t0 = a;
            enter = i;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (enter < 0) return false;
    glm::vec3 nl(0.0f);
    // The face entered is the one whose outward normal opposes the ray.
    nl[enter] = ld[enter] > 0.0f ? -1.0f : 1.0f;
    hit.distance = t0;
    hit.normal = s.axes * nl;
    return true;
}

bool RayMesh(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxT,
             ShapeRayHit& hit) {
    if (!s.mesh) return false;
    const glm::vec3 lo = glm::vec3(s.toLocal * glm::vec4(o, 1.0f));
    // Not normalized on purpose: with the length toLocal gives it, the same t names the same point
    // in both spaces, so maxT and mh.t need no conversion even under scale.
    const glm::vec3 ld = glm::mat3(s.toLocal) * d;
    MeshShape::RayHit mh;
    if (!s.mesh->Raycast(lo, ld, maxT, mh)) return false;
    // Normals go to world space by the inverse transpose of toWorld, which is the transpose of
    // toLocal. Using toWorld itself would tilt them under uneven scale.
    glm::vec3 n = SafeNormalize(glm::transpose(glm::mat3(s.toLocal)) * mh.normal, -d);
    // Triangles count from both sides, so the normal is turned against the ray.
    if (glm::dot(n, d) > 0.0f) n = -n;
    hit.distance = mh.t;
    hit.normal = n;
    hit.triangle = int(mh.triangle);
    return true;
}

// ------------------------------------------------------------------ overlap

struct Interval {
    float lo, hi;
};

// A convex piece for the separating-axis tests: a round shape, a box or one triangle.
struct Convex {
    // s is used for round shapes and boxes, tri for three world-space vertices. Both are borrowed
    // and must outlive this piece.
    ShapeKind kind;
    const WorldShape* s = nullptr;
    const glm::vec3* tri = nullptr;

    // n must be unit length, since the radius is added unscaled.
    Interval Project(const glm::vec3& n) const {
        if (kind == ShapeKind::Round) {
            const float a = glm::dot(s->p0, n), b = glm::dot(s->p1, n);
            return {std::min(a, b) - s->radius, std::max(a, b) + s->radius};
        }
        if (kind == ShapeKind::Box) {
            const float c = glm::dot(s->center, n);
            const float r = s->half.x * std::abs(glm::dot(s->axes[0], n)) +
                            s->half.y * std::abs(glm::dot(s->axes[1], n)) +
                            s->half.z * std::abs(glm::dot(s->axes[2], n));
            return {c - r, c + r};
        }
        const float a = glm::dot(tri[0], n), b = glm::dot(tri[1], n), c = glm::dot(tri[2], n);
        return {std::min({a, b, c}), std::max({a, b, c})};
    }
    glm::vec3 Center() const {
        if (kind == ShapeKind::Round) return (s->p0 + s->p1) * 0.5f;
        if (kind == ShapeKind::Box) return s->center;
        return (tri[0] + tri[1] + tri[2]) / 3.0f;
    }
    Aabb Box() const {
        if (kind != ShapeKind::Mesh && s) return s->bounds;
        Aabb b;
        for (int i = 0; i < 3; ++i) b.Grow(tri[i]);
        return b;
    }
};

Convex Tri(const glm::vec3* v) {
    return {ShapeKind::Mesh, nullptr, v};
}

// Separating-axis test over the given axes (any length; tiny ones skipped).
bool Sat(const Convex& a, const Convex& b, const glm::vec3* axes, int count, float tol,
         ShapeContact& out) {
    // The gap is positive when the pieces are apart along an axis and negative when they overlap.
    // The largest gap therefore marks the axis of least penetration.
    float best = -INFINITY;
    glm::vec3 bestN(0, 1, 0);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const float l2 = glm::dot(axes[i], axes[i]);
        // Cross products of parallel edges, or of a sphere's zero-length core, come out near zero
        // and have no usable direction.
        if (!(l2 > 1e-10f)) continue;
        const glm::vec3 n = axes[i] / std::sqrt(l2);
        const Interval ia = a.Project(n), ib = b.Project(n);
        const float gap = std::max(ib.lo - ia.hi, ia.lo - ib.hi);
        // One axis that separates the pieces by more than the tolerance settles that they do not
        // touch.
        if (gap > tol) return false;
        if (!any || gap > best) {
            best = gap;
            // Comparing the interval middles points the normal from b toward a. For a = [0, 2] and
            // b = [1.5, 4] the gap is -0.5, and as 2 < 5.5 the normal is -n.
            bestN = (ia.lo + ia.hi) >= (ib.lo + ib.hi) ? n : -n;
            any = true;
        }
    }
    if (!any) return false;
    out.separation = best;
    out.normal = bestN;
    const Aabb ba = a.Box(), bb = b.Box();
    // The middle of the two bounding boxes' overlap is an estimate; it need not lie on either
    // surface.
    out.point = (glm::max(ba.lo, bb.lo) + glm::min(ba.hi, bb.hi)) * 0.5f;
    return true;
}

// Closest points between a segment and a box (golden-section search: the
// distance from a point moving along a line to a convex box is convex).
float ClosestSegmentBox(const glm::vec3& p, const glm::vec3& q, const WorldShape& box,
                        glm::vec3& onSeg, glm::vec3& onBox) {
    const glm::mat3 inv = glm::transpose(box.axes);
    const glm::vec3 lp = inv * (p - box.center), lq = inv * (q - box.center);
    // In box space clamping a point to the half sizes gives the closest point of the box. The
    // result is the squared distance.
    auto at = [&](float t, glm::vec3& onL, glm::vec3& clamped) {
        onL = lp + t * (lq - lp);
        clamped = glm::clamp(onL, -box.half, box.half);
        return glm::dot(onL - clamped, onL - clamped);
    };
    glm::vec3 a, ca;
    float t = 0.0f;
    if (glm::dot(lq - lp, lq - lp) > kTiny) {
        // With this ratio one of the two inner samples can be reused after each cut, so a step
        // costs one new evaluation. Forty steps shrink the range to about 4e-9 of the segment.
        constexpr float kPhi = 0.6180339887f;
        float lo = 0.0f, hi = 1.0f;
        float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
        glm::vec3 u, v;
        float f1 = at(x1, u, v), f2 = at(x2, u, v);
        for (int i = 0; i < 40; ++i) {
            // The distance is convex in t, so the minimum cannot lie beyond the worse of the two
            // samples and that end is cut off.
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kPhi * (hi - lo);
                f1 = at(x1, u, v);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kPhi * (hi - lo);
                f2 = at(x2, u, v);
            }
        }
        t = 0.5f * (lo + hi);
        // The ends are candidates too (the search never evaluates them exactly).
        glm::vec3 e, ce;
        float best = at(t, a, ca);
        if (float f0 = at(0.0f, e, ce); f0 < best) best = f0, a = e, ca = ce;
        if (float f1e = at(1.0f, e, ce); f1e < best) best = f1e, a = e, ca = ce;
    } else {
        at(0.0f, a, ca);
    }
    onSeg = box.center + box.axes * a;
    onBox = box.center + box.axes * ca;
    return glm::dot(onSeg - onBox, onSeg - onBox);
}

float ClosestSegmentTriangle(const glm::vec3& p, const glm::vec3& q, const glm::vec3* v,
                             glm::vec3& onSeg, glm::vec3& onTri) {
    const glm::vec3 d = q - p;
    float t;
    // d is not normalized and the limit is 1, so t is a fraction of the segment. A crossing means
    // distance zero.
    if (glm::dot(d, d) > kTiny && RayTriangle(p, d, v[0], v[1], v[2], 1.0f, t)) {
        onSeg = onTri = p + t * d;
        return 0.0f;
    }
    // Without a crossing, the closest pair involves either an end of the segment and the triangle
    // or the segment and one of the edges, so those candidates are compared.
    onSeg = p;
    onTri = ClosestPointTriangle(p, v[0], v[1], v[2]);
    float best = glm::dot(onSeg - onTri, onSeg - onTri);
    // A sphere's core is a single point, so the ends and edges would add nothing.
    if (glm::dot(d, d) <= kTiny) return best;
    auto consider = [&](const glm::vec3& s, const glm::vec3& c) {
        const float dd = glm::dot(s - c, s - c);
        if (dd < best) best = dd, onSeg = s, onTri = c;
    };
    consider(q, ClosestPointTriangle(q, v[0], v[1], v[2]));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 c1, c2;
        ClosestSegmentSegment(p, q, v[i], v[(i + 1) % 3], c1, c2);
        consider(c1, c2);
    }
    return best;
}

bool RoundRound(const WorldShape& a, const WorldShape& b, float tol, ShapeContact& out) {
    glm::vec3 ca, cb;
    const float d2 = ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const float rr = a.radius + b.radius;
    if (d2 > (rr + tol) * (rr + tol)) return false;
    const float d = std::sqrt(d2);
    // Used when the cores meet and ca - cb gives no direction: first the perpendicular to both
    // cores, then the line between their middles, then straight up, as for two spheres with the
    // same centre.
    glm::vec3 fallback = glm::cross(a.p1 - a.p0, b.p1 - b.p0);
    fallback =
        SafeNormalize(fallback, SafeNormalize((a.p0 + a.p1) - (b.p0 + b.p1), glm::vec3(0, 1, 0)));
    out.normal = d > 1e-6f ? (ca - cb) / d : fallback;
    // Cores 0.8 apart with radii of 0.5 each give -0.2, an overlap of 0.2. The point below lies on
    // b's surface.
    out.separation = d - rr;
    out.point = cb + out.normal * b.radius;
    return true;
}

// A round shape against a box or a triangle: exact while the core segment is
// outside the other; separating axes once it has sunk in.
bool RoundConvex(const WorldShape& a, const Convex& b, float tol, ShapeContact& out) {
    glm::vec3 onSeg, onOther;
    const float d2 = b.kind == ShapeKind::Box
                         ? ClosestSegmentBox(a.p0, a.p1, *b.s, onSeg, onOther)
                         : ClosestSegmentTriangle(a.p0, a.p1, b.tri, onSeg, onOther);
    if (d2 > (a.radius + tol) * (a.radius + tol)) return false;
    const float d = std::sqrt(d2);
    // With the core clear of the other shape, the line between the closest points is the exact
    // normal. Nearer than this its direction is unreliable, so separating axes take over.
    if (d > 1e-5f) {
        out.normal = (onSeg - onOther) / d;
        out.separation = d - a.radius;
        out.point = onOther;
        return true;
    }
    const glm::vec3 u = a.p1 - a.p0;
    // A box needs 6 axes, its 3 face directions and their crosses with the core. A triangle needs
    // 7: its normal, 3 crosses with the core and 3 edge normals in its plane.
    glm::vec3 axes[7];
    int n = 0;
    if (b.kind == ShapeKind::Box) {
        for (int i = 0; i < 3; ++i) {
            axes[n++] = b.s->axes[i];
            axes[n++] = glm::cross(u, b.s->axes[i]);
        }
    } else {
        const glm::vec3 nrm = glm::cross(b.tri[1] - b.tri[0], b.tri[2] - b.tri[0]);
        axes[n++] = nrm;
        for (int i = 0; i < 3; ++i) axes[n++] = glm::cross(u, b.tri[(i + 1) % 3] - b.tri[i]);
        for (int i = 0; i < 3; ++i) axes[n++] = glm::cross(nrm, b.tri[(i + 1) % 3] - b.tri[i]);
    }
    if (!Sat({ShapeKind::Round, &a}, b, axes, n, tol, out)) return false;
    // Replaces the estimate from Sat with the closest point on the other shape.
    out.point = onOther;
    return true;
}

bool BoxConvex(const WorldShape& a, const Convex& b, float tol, ShapeContact& out) {
    // Room for the worst case, box against box: 3 + 3 face directions and 9 edge crosses. A
    // triangle uses 13, with one face normal in place of three.
    glm::vec3 axes[15];
    int n = 0;
    const glm::vec3* other;
    glm::vec3 edges[3];
    int ne = 3;
    if (b.kind == ShapeKind::Box) {
        for (int i = 0; i < 3; ++i) axes[n++] = b.s->axes[i], edges[i] = b.s->axes[i];
        other = edges;
    } else {
        axes[n++] = glm::cross(b.tri[1] - b.tri[0], b.tri[2] - b.tri[0]);
        for (int i = 0; i < 3; ++i) edges[i] = b.tri[(i + 1) % 3] - b.tri[i];
        other = edges;
    }
    for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < ne; ++j) axes[n++] = glm::cross(a.axes[i], other[j]);
    return Sat({ShapeKind::Box, &a}, b, axes, n, tol, out);
}

bool ConvexTriangle(const WorldShape& a, const glm::vec3* tri, float tol, ShapeContact& out) {
    return a.kind == ShapeKind::Round ? RoundConvex(a, Tri(tri), tol, out)
                                      : BoxConvex(a, Tri(tri), tol, out);
}

bool ConvexMesh(const WorldShape& a, const WorldShape& m, float tol, ShapeContact& out) {
    if (!m.mesh || m.mesh->empty()) return false;
    // Widened by the tolerance so that triangles near enough to count as touching are also
    // queried.
    const Aabb wb = a.bounds.Inflated(tol);
    // The query box in mesh space: the world box's corners taken there.
    Aabb local;
    // The bits of i choose the corner: i = 5 takes hi.x, lo.y, hi.z. All eight are needed because
    // the mesh may be rotated.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? wb.hi.x : wb.lo.x, (i & 2) ? wb.hi.y : wb.lo.y,
                          (i & 4) ? wb.hi.z : wb.lo.z);
        local.Grow(glm::vec3(m.toLocal * glm::vec4(c, 1.0f)));
    }
    const Convex ca{a.kind, &a};
    const glm::vec3 center = ca.Center();
    bool found = false;
    m.mesh->Query(local, [&](const MeshShape::Triangle& t) {
        glm::vec3 w[3] = {glm::vec3(m.toWorld * glm::vec4(t.v0, 1.0f)),
                          glm::vec3(m.toWorld * glm::vec4(t.v1, 1.0f)),
                          glm::vec3(m.toWorld * glm::vec4(t.v2, 1.0f))};
        Aabb tb;
        for (auto& v : w) tb.Grow(v);
        // The box in mesh space can be larger than the original once rotated, so triangles are
        // checked again in world space before the costlier test.
        if (!tb.Overlaps(wb)) return;
        ShapeContact c;
        // Decides whether this triangle is touched at all. Its normal and separation are dropped
        // in favour of the face's, and just the point is kept.
        if (!ConvexTriangle(a, w, tol, c)) return;
        glm::vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
        const float l = glm::length(n);
        if (!(l > 0.0f)) return;
        n /= l;
        // The face normal is turned toward the shape's centre, so either side of a triangle can
        // push.
        if (glm::dot(center - w[0], n) < 0.0f) n = -n;
        // Depth is measured from the triangle's plane: a sphere of radius 0.5 with its centre 0.4
        // above has its lowest point at -0.1. The cap keeps the result within the promised
        // tolerance.
        const float sep = std::min(ca.Project(n).lo - glm::dot(w[0], n), tol);
        if (!found || sep < out.separation) {
            out.separation = sep;
            out.normal = n;
            out.point = c.point;
            found = true;
        }
    });
    return found;
}
}  // namespace

void WorldShape::ComputeBounds() {
    switch (kind) {
        case ShapeKind::Round:
            bounds = {glm::min(p0, p1) - glm::vec3(radius), glm::max(p0, p1) + glm::vec3(radius)};
            break;
        case ShapeKind::Box:
            bounds = Aabb::FromCenterExtents(center, AbsTimes(axes, half));
            break;
        case ShapeKind::Mesh:
            if (mesh && !mesh->empty()) {
                const Aabb& lb = mesh->bounds();
                const glm::mat3 m(toWorld);
                glm::vec3 ext(0.0f);
                // The same sum as in AbsTimes, but the columns of toWorld carry scale, so a scaled
                // mesh is covered too. The box encloses the turned local box and may be looser
                // than the triangles need.
                for (int j = 0; j < 3; ++j) ext += glm::abs(m[j]) * lb.Extents()[j];
                bounds =
                    Aabb::FromCenterExtents(glm::vec3(toWorld * glm::vec4(lb.Center(), 1.0f)), ext);
            } else {
                bounds = {};
            }
            break;
        default:
            bounds = {};
    }
}

bool RaycastShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir,
                  float maxDistance, ShapeRayHit& hit) {
    // Cleared here so that a reused hit does not keep the triangle of an earlier mesh.
    hit.triangle = -1;
    switch (s.kind) {
        case ShapeKind::Round:
            return RayRound(s, origin, dir, maxDistance, hit);
        case ShapeKind::Box:
            return RayBox(s, origin, dir, maxDistance, hit);
        case ShapeKind::Mesh:
            return RayMesh(s, origin, dir, maxDistance, hit);
        default:
            return false;
    }
}

bool CollideShapes(const WorldShape& a, const WorldShape& b, float tol, ShapeContact& out) {
    if (a.kind == ShapeKind::None || b.kind == ShapeKind::None) return false;
    if (!a.bounds.Inflated(tol).Overlaps(b.bounds)) return false;
    if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
    // The routines below want the round shape first, or the box when the other is a mesh. Swapping
    // the arguments reverses the normal's meaning, so it is negated. The swapped pair fails this
    // condition, so the recursion goes one level deep.
    if (a.kind == ShapeKind::Mesh || (b.kind == ShapeKind::Round && a.kind == ShapeKind::Box)) {
        if (!CollideShapes(b, a, tol, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    if (b.kind == ShapeKind::Mesh) return ConvexMesh(a, b, tol, out);
    if (a.kind == ShapeKind::Round)
        return b.kind == ShapeKind::Round ? RoundRound(a, b, tol, out)
                                          : RoundConvex(a, {ShapeKind::Box, &b}, tol, out);
    return BoxConvex(a, {ShapeKind::Box, &b}, tol, out);
}

float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
    } else if (a <= kTiny) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments make denom vanish, and the threshold scales with both lengths. Any
            // s serves on the endless lines then, so 0 is taken and t corrects it.
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s is solved again for that end.
            // From (0,0,0)-(2,0,0) to (3,1,0)-(3,3,0): s = 1, t = -0.5 becomes 0, s stays 1 and
            // the squared distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

glm::vec3 ClosestPointTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                               const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // Corners and edges are ruled out in turn before the face is considered, and each test reuses
    // the dot products already computed.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Beyond edge ab the point is projected onto it. With a = (0,0,0), b = (4,0,0), c = (0,4,0)
    // and p = (1,-2,0), d1 = 4 and d3 = -12 give 4 / 16, so (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Over the face the three values are weights for the corners. In the same triangle p = (1,1,5)
    // gives va = 128, vb = 64, vc = 64, hence weights of 0.25 for b and c and the point (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace eng
