#pragma once
// Draws the frame's meshes: opaque ones grouped by mesh and texture into
// instanced draws, in the order OpaqueOrder gives, with a program that never
// discards (so that depth rejection stays early); then transparent ones back
// to front with blending, the cut liquid through a second program that may
// discard. Keeps the GPU side of what the draw list names: its own textures
// and the paint masks.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/BuiltinTextures.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlHandle.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/OpaqueOrder.h"
#include "platform/render/PaintMaskTextures.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

struct MeshPassStats {
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
};

class MeshPass {
  public:
    bool Init(std::string* error);
    void Release();
    // Draws into the bound framebuffer (depth test on; the caller cleared it).
    // `afterOpaque`, when given, runs between the opaque and the blended draws
    // (the sky, which fills only what the opaque ones left).
    MeshPassStats Draw(const std::vector<MeshDraw>& items, const CameraView& view,
                       GpuMeshCache& meshes, const std::function<void()>& afterOpaque = {});

    // Paint masks on the GPU (tests).
    size_t maskCount() const { return masks_.size(); }

  private:
    // One draw of the list with its GPU names resolved.
    struct Item {
        const MeshDraw* draw;
        GLuint texture;
        GLuint mask;
        float distance;  // squared, from the camera
        GroundLevel level;
    };
    // Built on its first Begin: a run that never draws with a variant never compiles it.
    struct Program {
        mutable ShaderProgram shader;
        mutable GLint useMask = -1, useTexture = -1;
        void Prepare(const char* name, const char* defines);
        // False (and the batches left out) if the program cannot be built.
        bool Begin(const CameraView& view) const;
    };
    void Batch(const std::vector<const Item*>& run, const Program& program, GpuMeshCache& meshes,
               MeshPassStats& stats);
    void Upload(const std::vector<const Item*>& run, bool outside);
    GLuint TextureName(DrawTexture t) const;

    // None of the first four discards.
    Program plain_;     // no texture, no mask: the colour is worked out per vertex
    Program textured_;  // a texture, no mask
    Program tiles_;     // the track's tiles, worked out rather than sampled
    Program masked_;    // a paint mask over a texture (white when the draw has none)
    Program clipped_;   // liquid cut at its level, glass cut below it
    const Program& ProgramFor(const Item& first) const;
    GlBuffer instanceBuffer_;
    GlTexture white_, black_, blob_;
    BuiltinTextures patterns_;
    PaintMaskTextures masks_;
    std::vector<float> instanceData_;
    std::vector<Item> items_;
    std::vector<const Item*> opaqueItems_, transparentItems_, run_;
    std::vector<OpaqueRun> runs_;
};

}  // namespace eng
