#include "platform/render/GlyphDistanceField.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Kind = OutlineVertex::Kind;

// The arithmetic below is stb_truetype's, operation for operation and in the
// same float and double types, so that every byte comes out as stb's does;
// only the work no byte depends on is left out.

float CubeRoot(float x) {
    if (x < 0) return -float(std::pow(-x, 1.0f / 3.0f));
    return float(std::pow(x, 1.0f / 3.0f));
}

// The real roots of x^3 + a x^2 + b x + c, as many as it returns.
int SolveCubic(float a, float b, float c, float* r) {
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const float z = float(std::sqrt(d));
        const float u = CubeRoot((-q + z) / 2);
        const float v = CubeRoot((-q - z) / 2);
        r[0] = s + u + v;
        return 1;
    }
    const float u = float(std::sqrt(-p / 3));
    // p3 is negative here, since d is.
    const float v = float(std::acos(-std::sqrt(-27 / p3) * q / 2)) / 3;
    const float m = float(std::cos(v));
    const float n = float(std::cos(v - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

// What a row's horizontal ray needs of one edge to tell, for each pixel, whether
// the edge crosses the ray left of the pixel: the edge counts where x > minX.
struct Crossing {
    float minX = 0;
    bool line = true;
    float lineX = 0;  // a line: crossed left of x where lineX < x
    int lineStep = 0;
    // A curve: crossed left of x where (startX - x) + near[k] + far[k] < 0.
    int hits = 0;
    float startX = 0;
    float near[2] = {0, 0}, far[2] = {0, 0};
    int steps[2] = {0, 0};
};

// A line from (x0, y0) to (x1, y1) in font units crossing the ray at height y.
bool LineCrossing(int x0, int y0, int x1, int y1, float y, Crossing& out) {
    if (!(y > float(std::min(y0, y1)) && y < float(std::max(y0, y1)))) return false;
    out.line = true;
    out.minX = float(std::min(x0, x1));
    out.lineX = (y - float(y0)) / float(y1 - y0) * float(x1 - x0) + float(x0);
    out.lineStep = y0 < y1 ? 1 : -1;
    return true;
}

// The crossing of a curve (start q0, control q1, end q2) with the ray at height
// y, or false when the ray misses its box.
bool CurveCrossing(const OutlineVertex& from, const OutlineVertex& v, float y, Crossing& out) {
    const int x0 = from.x, y0 = from.y, x1 = v.cx, y1 = v.cy, x2 = v.x, y2 = v.y;
    const int ax = std::min(x0, std::min(x1, x2)), ay = std::min(y0, std::min(y1, y2));
    const int by = std::max(y0, std::max(y1, y2));
    if (!(y > float(ay) && y < float(by))) return false;
    const float q0[2] = {float(x0), float(y0)}, q1[2] = {float(x1), float(y1)},
                q2[2] = {float(x2), float(y2)};
    if ((q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1])) {
        // Degenerate: measured as the line from its start to its end.
        if (!LineCrossing(from.x, from.y, v.x, v.y, y, out)) return false;
        out.minX = std::max(out.minX, float(ax));
        return true;
    }
    out.line = false;
    out.minX = float(ax);
    // The ray runs along +x from (x, y): across it only y counts, along it x
    // comes in as a plain difference.
    const float ray[2] = {1, 0};
    const float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
    const float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
    const float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
    const float roperp = y * ray[0];
    const float a = q0perp - 2 * q1perp + q2perp;
    const float b = q1perp - q0perp;
    const float c = q0perp - roperp;
    float s0 = 0.f, s1 = 0.f;
    int num = 0;
    if (a != 0.0) {
        const float discr = b * b - a * c;
        if (discr > 0.0) {
            const float rcpna = -1 / a;
            const float d = float(std::sqrt(discr));
            s0 = (b + d) * rcpna;
            s1 = (b - d) * rcpna;
            if (s0 >= 0.0 && s0 <= 1.0) num = 1;
            if (d > 0.0 && s1 >= 0.0 && s1 <= 1.0) {
                if (num == 0) s0 = s1;
                ++num;
            }
        }
    } else {
        s0 = c / (-2 * b);
        if (s0 >= 0.0 && s0 <= 1.0) num = 1;
    }
    out.hits = num;
    if (num == 0) return true;
    const float rcpLen2 = 1 / (ray[0] * ray[0] + ray[1] * ray[1]);
    const float raynX = ray[0] * rcpLen2, raynY = ray[1] * rcpLen2;
    const float q0d = q0[0] * raynX + q0[1] * raynY;
    const float q1d = q1[0] * raynX + q1[1] * raynY;
    const float q2d = q2[0] * raynX + q2[1] * raynY;
    const float q10d = q1d - q0d, q20d = q2d - q0d;
    out.startX = q0d;
    const float roots[2] = {s0, s1};
    for (int k = 0; k < num; ++k) {
        const float s = roots[k];
        out.near[k] = s * (2.0f - 2.0f * s) * q10d;
        out.far[k] = s * s * q20d;
        out.steps[k] = a * s + b < 0 ? -1 : 1;
    }
    return true;
}

// One edge as the distances are measured: in pixels, y down, ending at (x0,
// y0); a line starts at (x1, y1), a curve at (x2, y2) through (x1, y1).
struct Edge {
    bool curve = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float inverse = 0;  // a line's 1 / length; a curve's 1 / |x0 - 2 x1 + x2|^2 (0: none)
    float boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
};

// A pixel's distance to a line, lowered into `best` where nearer.
void LineDistance(const Edge& e, float sx, float sy, float& best) {
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < best * best) best = float(std::sqrt(dist2));
    const float dist = float(std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx))) * e.inverse;
    if (dist < best) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float px = x0 - sx, py = y0 - sy;
        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
        if (t >= 0.0f && t <= 1.0f) best = dist;
    }
}

