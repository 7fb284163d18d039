#pragma once
// Gathers what the scene shows into a DrawList: every visible mesh renderer with
// its material colour and tiling, liquid containers filled to their level, paint
// masks of dirt grounds (kept on the GPU here), and a soft shadow blob under
// objects tagged "Player". Reads the scene; changes nothing in it.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/media/PaintableTexture.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace eng {

class SceneCollector {
public:
    ~SceneCollector() { Release(); }
    bool Init();
    void Release();
    void Collect(const CameraView& view, DrawList& out);

    // How many paint masks are on the GPU (tests).
    size_t maskCount() const { return masks_.size(); }

private:
    struct MaskTexture {
        Ref<PaintableTexture> owner;
        uint64_t version = ~0ull;
        int width = 0, height = 0;
        GLuint texture = 0;
        bool seen = false;
    };
    GLuint MaskFor(PaintableTexture& paint);

    std::unordered_map<const PaintableTexture*, MaskTexture> masks_;
    BuiltinTextures textures_;
    MeshPtr blobMesh_;
    GLuint blobTexture_ = 0;
};

}  // namespace eng
