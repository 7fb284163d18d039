/*
 * Stores paint as one byte per texel and keeps the paint sum and painted count in step with it, so
 * that coverage is read without a scan. The mask is allocated on first use: At, mask() and the
 * painting calls go through EnsureMask, which also resets the totals when the size no longer fits.
 * Paint gets in through PaintEllipse, and a change to the bytes raises the version.
 */
#include "platform/media/PaintableTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Log.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/PaintSystem.h"

namespace eng {

namespace {
constexpr int kMaxMaskSide = MaskSide::kMax;
}

bool FieldCodec<MaskSide>::Read(const Json& v, MaskSide& out, LoadContext& ctx) {
    int n = 0;
    if (!FieldCodec<int>::Read(v, n, ctx)) return false;
    if (n < 1 || n > MaskSide::kMax) {
        ctx.Fail("a paint mask side must be 1.." + std::to_string(MaskSide::kMax) + " texels");
        return false;
    }
    // Written only after the range check, so a rejected value leaves the old side in place.
    out.value = n;
    return true;
}

void PaintableTexture::Describe(Fields<PaintableTexture>& f) {
    f.Add("maskWidth", &PaintableTexture::width_);
    f.Add("maskHeight", &PaintableTexture::height_);
    f.Add("surfaceSize", &PaintableTexture::surfaceSize);
    f.Add("surfaceCenter", &PaintableTexture::surfaceCenter);
}

PaintableTexture::~PaintableTexture() {
    PaintSystem::Unregister(this);
}

void PaintableTexture::OnCreate() {
    PaintSystem::Register(this);
}

void PaintableTexture::BoundsChanged() {
    PaintSystem::Refresh(this);
}

void PaintableTexture::SetMaskSize(int width, int height) {
    width_.value = width;
    height_.value = height;
    // Emptied first because EnsureMask compares texel counts alone: going from 128 x 256 to 256 x
    // 128 keeps 32768 texels and would carry old paint into the wrong rows.
    mask_.clear();
    EnsureMask();
}

void PaintableTexture::EnsureMask() const {
    // Reading can allocate the mask and correct a bad size, hence the cast in a const method; 0 x
    // 9000 becomes 1 x 8192.
    auto* self = const_cast<PaintableTexture*>(this);
    const int w = width_.value, h = height_.value;
    if (w < 1 || h < 1 || w > kMaxMaskSide || h > kMaxMaskSide) {
        Log::Error("Paint mask size " + std::to_string(w) + " x " + std::to_string(h) +
                   " is out of range (each side 1.." + std::to_string(kMaxMaskSide) + ")");
        self->width_.value = std::clamp(w, 1, kMaxMaskSide);
        self->height_.value = std::clamp(h, 1, kMaxMaskSide);
    }
    const size_t n = size_t(width_.value) * size_t(height_.value);
    if (mask_.size() != n) {
        mask_.assign(n, 0);
        self->paintSum_ = 0;
        self->paintedTexels_ = 0;
        ++self->version_;
    }
}

const std::vector<uint8_t>& PaintableTexture::mask() const {
    EnsureMask();
    return mask_;
}

uint8_t PaintableTexture::At(int x, int y) const {
    EnsureMask();
    if (x < 0 || y < 0 || x >= width_.value || y >= height_.value) return 0;
    return mask_[size_t(y) * size_t(width_.value) + size_t(x)];
}

double PaintableTexture::PaintedFraction() const {
    const double n = double(width_.value) * double(height_.value);
    return mask_.empty() || n <= 0 ? 0.0 : double(paintSum_) / (255.0 * n);
}

void PaintableTexture::ClearMask() {
    EnsureMask();
    std::fill(mask_.begin(), mask_.end(), uint8_t(0));
    paintSum_ = 0;
    paintedTexels_ = 0;
    ++version_;
}

PaintableTexture::Surface PaintableTexture::LocalSurface() const {
    if (surfaceSize.x > 0.0f && surfaceSize.y > 0.0f) return {surfaceCenter, surfaceSize};
    if (auto* mf = GetComponent<MeshFilter>();
        mf && mf->sharedMesh() && !mf->sharedMesh()->vertices.empty()) {
        const Bounds& b = mf->sharedMesh()->bounds;
        glm::vec2 size(b.extents.x * 2.0f, b.extents.z * 2.0f);
        // A mesh flat in x or z, such as an upright quad, has no top rectangle and falls through
        // to the unit square.
        if (size.x > 0.0f && size.y > 0.0f)
            return {glm::vec3(b.center.x, b.max().y, b.center.z), size};
    }
    return {glm::vec3(0.0f), glm::vec2(1.0f)};
}

int PaintableTexture::PaintEllipse(float cx, float cy, float rx, float ry, float strength) {
    if (!(rx > 0.0f) || !(ry > 0.0f) || !(strength > 0.0f) || !std::isfinite(cx) ||
        !std::isfinite(cy))
        return 0;
    EnsureMask();
    const int w = width_.value, h = height_.value;
    // Clamp before converting so that far-away brushes cannot overflow an int.
    auto lo = [](float v, int n) { return int(std::ceil(std::clamp(v, -1.0f, float(n)))); };
    auto hi = [](float v, int n) { return int(std::floor(std::clamp(v, -1.0f, float(n)))); };
    // A texel counts when its centre, at y + 0.5, lies inside: cy = 10 and ry = 2 give rows 8..11.
    // An ellipse off the mask gives an empty range.
    const int y0 = std::max(0, lo(cy - ry - 0.5f, h)), y1 = std::min(h - 1, hi(cy + ry - 0.5f, h));
    const unsigned s8 = unsigned(std::lround(std::min(strength, 1.0f) * 255.0f));
    if (s8 == 0) return 0;
    int touched = 0;
    int64_t sumDelta = 0;
    long newlyPainted = 0;
    for (int y = y0; y <= y1; ++y) {
        const float dy = (float(y) + 0.5f - cy) / ry;
        const float q = 1.0f - dy * dy;
        if (q < 0.0f) continue;
        // At dy = 0.6 the row reaches 0.8 of rx to each side.
        const float half = rx * std::sqrt(q);
        const int x0 = std::max(0, lo(cx - half - 0.5f, w)),
                  x1 = std::min(w - 1, hi(cx + half - 0.5f, w));
        if (x1 < x0) continue;
        uint8_t* row = mask_.data() + size_t(y) * size_t(w);
        touched += x1 - x0 + 1;
        if (s8 >= 255) {
            for (int x = x0; x <= x1; ++x) {
                const unsigned v = row[x];
                sumDelta += int64_t(255 - v);
                newlyPainted += v == 0;
                row[x] = 255;
            }
        } else {
            for (int x = x0; x <= x1; ++x) {
                const unsigned v = row[x];
                // Half strength is s8 = 128, taking 0 to 128 and then to 192. Even s8 = 1 lifts
                // 254 to 255, so repeated weak paint ends at full, and nv cannot pass 255.
                const unsigned nv = v + ((255 - v) * s8 + 254) / 255;  // rounds up: any paint shows
                sumDelta += int64_t(nv - v);
                newlyPainted += (v == 0 && nv > 0);
                row[x] = uint8_t(nv);
            }
        }
    }
    // Texels already full count as touched but add nothing, so repainting them leaves the version
    // unchanged.
    if (sumDelta != 0) {
        paintSum_ += uint64_t(sumDelta);
        paintedTexels_ += size_t(newlyPainted);
        ++version_;
    }
    return touched;
}

}  // namespace eng