// A pixel's distance to a curve, lowered into `best` where nearer.
void CurveDistance(const Edge& e, float sx, float sy, float& best) {
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
    int num = 0;
    const float ax = x1 - x0, ay = y1 - y0;
    const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    const float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    const float aInv = e.inverse;
    if (aInv == 0.0) {
        // Of the second degree: the quadratic formula.
        const float a = 3 * (ax * bx + ay * by);
        const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        const float c = mx * ax + my * ay;
        if (a == 0.0) {
            if (b != 0.0) res[num++] = -c / b;
        } else {
            const float discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                const float root = float(std::sqrt(discriminant));
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        const float b = 3 * (ax * bx + ay * by) * aInv;
        const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        const float d = (mx * ax + my * ay) * aInv;
        num = SolveCubic(b, c, d, res);
    }
    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < best * best) best = float(std::sqrt(dist2));
    for (int k = 0; k < num && k < 3; ++k) {
        if (!(res[k] >= 0.0f && res[k] <= 1.0f)) continue;
        const float t = res[k], it = 1.0f - t;
        const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
        const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
        const float d2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        if (d2 < best * best) best = float(std::sqrt(d2));
    }
}

}  // namespace

DistanceField MakeDistanceField(const std::vector<OutlineVertex>& outline, int x0, int y0, int x1,
                                int y1, float scale, int padding, uint8_t onEdge,
                                float pixelDistScale) {
    DistanceField field;
    if (scale == 0 || x0 == x1 || y0 == y1) return field;
    x0 -= padding;
    y0 -= padding;
    x1 += padding;
    y1 += padding;
    const int w = x1 - x0, h = y1 - y0;
    field.width = w;
    field.height = h;
    field.left = x0;
    field.top = y0;
    field.pixels.assign(size_t(w) * size_t(h), 0);

    // Bitmaps run y down.
    const float scaleX = scale, scaleY = -scale;
    const int n = int(outline.size());
    std::vector<Edge> edges;
    edges.reserve(size_t(n));
    for (int i = 1; i < n; ++i) {
        const OutlineVertex& v = outline[size_t(i)];
        const OutlineVertex& from = outline[size_t(i - 1)];
        Edge e;
        e.x0 = float(v.x) * scaleX;
        e.y0 = float(v.y) * scaleY;
        if (v.kind == Kind::Line) {
            e.x1 = float(from.x) * scaleX;
            e.y1 = float(from.y) * scaleY;
            const float length =
                float(std::sqrt((e.x1 - e.x0) * (e.x1 - e.x0) + (e.y1 - e.y0) * (e.y1 - e.y0)));
            // A line of no length is no edge at all.
            if (length == 0) continue;
            e.inverse = 1.0f / length;
            e.boxX0 = std::min(e.x0, e.x1);
            e.boxX1 = std::max(e.x0, e.x1);
            e.boxY0 = std::min(e.y0, e.y1);
            e.boxY1 = std::max(e.y0, e.y1);
        } else if (v.kind == Kind::Curve) {
            e.curve = true;
            e.x2 = float(from.x) * scaleX;
            e.y2 = float(from.y) * scaleY;
            e.x1 = float(v.cx) * scaleX;
            e.y1 = float(v.cy) * scaleY;
            const float bx = e.x0 - 2 * e.x1 + e.x2, by = e.y0 - 2 * e.y1 + e.y2;
            const float len2 = bx * bx + by * by;
            e.inverse = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
            e.boxX0 = std::min(std::min(e.x0, e.x1), e.x2);
            e.boxY0 = std::min(std::min(e.y0, e.y1), e.y2);
            e.boxX1 = std::max(std::max(e.x0, e.x1), e.x2);
            e.boxY1 = std::max(std::max(e.y0, e.y1), e.y2);
        } else {
            continue;
        }
        edges.push_back(e);
    }

    // Past this distance every byte is at its end (0 outside, 255 inside), so
    // no edge farther than it can change one; the margin keeps that true
    // through rounding. A nearer edge is skipped only when its box is farther
    // than the nearest distance found so far by more than rounding could move.
    const int ends = std::max(255 - int(onEdge), int(onEdge)) + 1;
    const float reach = pixelDistScale > 0.0f ? float(ends) / pixelDistScale : 999999.0f;
    constexpr float kSlack = 0.01f;

    std::vector<Crossing> crossings;
    std::vector<const Edge*> near;
    for (int y = y0; y < y1; ++y) {
        const float sy = float(y) + 0.5f;
        // The ray's height in font units, kept off the outline's vertices.
        float ray = sy / scaleY;
        const float frac = float(std::fmod(ray, 1.0f));
        if (frac < 0.01f)
            ray += 0.01f;
        else if (frac > 0.99f)
            ray -= 0.01f;
        crossings.clear();
        for (int i = 1; i < n; ++i) {
            const OutlineVertex& v = outline[size_t(i)];
            const OutlineVertex& from = outline[size_t(i - 1)];
            Crossing c;
            if (v.kind == Kind::Line) {
                if (LineCrossing(from.x, from.y, v.x, v.y, ray, c)) crossings.push_back(c);
            } else if (v.kind == Kind::Curve) {
                if (CurveCrossing(from, v, ray, c)) crossings.push_back(c);
            }
        }
        near.clear();
        for (const Edge& e : edges)
            if (sy > e.boxY0 - reach - kSlack && sy < e.boxY1 + reach + kSlack) near.push_back(&e);

        uint8_t* row = &field.pixels[size_t(y - y0) * size_t(w)];
        for (int x = x0; x < x1; ++x) {
            const float sx = float(x) + 0.5f;
            const float gx = sx / scaleX;
            int winding = 0;
            for (const Crossing& c : crossings) {
                if (!(gx > c.minX)) continue;
                if (c.line) {
                    if (c.lineX < gx) winding += c.lineStep;
                } else {
                    for (int k = 0; k < c.hits; ++k)
                        if ((c.startX - gx) + c.near[k] + c.far[k] < 0) winding += c.steps[k];
                }
            }
            float best = reach;
            for (const Edge* e : near) {
                const float m = best + kSlack;
                if (sx < e->boxX0 - m || sx > e->boxX1 + m || sy < e->boxY0 - m ||
                    sy > e->boxY1 + m)
                    continue;
                if (e->curve)
                    CurveDistance(*e, sx, sy, best);
                else
                    LineDistance(*e, sx, sy, best);
            }
            if (winding == 0) best = -best;  // outside the shape
            float val = float(onEdge) + pixelDistScale * best;
            if (val < 0)
                val = 0;
            else if (val > 255)
                val = 255;
            row[x - x0] = static_cast<uint8_t>(val);
        }
    }
    return field;
}

}  // namespace eng
