/*
 * Builds a level in memory from its source, proves it by letting bots play it inside the running
 * game, and searches seeds for one that passes. Each candidate goes from drawn text through the
 * parser and the template builder to a level object, which then stands in for the catalogue's
 * while it is played. The game's global state is set aside for the length of a proof and put back
 * when the proof returns, by whichever path.
 */
#include "tools/LevelProof.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Template.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "platform/services/Random.h"
#include "platform/services/StorePrefs.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelGenerator.h"

namespace sudsrun {

namespace {

// A proof's fixed draw of the random generator: the same level always plays
// the same way, whatever ran before it.
constexpr uint32_t kProofSeed = 1;
// Longer than the longest level may take: a level still running then has failed.
constexpr double kProofMaxSeconds = 2.0 * kLongestLevelSeconds;

// What a proof changes in the running game, put back when it ends: the store,
// sounds, haptics and analytics (held), the stand-in level, the clock, a pause,
// the input trace and the random generator.
class ProvingGround {
  public:
    // The initialisers read every old value before the body changes any. The generator's state
    // itself is not saved: one number is drawn from it here and becomes the seed it resumes from.
    explicit ProvingGround(const std::shared_ptr<EX_Level>& level)
        : resume_(uint32_t(eng::Random::Range(0, INT_MAX))),
          sound_(eng::Audio::Enabled()),
          haptics_(eng::Haptics::Held()),
          analytics_(eng::Analytics::Held()),
          standIn_(EX_LevelManager::StandIn()),
          time_(eng::Engine::Get().time),
          paused_(eng::Engine::Get().IsPaused()),
          trace_(eng::Input::TakeTrace()) {
        eng::Engine::Get().SetPaused(false);
        eng::Audio::SetEnabled(false);
        eng::Analytics::SetHeld(true);
        eng::Haptics::SetHeld(true);
        EX_LevelManager::SetStandIn(level);
    }
    ~ProvingGround() {
        eng::Engine::Get().time = time_;
        EX_LevelManager::SetStandIn(standIn_);
        eng::Haptics::SetHeld(haptics_);
        eng::Analytics::SetHeld(analytics_);
        eng::Engine::Get().SetPaused(paused_);
        if (trace_) eng::Input::PlayTrace(trace_);
        eng::Audio::SetEnabled(sound_);
        eng::Input::SetPointer(false, eng::Input::PointerPosition());
        eng::Random::Seed(resume_);
    }

