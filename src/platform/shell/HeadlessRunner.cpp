#include "platform/shell/HeadlessRunner.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/assets/Validate.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "platform/media/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/Input.h"
#include "platform/services/InputTrace.h"
#include "platform/services/MotionPreference.h"
#include "platform/services/Random.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePath.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/TextTable.h"

namespace sudsrun {

namespace fs = std::filesystem;

std::string DefaultAssetsDir(const ShellOptions& o) {
    return o.assetsDir.empty() ? std::string(SUDSRUN_ASSETS_DIR) : o.assetsDir;
}

namespace {

// Errors as one message, at most `most` of them and the count of the rest.
std::string Joined(const std::vector<std::string>& errors, const std::string& last,
                   size_t most = 20) {
    std::string msg;
    for (size_t i = 0; i < errors.size() && i < most; ++i) msg += errors[i] + "\n";
    if (errors.size() > most)
        msg += std::to_string(errors.size() - most) + " more errors not shown\n";
    return msg + last;
}

// Where a --dump-state file goes must be writable as a file before the run.
std::string CheckDumpTarget(const std::string& path) {
    if (path.empty() || path == "-") return {};
    return eng::CheckWritableTarget(path, "the state dump");
}

}  // namespace

std::string StartEngine(const ShellOptions& o, const std::function<void()>& beforeFirstScene) {
    eng::Engine& engine = eng::Engine::Get();
    // Component types are registered by calls the program's main makes; without
    // them every scene fails type by type, so say what is missing once.
    if (eng::Registry::Get().Empty())
        return "no component types are registered: main must call eng::RegisterPlatformComponents "
               "and RegisterGameComponents before starting the game";

    // Every input is checked before anything is written: a failing start leaves
    // no save, no events file and no changed level behind.
    const std::string assets = DefaultAssetsDir(o);
    std::error_code ec;
    if (!fs::is_directory(assets, ec))
        return "the asset folder \"" + assets + "\" " +
               (fs::exists(assets, ec) ? "is not a folder" : "does not exist");
    eng::AssetDatabase::Get().SetRoot(assets);
    // A folder given with --assets is checked whole before it is played. The
    // shipped folder is checked by the content tests and --validate when it is
    // built, so a player's start does not pay for it again (it is most of a
    // first load).
    if (!o.assetsDir.empty())
        if (auto errors = eng::ValidateAssets(); !errors.empty())
            return Joined(errors, "the asset folder \"" + assets + "\" has errors");
    std::shared_ptr<const eng::InputTrace> trace;
    if (!o.inputTrace.empty()) {
        auto parsed = eng::InputTrace::Load(o.inputTrace);
        // The reader already stops listing after twenty errors.
        if (!parsed.errors.empty())
            return Joined(parsed.errors, "cannot use the input trace", parsed.errors.size());
        trace = parsed.trace;
    }
    const std::string savePath = eng::StorePath::Resolve(o.savePath);
    if (savePath.empty()) return "no save location: give --save PATH or set HOME";
    if (std::string err = CheckDumpTarget(o.dumpState); !err.empty()) return err;
    if (!o.eventsPath.empty())
        if (std::string err = eng::CheckWritableTarget(o.eventsPath, "the events file");
            !err.empty())
            return err;
    if (o.seed)
        eng::Random::Seed(*o.seed);
    else
        eng::Random::SeedFromEntropy();
    eng::LoadContext ctx;
    // Sounds are made here, before the scene that plays them exists.
    eng::SoundBank::LoadAll(ctx);
    if (!ctx.ok()) return Joined(ctx.errors(), "cannot make the sounds");
    if (!eng::InstallBuildList(ctx)) return Joined(ctx.errors(), "cannot read the build list");

    if (!o.lang.empty() && !eng::AssetDatabase::Get().IsFile("texts/" + o.lang + ".json"))
        return "no text table for the language \"" + o.lang + "\" (assets/texts/" + o.lang +
               ".json)";
    if (std::string err = eng::Prefs::Open(savePath); !err.empty()) return err;
    eng::TextTable::SetRequested(o.lang);
    eng::TextTable::SetDevice(o.deviceLanguage);
    eng::MotionPreference::SetDeviceReduced(o.deviceReducedMotion);
    eng::TextTable::Choose();
    eng::Input::SetPlayerKeys(o.playerKeys);
    // What the first scene reads is stored before it is built, as a stored save would be.
    if (beforeFirstScene) beforeFirstScene();
    if (trace) eng::Input::PlayTrace(trace);

    const size_t instantiateErrors = eng::InstantiateErrorCount();
    if (!engine.LoadSceneNow(0)) return Joined(eng::LastSceneErrors(), "cannot load scene 0");
    if (eng::InstantiateErrorCount() != instantiateErrors)
        return eng::LastInstantiateError() + "\nthe level's assets have errors";

    // Events go beside the save unless told otherwise; the save may be in memory.
    // The file starts with what the scene load sent.
    std::string events = o.eventsPath;
    if (events.empty() && o.eventsBesideSave && savePath != ":memory:") {
        const size_t slash = savePath.find_last_of('/');
        events = (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) +
                 "events.jsonl";
    }
    if (!events.empty()) eng::Analytics::SetEventsPath(events, !o.eventsPath.empty());
    return {};
}

void StopGame() {
    eng::Engine& engine = eng::Engine::Get();
    engine.Quit();
    engine.Shutdown();
    eng::Prefs::Close();
}

namespace {
// Text that is not UTF-8 is shown as U+FFFD rather than ending the run.
constexpr auto kReplaceBadText = nlohmann::json::error_handler_t::replace;

nlohmann::json StoreValueJson(const eng::StoreEntry& entry) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
}
}  // namespace

int RunHeadless(const ShellOptions& o, const GameStarter& start) {
    if (std::string err = start(o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::Engine& engine = eng::Engine::Get();
    long frames = 600;
    if (o.frames) frames = *o.frames;
    if (o.seconds) frames = long(std::ceil(*o.seconds / o.dt - 1e-9));
    {
        // Nothing draws here: the effects need not count particles.
        const eng::ParticleSystem::Unseen unseen;
        for (long f = 1; f <= frames; ++f) engine.Tick(float(o.dt));
    }

    nlohmann::json state = eng::StateDump::Collect();
    nlohmann::json store = nlohmann::json::object();
    for (const auto& entry : eng::Prefs::AllEntries()) store[entry.key] = StoreValueJson(entry);
    state["store"] = store;
    state["frames"] = engine.time.frameCount;
    state["gameTime"] = engine.time.time;
    if (!o.dumpState.empty()) {
        if (o.dumpState == "-") {
            std::cout << state.dump(2, ' ', false, kReplaceBadText) << "\n";
        } else {
            // Private like the save: the dump holds the stored values.
            const std::string text = state.dump(2, ' ', false, kReplaceBadText) + "\n";
            if (std::string err = eng::WriteFileInPlace(o.dumpState, text, 0600); !err.empty()) {
                std::cerr << "sudsrun: " << err << "\n";
                StopGame();
                return 1;
            }
        }
    } else {
        std::cout << "ran " << engine.time.frameCount << " frames, " << engine.time.time
                  << " s of game time\n";
    }
    StopGame();
    return 0;
}

}  // namespace sudsrun
