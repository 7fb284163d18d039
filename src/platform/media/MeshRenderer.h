#pragma once
// Draws the object's MeshFilter mesh with the renderer's materials.
#include "platform/media/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
  public:
    bool castShadows = true;
    static void Describe(Fields<MeshRenderer>& f);
};

}  // namespace eng