  private:
    // Declared first, so it is built before the other members and destroyed after them, once the
    // destructor's body has run. The plays empty the store, so it has to be aside before the first
    // of them.
    eng::Prefs::Aside store_;
    uint32_t resume_;
    bool sound_, haptics_, analytics_;
    EX_LevelManager::LevelPtr standIn_;
    eng::TimeState time_;
    bool paused_;
    std::shared_ptr<const eng::InputTrace> trace_;
};

// Each play starts from the same clock, so that a level plays the same way
// whatever ran before it (the fixed steps fall on the same frames).
LevelResult PlayFresh(AutoplayBot::Mode mode, float frameSeconds, bool& loaded) {
    eng::Engine& engine = eng::Engine::Get();
    eng::TimeState fresh;
    // The frame rate is a setting rather than a clock reading, so it is carried over into the
    // fresh clock.
    fresh.targetFrameRate = engine.time.targetFrameRate;
    engine.time = fresh;
    eng::Prefs::DeleteAll();
    // Seeded before the scene loads, so that draws made while loading repeat as well.
    eng::Random::Seed(kProofSeed);
    eng::Input::SetPointer(false, eng::Input::PointerPosition());
    loaded = engine.LoadSceneNow(0);
    if (!loaded) return {};
    LevelPlayer player(mode, frameSeconds, kProofMaxSeconds);
    return player.PlayOne(false);
}

std::string Text(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

}  // namespace

std::shared_ptr<EX_Level> MakeLevel(const LevelSource& source, std::vector<std::string>& errors) {
    // Exceptions are turned off here, so bad text comes back as a discarded value and is reported
    // like the other errors.
    auto root = nlohmann::json::parse(BuildTrackTemplate(source), nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(source.path + ": the built template is not JSON");
        return nullptr;
    }
    auto tpl = std::make_shared<eng::Template>();
    tpl->path = TrackTemplatePathFor(source.path);
    tpl->root = std::make_shared<const nlohmann::json>(std::move(root));
    auto level = std::make_shared<EX_Level>();
    level->levelPrefab = tpl;
    eng::LoadContext ctx(source.path);
    // The theme is read as a reference in a level file would be, so its problems collect in the
    // same context as the template's and both are reported together.
    eng::FieldCodec<std::shared_ptr<eng::Theme>>::Read(
        nlohmann::json("themes/" + source.theme + ".json"), level->theme, ctx);
    eng::ValidateTemplate(level->levelPrefab, ctx);
    if (!ctx.ok()) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        return nullptr;
    }
    return level;
}

// The checks run from the most basic to the finest and stop at the first that fails, which `why`
// then names. The second play, without steering, is only made once the first has won within the
// time band.
Proof ProveLevel(const std::shared_ptr<EX_Level>& level, float frameSeconds) {
    Proof p;
    ProvingGround ground(level);
    bool loaded = false;
    p.bot = PlayFresh(AutoplayBot::Mode::Play, frameSeconds, loaded);
    if (!loaded) {
        p.why = "the game's scene does not load";
        return p;
    }
    if (!p.bot.won) {
        p.why = "the bot does not win it";
        return p;
    }
    // Both ends of the band pass.
    if (p.bot.seconds < kShortestLevelSeconds || p.bot.seconds > kLongestLevelSeconds) {
        p.why = "the bot takes " + Text(p.bot.seconds) + " s, outside the 25 to 60 s band";
        return p;
    }
    p.baseline = PlayFresh(AutoplayBot::Mode::NoSteer, frameSeconds, loaded);
    // A baseline that earns nothing sets no bar. Otherwise, if it earns 40, the bot needs at least
    // 80.
    if (p.baseline.earned > 0.0f && p.bot.earned < 2.0f * p.baseline.earned) {
        p.why = "the bot earns " + Text(p.bot.earned) + ", less than twice the baseline's " +
                Text(p.baseline.earned);
        return p;
    }
    p.passed = true;
    return p;
}

eng::Error GenerateLevel(uint32_t seed, int difficulty, GeneratedLevel& out) {
    // DrawLevelSource clamps the difficulty, so without this check 11 would quietly give a level
    // of difficulty 10.
    if (difficulty < kLeastDifficulty || difficulty > kMostDifficulty)
        return "the difficulty is a whole number from 1 to 10";
    std::string last;
    for (int i = 0; i < kMostTries; ++i) {
        const uint32_t s = seed + uint32_t(i);  // wraps past the largest seed
        GeneratedLevel g;
        g.seed = s;
        g.tries = i + 1;
        g.source = DrawLevelSource(s, difficulty);
        // Nothing is written under this path here; it names the level in error texts and gives the
        // template its path. Seed 7 at difficulty 3 is "levels/src/drawn_7_3.json".
        const std::string path =
            "levels/src/drawn_" + std::to_string(s) + "_" + std::to_string(difficulty) + ".json";
        LevelSource source;
        std::vector<std::string> errors;
        // The level stays null whether parsing or building fails, so the one test below covers
        // both.
        if (ParseLevelSource(path, g.source, source, errors)) g.level = MakeLevel(source, errors);
        if (!g.level) {
            last = errors.empty() ? path + ": does not build" : errors.front();
            continue;
        }
        g.proof = ProveLevel(g.level);
        if (!g.proof.passed) {
            last = "seed " + std::to_string(s) + ": " + g.proof.why;
            continue;
        }
        // `out` is touched only here, so after a failure the caller still has what it held before.
        out = std::move(g);
        return {};
    }
    // Only the last seed's reason is kept; those of earlier tries are overwritten.
    return "no level passed in " + std::to_string(kMostTries) + " seeds from " +
           std::to_string(seed) + " (the last: " + last + ")";
}

}  // namespace sudsrun
