#pragma once
// The floor a frame is measured against: what the rasteriser pays for a frame
// that only lays one full-screen textured quad, with the game's own context,
// target and upscale. Where the game's frame drew its 3D pass straight onto the
// output, the quad is drawn there; where the pass went through a texture of its
// own size and was scaled up, the quad fills a texture of that size and is
// scaled up through the renderer's upscale pass, as the game's pass is. The
// render benchmark draws it between the game's frames and prints the game's
// frame time as a multiple of it; with --floor it draws nothing else, without
// starting the game, so that its peak memory is the set-up's alone.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Error.h"
#include "platform/render/GlHandle.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UpscalePass.h"
#include "platform/shell/Screenshot.h"

namespace sudsrun {

class RenderFloor {
  public:
    // A texture of sceneWidth x sceneHeight and the pass; an error text on failure.
    [[nodiscard]] eng::Error Init(int sceneWidth, int sceneHeight);
    // One frame into `target` (bound after), finished on the GPU; its seconds.
    // `scene`, when given, is the size of the texture the game's 3D pass went
    // through this frame: the quad goes through one as large.
    double Draw(const eng::RenderTarget& target, glm::ivec2 scene = {});

  private:
    eng::UpscalePass pass_;
    eng::GlTexture texture_;
    eng::RenderTarget scene_;
};

// The process's peak resident memory so far, in bytes (0 where unknown).
long PeakResidentBytes();

// --benchmark-render --floor: the floor alone; prints its frame time and peak memory.
int RunFloorBenchmark(const ShellOptions& o, const RenderOptions& r);

// The floor's peak memory for the same size, from a run of `program` (this
// game's own, RenderOptions::floorProgram) with --floor: the set-up's own
// memory, which ours is told apart from. 0 if that run fails or none is named.
// `scene`, when given, is the largest texture the floor's quad went through in
// the measured run: the floor run draws through one as large, so that its
// memory is not taken for ours. `quadScale` is the scale the measured run's
// floor made its quad's texture at (the 3D pass's at its start): the floor run
// makes it as large, whatever scale the run was asked for.
long FloorPeakResidentBytes(const RenderOptions& r, glm::ivec2 scene = {}, float quadScale = 1.0f);

}  // namespace sudsrun
