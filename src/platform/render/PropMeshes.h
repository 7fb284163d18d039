#pragma once
// The roadside props' parts, made in code at a few dozen faces each with flat
// normals (the low-poly look): every part is one mesh, so all copies of it in a
// frame go in one instanced draw. A part stands on y = 0 (clouds are centred).
#include "platform/media/Mesh.h"

namespace eng {

enum class PropPart {
    Trunk,       // a six-sided post, 1.6 m
    Crown,       // a faceted ball, radius 1.2, centred 2.5 m up
    PineCrown,   // two stacked cones, 1.2 m to 5 m up
    Lump,        // a squat, uneven stone or bush, about 1 m across
    Fence,       // 4 m along z: three posts and two rails
    HouseWalls,  // 4 x 2.6 x 3.4 m box
    HouseRoof,   // a gable roof over the walls
    Cloud,       // a cluster of flattened balls, about 10 m long
    Hill,        // a wide faceted mound, 1 x 1 x 1, for the far horizon
    FarGround,   // rings about a centre out to 1000 m, flat at y = 0
    Count
};

// The mesh of one part, built on first use and kept. `far`: the same part with
// fewer facets (trunks, crowns and lumps), for copies far enough away that a
// few pixels show them: small triangles cost a software rasteriser as much as
// large ones. Parts without a far form give their one mesh.
const MeshPtr& PropMesh(PropPart part, bool far = false);
bool HasFarDetail(PropPart part);

// The far ground without the rings that lie within `clear` metres of its
// middle (where the level's own land hides it, GroundCover): the same faces as
// PropMesh(PropPart::FarGround) beyond them.
const MeshPtr& FarGroundClearOf(float clear);

}  // namespace eng
