/*
 * Turns level source text into JSON answers: a check that also draws a map, a trial play, or a
 * generated level to start from. Checking and playing both go through Build, which parses the
 * source, makes the level and fills the common fields; a null level ends either call early with
 * its findings. StartStudio comes first, because the check loads a scene and ticks the engine that
 * it starts. Errors stay plain strings until Finding ties them to a segment.
 */
#include "tools/Studio.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "tools/LevelMap.h"
#include "tools/LevelProof.h"
#include "tools/LevelSource.h"
#include "tools/StartGame.h"

namespace sudsrun {

namespace {

constexpr const char* kStudioPath = "studio";
constexpr float kFrame = 1.0f / 60.0f;

// "studio: segment 4 (gates): what" gives segment 4 and "what"; anything
// else belongs to the level as a whole.
nlohmann::json Finding(const std::string& error) {
    std::string text = error;
    const std::string lead = std::string(kStudioPath) + ": ";
    // Only a lead at the very start is cut; the same words further on are part of the message.
    if (text.rfind(lead, 0) == 0) text = text.substr(lead.size());
    int segment = 0;
    const std::string seg = "segment ";
    if (text.rfind(seg, 0) == 0) {
        char* end = nullptr;
        const long n = std::strtol(text.c_str() + seg.size(), &end, 10);
        const size_t close = text.find("): ");
        // strtol gives 0 when no digits follow, and 0 already stands for the whole level, so only
        // a positive number names a segment. Without the closing "): " the text is kept whole.
        if (n > 0 && close != std::string::npos) {
            segment = int(n);
            text = text.substr(close + 3);
        }
    }
    return {{"segment", segment}, {"text", text}};
}

nlohmann::json Findings(const std::vector<std::string>& errors) {
    // Starts as an array, so a level without errors answers [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& e : errors) out.push_back(Finding(e));
    return out;
}

// The level `source` makes, or null with its findings in `answer`.
std::shared_ptr<EX_Level> Build(const std::string& source, LevelSource& parsed,
                                nlohmann::json& answer) {
    std::vector<std::string> errors;
    std::shared_ptr<EX_Level> level;
    // Both steps share one error list, and the level is made only from a source that parsed.
    if (ParseLevelSource(kStudioPath, source, parsed, errors)) level = MakeLevel(parsed, errors);
    answer["ok"] = level != nullptr;
    // Written on failure too, with whatever the parse had filled in by then.
    answer["name"] = parsed.name;
    answer["segments"] = parsed.segments.size();
    answer["errors"] = Findings(errors);
    return level;
}

nlohmann::json ResultJson(const LevelResult& r) {
    return {{"won", r.won}, {"seconds", r.seconds}, {"earned", r.earned}};
}

std::string Text(const nlohmann::json& j) {
    // By default dump throws on invalid UTF-8, which a typed source can carry into the answer; the
    // replace handler writes a substitute character instead.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string StartStudio(const Options& given) {
    // Works on a copy: the fields set below override the caller's, while the others, such as the
    // assets folder, pass through to StartGame.
    Options o = given;
    o.headless = true;
    o.savePath = ":memory:";
    o.eventsPath.clear();
    o.eventsBesideSave = false;
    o.level.reset();
    o.daily = false;
    o.link.clear();
    // A fixed seed makes runs repeatable; one that was given is kept.
    if (!o.seed) o.seed = 1;
    std::string err = StartGame(o);
    // What the studio plays is nobody's game: no events, no haptics.
    eng::Analytics::SetHeld(true);
    eng::Haptics::SetHeld(true);
    return err;
}

std::string CheckStudioSource(const std::string& source, float pixelsPerMetre, eng::Pixels& map) {
    nlohmann::json answer;
    LevelSource parsed;
    // Emptied before the build, so a source that fails does not leave the previous map in the
    // caller's hands.
    map = eng::Pixels{};
    answer["map"] = nullptr;
    std::shared_ptr<EX_Level> level = Build(source, parsed, answer);
    if (!level) return Text(answer);
    // The level as the game builds it, one frame in: every object has started.
    EX_LevelManager::SetStandIn(level);
    eng::Engine& engine = eng::Engine::Get();
    std::string err = engine.LoadSceneNow(0) ? std::string() : "the game's scene does not load";
    if (err.empty()) {
        engine.Tick(kFrame);
        err = DrawLoadedLevelMap({0, "", pixelsPerMetre, parsed.name}, map);
    }
    EX_LevelManager::SetStandIn(nullptr);
    if (!err.empty()) {
        // Build had already answered true, since the level itself was made; a failure to load or
        // draw it turns that round.
        answer["ok"] = false;
        answer["errors"].push_back(Finding(err));
        return Text(answer);
    }
    answer["map"] = {{"width", map.width}, {"height", map.height}};
    return Text(answer);
}

std::string PlayStudioSource(const std::string& source) {
    nlohmann::json answer;
    LevelSource parsed;
    std::shared_ptr<EX_Level> level = Build(source, parsed, answer);
    if (!level) return Text(answer);
    // A steady clock, so a change of the system time cannot bend the figure. It covers the proof
    // alone, not the parsing.
    const auto t0 = std::chrono::steady_clock::now();
    const Proof proof = ProveLevel(level, kFrame);
    answer["ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Apart from "ok": a level can build well and still fail its proof.
    answer["passed"] = proof.passed;
    answer["why"] = proof.why;
    answer["bot"] = ResultJson(proof.bot);
    answer["baseline"] = ResultJson(proof.baseline);
    return Text(answer);
}

std::string GenerateStudioSource(uint32_t seed, int difficulty) {
    GeneratedLevel g;
    const eng::Error error = GenerateLevel(seed, difficulty, g);
    // On failure the source is empty and the seed is the one asked for; on success both come from
    // the generator.
    const bool found = error.empty();
    return Text({{"ok", found},
                 {"source", found ? g.source : ""},
                 {"seed", found ? g.seed : seed},
                 {"error", error}});
}

}  // namespace sudsrun
