#pragma once
// Gathers what the scene shows into a DrawList: every visible mesh renderer with
// its material colour and tiling, liquid containers filled to their level, the
// paint masks of painted grounds, and a soft shadow blob under objects tagged
// "Player"; what lies outside the camera's view is left out. Reads the scene,
// changes nothing in it and touches no GL: the list names what to draw.
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"

namespace eng {

class SceneCollector {
  public:
    SceneCollector();
    void Collect(const CameraView& view, DrawList& out);

  private:
    MeshPtr blobMesh_;
};

}  // namespace eng
