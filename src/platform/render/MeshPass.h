#pragma once
// Draws the frame's meshes: opaque ones grouped by mesh and texture into
// instanced draws, then transparent ones back to front with blending.
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GpuMeshCache.h"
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
    MeshPassStats Draw(std::vector<MeshDraw>& items, const CameraView& view, GpuMeshCache& meshes);

private:
    void Batch(const std::vector<const MeshDraw*>& run, GpuMeshCache& meshes, MeshPassStats& stats);

    ShaderProgram program_;
    GLuint instanceBuffer_ = 0;
    GLuint white_ = 0;
    GLuint black_ = 0;
    std::vector<float> instanceData_;
};

}  // namespace eng
