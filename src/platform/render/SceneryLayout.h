#pragma once
// Lays a level's scenery out around the camera for one frame: props along both
// sides of the road, hills on the horizon, clouds and the ground out to the
// horizon, as draws for the mesh pass. The road is cut into cells along z and
// each cell's props come from a hash of the seed, the cell and the kind alone,
// so a place shows the same props whenever it is in view and each seed lays
// out its own. Reads the scenery, changes nothing; no GL.
#include "platform/media/Scenery.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"

namespace eng {

class Frustum;

struct SceneryCounts {
    int props = 0;   // prop parts drawn
    int culled = 0;  // prop parts outside the view
};

// Adds the scenery seen from `view` to `out`; props outside `frustum` are
// counted, not drawn.
SceneryCounts LayOutScenery(const Scenery& scenery, const CameraView& view, const Frustum& frustum,
                            DrawList& out);

// The scenery of the main camera, or null when it has none.
const Scenery* MainScenery();

}  // namespace eng
