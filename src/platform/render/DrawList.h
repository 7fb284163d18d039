#pragma once
// What one frame draws of the 3D scene, gathered from the scene by the
// collector and consumed by the passes. Plain data that refers to what the
// scene holds; the passes make and keep the GPU objects for it.
#include <glm/glm.hpp>
#include <vector>

#include "platform/media/Mesh.h"

namespace eng {

class PaintableTexture;

// The textures the renderer makes itself: a plain white, the shadow blob and
// the patterns materials name (BuiltinTextures).
enum class DrawTexture { White, ShadowBlob, TrackTiles, HazardStripes, Checker };

struct MeshDraw {
    MeshPtr mesh;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};  // uv scale (xy) and offset (zw)
    DrawTexture texture = DrawTexture::White;
    // A paint mask (red channel, 1 = painted) blends maskColor over the colour,
    // so that a painted ground shows its cleaned path. Null: no mask. The mask
    // covers the local x/z rectangle whose -x/-z corner is maskRect.xy, with
    // maskRect.zw = 1 / its size.
    const PaintableTexture* paint = nullptr;
    glm::vec4 maskColor{0.0f};
    glm::vec4 maskRect{-0.5f, -0.5f, 1.0f, 1.0f};
    float unlit = 0.0f;  // 1: colour as is, no light (blobs, effects)
    // Light on the side away from the sun (a toon material's "_ColorDim") and the rim's strength.
    glm::vec3 shadeColor{0.66f};
    float rim = 0.18f;
    // Cut away above this world height (liquid in its container; the inside
    // seen through the cut reads as the liquid's surface), or below it (the
    // glass over a liquid, which the liquid's own colour already carries there).
    enum class Clip { None, Above, Below };
    Clip clip = Clip::None;
    float clipHeight = 0.0f;
    bool twoSided = false;
    // Two-sided draws: the colour of the outside faces when its alpha is not
    // negative (the inside ones, and by default both, take `color`).
    glm::vec4 outsideColor{-1.0f};
    bool transparent = false;
    // Only the faces turned away from the camera: an outline drawn as a slightly
    // larger copy behind the object.
    bool backFaces = false;
    // A mirroring model matrix (negative scale on an odd number of axes) turns the
    // winding round; the pass culls the other way for it.
    bool mirrored = false;
    // Opaque, drawn after every other opaque draw whatever its distance (the
    // ground out to the horizon: most of it lies under the land and the road).
    bool background = false;
};

struct DrawList {
    std::vector<MeshDraw> meshes;
    int culled = 0;  // left out: outside the camera's view
    int props = 0;   // scenery parts among the meshes
    void Clear() {
        meshes.clear();
        culled = 0;
        props = 0;
    }
};

}  // namespace eng
