/*
 * Keeps the live brushes and textures in one shared state and turns brush spheres into ellipses in
 * texture masks. A new texture waits in a queue until the next TexturesNear, or the next Step with
 * a brush, files it under the grid cells its world bounds cover. Step then picks candidates by
 * cell for each enabled brush, and PaintInto does the exact geometry. A texture's own index entry
 * has to match the lists it stands in, since Erase works from that entry.
 */
#include "platform/media/PaintSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/media/LiveList.h"
#include "platform/media/PaintSphere.h"
#include "platform/media/PaintableTexture.h"

namespace eng {

namespace {

constexpr float kCellSize = 8.0f;           // world units per grid cell on x/z
constexpr long kMaxCellsPerTexture = 1024;  // larger surfaces go on a list checked every time
constexpr size_t kRevalidatePerStep = 8;    // textures re-measured per step (moved grounds)

struct PaintState {
    LiveList<PaintableTexture> textures;
    LiveList<PaintSphere> spheres;
    std::vector<PaintableTexture*> pending;  // created, not yet in the grid
    std::unordered_map<int64_t, std::vector<PaintableTexture*>> grid;
    std::vector<PaintableTexture*> oversized;
    uint32_t stamp = 0;
    size_t cursor = 0;
};

// Never destroyed: components may outlive static objects at exit.
PaintState& State() {
    static auto* state = new PaintState();
    return *state;
}

// Packs both cell numbers into one key, x in the high half and z in the low. The cast to uint32_t
// keeps a negative z from spreading its sign bits over x, so ForEachNear can read x back with a
// shift.
int64_t CellKey(int x, int z) {
    return (int64_t(x) << 32) ^ int64_t(uint32_t(z));
}

int CellOf(float v) {
    // floor, not truncation, puts -5 in cell -1 and 5 in cell 0; the clamp keeps far positions
    // within what an int holds.
    return int(std::floor(std::clamp(v / kCellSize, -1.0e9f, 1.0e9f)));
}

struct Range {
    int minX, minZ, maxX, maxZ;
};

// Cells under the world x/z bounds of a texture's surface rectangle.
Range SurfaceCells(const PaintableTexture& t) {
    const PaintableTexture::Surface s = t.LocalSurface();
    const glm::mat4 m = t.transform().localToWorldMatrix();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    // All four corners are transformed because a turned object can have its extremes at any of
    // them. A 10 x 10 surface at the origin, unturned and unscaled, spans -5..5 and covers cells
    // -1..0 on both axes.
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 corner = s.center + glm::vec3((i & 1 ? 0.5f : -0.5f) * s.size.x, 0.0f,
                                                      (i & 2 ? 0.5f : -0.5f) * s.size.y);
        const glm::vec3 w(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, glm::vec2(w.x, w.z));
        hi = glm::max(hi, glm::vec2(w.x, w.z));
    }
    return {CellOf(lo.x), CellOf(lo.y), CellOf(hi.x), CellOf(hi.y)};
}

void Erase(PaintableTexture* t) {
    PaintState& st = State();
    auto& e = t->index;
    if (!e.inGrid) return;
    if (e.oversized) {
        std::erase(st.oversized, t);
    } else {
        for (int x = e.minX; x <= e.maxX; ++x)
            for (int z = e.minZ; z <= e.maxZ; ++z) {
                auto it = st.grid.find(CellKey(x, z));
                if (it == st.grid.end()) continue;
                std::erase(it->second, t);
                if (it->second.empty()) st.grid.erase(it);
            }
    }
    e.inGrid = false;
}

void Insert(PaintableTexture* t, const Range& r) {
    PaintState& st = State();
    auto& e = t->index;
    e.minX = r.minX;
    e.minZ = r.minZ;
    e.maxX = r.maxX;
    e.maxZ = r.maxZ;
    const long cells = (long(r.maxX) - r.minX + 1) * (long(r.maxZ) - r.minZ + 1);
    // A 300 x 300 surface centred on the origin covers cells -19..18 per axis, 38 x 38 = 1444, and
    // goes on the oversized list instead of into each cell.
    e.oversized = cells > kMaxCellsPerTexture || cells <= 0;
    if (e.oversized)
        st.oversized.push_back(t);
    else
        for (int x = r.minX; x <= r.maxX; ++x)
            for (int z = r.minZ; z <= r.maxZ; ++z) st.grid[CellKey(x, z)].push_back(t);
    e.inGrid = true;
}

void Reindex(PaintableTexture* t) {
    const Range r = SurfaceCells(*t);
    auto& e = t->index;
    if (e.inGrid && r.minX == e.minX && r.minZ == e.minZ && r.maxX == e.maxX && r.maxZ == e.maxZ)
        return;
    // Erase reads the cells stored at the last insertion, so it must run before Insert overwrites
    // them.
    Erase(t);
    Insert(t, r);
}

void FlushPending() {
    PaintState& st = State();
    for (PaintableTexture* t : st.pending) Reindex(t);
    st.pending.clear();
}

template <class F>
void ForEachNear(const glm::vec3& c, float r, F&& f) {
    PaintState& st = State();
    // A texture spanning several cells stands in several lists; a new stamp per query lets visit
    // call f once for it. f must not place or remove textures, because the lists are being walked.
    const uint32_t stamp = ++st.stamp;
    auto visit = [&](PaintableTexture* t) {
        if (t->index.stamp == stamp) return;
        t->index.stamp = stamp;
        f(*t);
    };
    const int x0 = CellOf(c.x - r), x1 = CellOf(c.x + r), z0 = CellOf(c.z - r),
              z1 = CellOf(c.z + r);
    const long queryCells = (long(x1) - x0 + 1) * (long(z1) - z0 + 1);
    // At radius 400 around the origin the query spans 101 x 101 = 10201 cells, far more work than
    // scanning, say, 50 filled ones.
    if (queryCells > long(st.grid.size())) {
        // A brush wider than the filled part of the grid: walk the filled cells instead.
        for (auto& [key, list] : st.grid) {
            const int x = int(key >> 32), z = int(int32_t(uint32_t(key)));
            if (x < x0 || x > x1 || z < z0 || z > z1) continue;
            for (PaintableTexture* t : list) visit(t);
        }
    } else {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = st.grid.find(CellKey(x, z));
                if (it == st.grid.end()) continue;
                for (PaintableTexture* t : it->second) visit(t);
            }
    }
    // Oversized textures have no cells to compare, so they are passed on at any distance.
    for (PaintableTexture* t : st.oversized) visit(t);
}

}  // namespace

