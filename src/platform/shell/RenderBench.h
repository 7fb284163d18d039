#pragma once
// The render benchmark: the game runs with a fixed frame time and every frame is
// drawn offscreen; the last line printed is "fps N frame_ms_p95 M", N counting
// frames drawn per second of drawing time (finished on the GPU).
#include "platform/shell/Screenshot.h"

namespace sudsrun {

int RunBenchmarkRender(const ShellOptions& o, const RenderOptions& r, const GameStarter& start);

}  // namespace sudsrun
