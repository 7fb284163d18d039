#include "platform/shell/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Input.h"
#include "platform/services/InputTrace.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"
#include "platform/services/StorePath.h"
#include "platform/services/StorePrefs.h"
#include "platform/services/StateDump.h"

namespace sudsrun {

std::string DefaultAssetsDir(const Options& o) {
    return o.assetsDir.empty() ? std::string(SUDSRUN_ASSETS_DIR) : o.assetsDir;
}

std::string StartGame(const Options& o) {
    eng::Engine& engine = eng::Engine::Get();
    // Component types are registered by calls the program's main makes; without
    // them every scene fails type by type, so say what is missing once.
    if (eng::Registry::Get().Names().empty())
        return "no component types are registered: main must call eng::RegisterPlatformComponents, "
               "eng::RegisterRenderComponents and RegisterGameComponents before starting the game";
    eng::AssetDatabase::Get().SetRoot(DefaultAssetsDir(o));
    if (o.seed)
        eng::Random::Seed(*o.seed);
    else
        eng::Random::SeedFromEntropy();

    const std::string savePath = eng::StorePath::Resolve(o.savePath);
    if (savePath.empty()) return "no save location: give --save PATH or set HOME";
    if (std::string err = eng::Prefs::Open(savePath); !err.empty()) return err;
    // Events go beside the save unless told otherwise; the save may be in memory.
    std::string events = o.eventsPath;
    if (events.empty() && o.eventsBesideSave && savePath != ":memory:") {
        const size_t slash = savePath.find_last_of('/');
        events = (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) + "events.jsonl";
    }
    if (!events.empty()) eng::Analytics::SetEventsPath(events, !o.eventsPath.empty());

    // The level to play is chosen before the scene is built, as a stored save would.
    if (o.level) eng::Prefs::SetInt("level", *o.level);
    if (o.levelsFrom) eng::Prefs::SetInt("level", *o.levelsFrom);

    if (!o.inputTrace.empty()) {
        auto parsed = eng::InputTrace::Load(o.inputTrace);
        if (!parsed.errors.empty()) {
            std::string msg;
            for (auto& e : parsed.errors) msg += (msg.empty() ? "" : "\n") + e;
            return msg;
        }
        eng::Input::PlayTrace(parsed.trace);
    }

    eng::LoadContext ctx;
    // Sounds are made here, before the scene that plays them exists.
    eng::SoundBank::LoadAll(ctx);
    if (!ctx.ok()) {
        std::string msg;
        for (auto& e : ctx.errors()) msg += e + "\n";
        return msg + "cannot make the sounds";
    }
    if (!eng::InstallBuildList(ctx)) {
        std::string msg;
        for (auto& e : ctx.errors()) msg += e + "\n";
        return msg + "cannot read the build list";
    }
    if (!engine.LoadSceneNow(0)) {
        std::string msg;
        for (auto& e : eng::LastSceneErrors()) msg += e + "\n";
        return msg + "cannot load scene 0";
    }
    return {};
}

void StopGame() {
    eng::Engine& engine = eng::Engine::Get();
    engine.Quit();
    engine.Shutdown();
    eng::Prefs::Close();
}

namespace {
nlohmann::json StoreValueJson(const eng::StoreEntry& entry) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
}
}  // namespace

int RunHeadless(const Options& o) {
    if (std::string err = StartGame(o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::Engine& engine = eng::Engine::Get();
    long frames = 600;
    if (o.frames) frames = *o.frames;
    if (o.seconds) frames = long(std::ceil(*o.seconds / o.dt - 1e-9));
    for (long f = 1; f <= frames; ++f) engine.Tick(float(o.dt));

    nlohmann::json state = eng::StateDump::Collect();
    nlohmann::json store = nlohmann::json::object();
    for (const auto& entry : eng::Prefs::AllEntries()) store[entry.key] = StoreValueJson(entry);
    state["store"] = store;
    state["frames"] = engine.time.frameCount;
    state["gameTime"] = engine.time.time;
    if (!o.dumpState.empty()) {
        if (o.dumpState == "-") {
            std::cout << state.dump(2) << "\n";
        } else {
            std::ofstream out(o.dumpState);
            if (!out) {
                std::cerr << "sudsrun: cannot write " << o.dumpState << "\n";
                StopGame();
                return 1;
            }
            out << state.dump(2) << "\n";
        }
    } else {
        std::cout << "ran " << engine.time.frameCount << " frames, " << engine.time.time << " s of game time\n";
    }
    StopGame();
    return 0;
}

}  // namespace sudsrun
