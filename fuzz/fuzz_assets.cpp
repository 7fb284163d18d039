// Fuzzes the asset loader: the first byte picks an asset kind (template, scene,
// level, material, theme), the rest is that file. A copy of the shipped assets
// is the asset folder, so that the file may name real ones. Whatever the bytes,
// loading gives objects or clear errors; objects that load cleanly are built
// and run for a few frames.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "framework/EX_Level.h"
#include "framework/GameComponents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/services/StorePrefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 3;
constexpr float kDt = 1.0f / 60.0f;

struct Kind {
    const char* file;  // where the fuzzed bytes go in the asset folder
};
const Kind kKinds[] = {{"templates/fuzz.json"},
                       {"scenes/fuzz.json"},
                       {"levels/fuzz.json"},
                       {"materials/fuzz.json"},
                       {"themes/fuzz.json"}};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

std::string Setup() {
    eng::Log::SetEcho(false);
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    if (!eng::Prefs::OpenInMemory().empty()) __builtin_trap();
    // Removed at exit: a campaign's runs would otherwise leave a copy each.
    const fs::path dir = fs::path(fuzzscratch::Make("assets")) / "assets";
    fs::copy(std::string(SUDSRUN_SOURCE_DIR) + "/assets", dir, fs::copy_options::recursive);
    std::ofstream(dir / "fuzz-build.json") << R"({ "scenes": ["scenes/fuzz.json"] })";
    return dir.string();
}

void Run(int frames) {
    for (int i = 0; i < frames; ++i) eng::Engine::Get().Tick(kDt);
}

// A template of one object drawn with `material`, to load a material through.
eng::TemplateRef DrawnWith(const std::string& material) {
    auto t = std::make_shared<eng::Template>();
    t->path = "templates/fuzz-drawn.json";
    t->root = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"components",
                        {{{"type", "MeshFilter"}, {"mesh", "builtin:cube"}},
                         {{"type", "MeshRenderer"}, {"material", material}}}}});
    return t;
}

void BuildAndRun(const eng::TemplateRef& tpl) {
    eng::LoadContext check(tpl->path);
    eng::ValidateTemplate(tpl, check);
    if (!check.ok()) return;
    eng::LoadContext ctx(tpl->path);
    eng::Instantiate(tpl, nullptr, ctx);
    Run(kFrames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = Setup();
    if (size == 0) return 0;
    const size_t kind = data[0] % kKindCount;
    {
        std::ofstream out(root + "/" + kKinds[kind].file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    eng::Engine& engine = eng::Engine::Get();
    engine.Clear();
    eng::AssetDatabase::Get().SetRoot(root);  // a fresh cache: the file is read anew
    eng::LoadContext ctx(kKinds[kind].file);
    switch (kind) {
        case 0:
            if (eng::TemplateRef tpl = eng::LoadTemplate(kKinds[kind].file, ctx)) BuildAndRun(tpl);
            break;
        case 1: {
            eng::ValidateScene(kKinds[kind].file, ctx);
            if (!ctx.ok()) break;
            eng::LoadContext list("fuzz-build.json");
            if (eng::InstallBuildList(list, "fuzz-build.json") && engine.LoadSceneNow(0))
                Run(kFrames);
            break;
        }
        case 2: {
            std::shared_ptr<EX_Level> level;
            if (eng::FieldCodec<std::shared_ptr<EX_Level>>::Read(nlohmann::json(kKinds[kind].file),
                                                                 level, ctx) &&
                ctx.ok() && level && level->levelPrefab)
                BuildAndRun(level->levelPrefab);
            break;
        }
        case 3:
            BuildAndRun(DrawnWith(kKinds[kind].file));
            break;
        case 4: {
            // A level in the fuzzed theme: the theme is applied when the track is built.
            std::ofstream(root + "/levels/fuzz-themed.json")
                << R"({ "levelPrefab": "templates/tracks/level_01.json", "theme": "themes/fuzz.json" })";
            std::shared_ptr<EX_Level> level;
            if (eng::FieldCodec<std::shared_ptr<EX_Level>>::Read(
                    nlohmann::json("levels/fuzz-themed.json"), level, ctx) &&
                ctx.ok() && level) {
                engine.BeginCreate();
                level->InitiliazeLevel();
                engine.EndCreate();
                Run(1);
            }
            break;
        }
    }
    engine.Clear();
    return 0;
}
