#pragma once
// The game's sounds: every parameter set under assets/sounds/, read at start-up,
// rendered by the synthesiser when first played (or before, on a thread of its
// own, where the shell asks for it) and loaded into Audio under its file name
// ("sounds/coin.json" plays as "coin").
#include <string>
#include <vector>

namespace eng {

class LoadContext;

class SoundBank {
  public:
    // Reads every sound (skipping those rendered before from the same text) and
    // queues it for rendering; each is in Audio at once, rendered or waited for
    // on its first play. Errors in a file (file, JSON path, what) go to ctx.
    // Returns how many are loaded.
    static int LoadAll(LoadContext& ctx);
    // Renders what LoadAll queued and nothing has played yet on a thread of its
    // own (builds without threads: nothing). For a process that runs threads
    // anyway (a window): in a single-threaded one the first thread makes every
    // later allocation and shared pointer copy pay for locking (measured: a
    // headless first load then takes 1.6 to 1.8 times as long). Called once the
    // scene is built, so as not to compete with the load.
    static void RenderInBackground();
    // The asset paths of the sound files, sorted.
    static std::vector<std::string> Files();
    // Adds the sounds folder's check to --validate; RegisterPlatformComponents calls it.
    static void Install();
    // Reads and renders one file's sound into Audio; false with errors in ctx.
    static bool LoadFile(const std::string& path, LoadContext& ctx);
    // Forgets what was rendered, so that the next LoadAll renders every sound
    // again as a fresh process does (the loaded clips stay until replaced).
    static void ClearCache();
};

}  // namespace eng
