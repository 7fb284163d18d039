#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Validate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

bool ReadParams(const std::string& path, SynthParams& params, LoadContext& ctx) {
    auto json = AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return false;
    std::string error;
    if (!ReadSynthParams(*json, params, &error)) {
        const size_t colon = error.find(": ");
        ctx.FailAt(path,
                   colon == std::string::npos ? "/" : (colon == 0 ? "/" : error.substr(0, colon)),
                   colon == std::string::npos ? error : error.substr(colon + 2));
        return false;
    }
    return true;
}

std::string SoundName(const std::string& path) {
    return fs::path(path).stem().string();
}

// The parameter sets last rendered, by path: a start-up after the first (tests,
// benchmarks, a second game in one process) renders only what changed.
std::map<std::string, std::string>& Rendered() {
    static std::map<std::string, std::string> rendered;
    return rendered;
}

[[maybe_unused]] const bool kSoundFilesChecked =
    (RegisterAssetValidator("sounds",
                            [](const std::string& path, LoadContext& ctx) {
                                SynthParams params;
                                ReadParams(path, params, ctx);
                            }),
     true);

}  // namespace

std::vector<std::string> SoundBank::Files() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = AssetDatabase::Get().FullPath("sounds");
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back("sounds/" + it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool SoundBank::LoadFile(const std::string& path, LoadContext& ctx) {
    SynthParams params;
    if (!ReadParams(path, params, ctx)) return false;
    Audio::Load(SoundName(path), RenderSound(params));
    return true;
}

void SoundBank::ClearCache() {
    Rendered().clear();
}

int SoundBank::LoadAll(LoadContext& ctx) {
    int n = 0;
    for (const std::string& path : Files()) {
        std::string text;
        if (!AssetDatabase::Get().ReadText(path, text, ctx)) continue;
        auto it = Rendered().find(path);
        if (it != Rendered().end() && it->second == text && Audio::Has(SoundName(path))) {
            ++n;
            continue;
        }
        if (!LoadFile(path, ctx)) continue;
        Rendered()[path] = std::move(text);
        ++n;
    }
    return n;
}

}  // namespace eng
