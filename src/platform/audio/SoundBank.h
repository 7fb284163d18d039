#pragma once
// The game's sounds: every parameter set under assets/sounds/, read at start-up,
// rendered by the synthesiser on a thread of its own while the level loads and
// loaded into Audio under its file name ("sounds/coin.json" plays as "coin").
#include <string>
#include <vector>

namespace eng {

class LoadContext;

class SoundBank {
  public:
    // Reads every sound and starts rendering them (skipping those rendered before
    // from the same text); each is in Audio at once, made or waited for on its
    // first play. Errors in a file (file, JSON path, what) go to ctx. Returns how
    // many are loaded.
    static int LoadAll(LoadContext& ctx);
    // The asset paths of the sound files, sorted.
    static std::vector<std::string> Files();
    // Reads and renders one file's sound into Audio; false with errors in ctx.
    static bool LoadFile(const std::string& path, LoadContext& ctx);
    // Forgets what was rendered, so that the next LoadAll renders every sound
    // again as a fresh process does (the loaded clips stay until replaced).
    static void ClearCache();
};

}  // namespace eng