void PaintSystem::Register(PaintableTexture* t) {
    PaintState& st = State();
    if (t->liveIndex >= 0) return;
    st.textures.Add(t);
    st.pending.push_back(t);
}

void PaintSystem::Unregister(PaintableTexture* t) {
    PaintState& st = State();
    Erase(t);
    std::erase(st.pending, t);
    st.textures.Remove(t);
}

void PaintSystem::Refresh(PaintableTexture* t) {
    if (t->liveIndex < 0) return;
    Reindex(t);
}

void PaintSystem::Register(PaintSphere* s) {
    if (s->liveIndex < 0) State().spheres.Add(s);
}

void PaintSystem::Unregister(PaintSphere* s) {
    State().spheres.Remove(s);
}

int PaintSystem::PaintInto(PaintableTexture& tex, const glm::vec3& c, float r, float strength) {
    if (!(r > 0.0f) || !(strength > 0.0f)) return 0;
    const PaintableTexture::Surface s = tex.LocalSurface();
    const glm::mat4 m = tex.transform().localToWorldMatrix();
    const glm::vec3 origin(m * glm::vec4(s.center, 1.0f));
    const glm::vec3 ax(m[0]), az(m[2]);  // local x and z axes, with the object's scale
    // Dividing by a squared axis length turns a world offset into local units: with x scale 2 and
    // size 10, 5 world units along x give 10 / 4 / 10 + 0.5 = 0.75.
    const float ax2 = glm::dot(ax, ax), az2 = glm::dot(az, az);
    if (ax2 <= 1e-12f || az2 <= 1e-12f) return 0;
    const glm::vec3 n = glm::normalize(glm::cross(az, ax));
    const float d = glm::dot(c - origin, n);
    if (std::fabs(d) >= r) return 0;  // the sphere does not reach the surface
    // The sphere cuts the plane in a disc: r = 5 at distance d = 3 gives a radius of 4.
    const float rc = std::sqrt(r * r - d * d);
    const glm::vec3 onPlane = c - d * n - origin;
    // Surface coordinates of the projected centre, 0..1 across the rectangle.
    const float u = glm::dot(onPlane, ax) / ax2 / s.size.x + 0.5f;
    const float v = glm::dot(onPlane, az) / az2 / s.size.y + 0.5f;
    const float w = float(tex.maskWidth()), h = float(tex.maskHeight());
    const float rx = rc / (std::sqrt(ax2) * s.size.x) * w;
    const float ry = rc / (std::sqrt(az2) * s.size.y) * h;
    return tex.PaintEllipse(u * w, v * h, rx, ry, strength);
}

std::vector<PaintableTexture*> PaintSystem::TexturesNear(const glm::vec3& center, float radius) {
    FlushPending();
    std::vector<PaintableTexture*> out;
    ForEachNear(center, radius, [&](PaintableTexture& t) { out.push_back(&t); });
    return out;
}

void PaintSystem::Step() {
    PaintState& st = State();
    if (st.spheres.size() == 0) return;
    FlushPending();
    // Grounds rarely move; re-measure a few per step so that moved ones are found again.
    const auto& all = st.textures.items();
    // Takes the next textures in turn, before painting uses the grid: with 80 of them a moved one
    // is found within 10 such steps. The modulo also brings the cursor back after the list has
    // shrunk.
    for (size_t i = 0; i < std::min(kRevalidatePerStep, all.size()); ++i) {
        st.cursor = (st.cursor + 1) % all.size();
        Reindex(all[st.cursor]);
    }
    for (PaintSphere* sphere : st.spheres.items()) {
        if (!sphere->isActiveAndEnabled()) continue;
        const float strength = std::clamp(sphere->paintColor.w, 0.0f, 1.0f);
        const float r = sphere->WorldRadius();
        if (strength <= 0.0f || r <= 0.0f) continue;
        const glm::vec3 c = sphere->transform().position();
        ForEachNear(c, r, [&](PaintableTexture& t) {
            if (t.isActiveAndEnabled()) PaintInto(t, c, r, strength);
        });
    }
}

void PaintSystem::Reset() {
    PaintState& st = State();
    // Without this, Reindex would see unchanged cells and leave the texture out of the emptied
    // grid.
    for (PaintableTexture* t : st.textures.items()) t->index.inGrid = false;
    st.grid.clear();
    st.oversized.clear();
    st.pending.clear();
    for (PaintableTexture* t : st.textures.items()) st.pending.push_back(t);
    st.cursor = 0;
}

}  // namespace eng
