#pragma once
// A paint mask on a ground object: width x height bytes (0 untouched, 255 fully
// painted) over a rectangle in the object's local x/z plane. The rectangle is
// `surfaceSize` around `surfaceCenter` when set, otherwise the top face of the
// object's MeshFilter bounds (a 1 x 1 square at the origin without a mesh).
// Texel (0, 0) is the rectangle's -x/-z corner, rows run along +z. Paint spheres
// paint into it each fixed step while the component is enabled; switched off it
// takes no paint.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"

namespace eng {

// One side of a paint mask in texels, 1..8192 (checked when loaded).
struct MaskSide {
    int value = 256;
    static constexpr int kMax = 8192;
};
template <>
struct FieldCodec<MaskSide> {
    static bool Read(const Json& v, MaskSide& out, LoadContext& ctx);
};

class PaintableTexture : public Component {
  public:
    ~PaintableTexture() override;

    // Designer-set rectangle in local units; a zero size means "from the mesh".
    glm::vec2 surfaceSize{0.0f};
    glm::vec3 surfaceCenter{0.0f};

    int maskWidth() const { return width_.value; }
    int maskHeight() const { return height_.value; }
    // Resizes (1..8192 each) and clears the mask.
    void SetMaskSize(int width, int height);
    const std::vector<uint8_t>& mask() const;
    uint8_t At(int x, int y) const;
    // Mean paint over the mask, 0..1 (kept as paint lands: O(1)).
    double PaintedFraction() const;
    // Texels with any paint (O(1)).
    size_t PaintedTexelCount() const { return paintedTexels_; }
    void ClearMask();
    // Bumped whenever the mask changes (renderers upload again).
    uint64_t version() const { return version_; }

    // The painted rectangle: centre in local space (its y is the surface height) and size in local
    // x/z.
    struct Surface {
        glm::vec3 center;
        glm::vec2 size;
    };
    Surface LocalSurface() const;

    // Paints an ellipse given in texel units (centre, radii) with `strength`
    // 0..1: each texel moves that fraction of the way to 255. Touches only the
    // texels under the ellipse. Returns how many texels it touched.
    int PaintEllipse(float centerX, float centerY, float radiusX, float radiusY, float strength);

    // Tells the paint system that the object moved (it also notices by itself, a few textures per
    // step).
    void BoundsChanged();

    void OnCreate() override;
    static void Describe(Fields<PaintableTexture>& f);

    // Bookkeeping of the paint system.
    long liveIndex = -1;
    struct IndexEntry {
        bool inGrid = false;
        bool oversized = false;
        int minX = 0, minZ = 0, maxX = -1, maxZ = -1;  // grid cells covered
        uint32_t stamp = 0;
    } index;

  private:
    void EnsureMask() const;
    MaskSide width_;
    MaskSide height_;
    mutable std::vector<uint8_t> mask_;
    uint64_t paintSum_ = 0;
    size_t paintedTexels_ = 0;
    uint64_t version_ = 0;
};

}  // namespace eng
