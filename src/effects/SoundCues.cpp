/*
 * Turns game events, haptic requests and button presses into named cues and plays the sound of the
 * first rule that fits. ReadSoundCues parses and checks the rule file, both for the asset
 * validator and for the component. OnCreate loads the rules, prepares their running state and then
 * subscribes; from there Cue picks a rule, Fire plays it and OnFrame silences loops whose cue has
 * stopped coming. The rules, state_ and loops_ are tied by index, so the rule list must not change
 * without rebuilding the other two. OnDestroy removes the observers and stops the voices that were
 * kept.
 */
#include "effects/SoundCues.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "framework/EX_GameManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Validate.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "ui/GameSettings.h"

namespace {

// The index returned is compared with int(gm->state) in Cue, so this order must match the numbers
// of the game's STATE. An unknown name gives -2, apart from the -1 that stands for any state.
int StateByName(const std::string& name) {
    static const char* const kStates[] = {"Play", "Pause", "Lose", "Win"};
    for (int i = 0; i < 4; ++i)
        if (name == kStates[i]) return i;
    return -2;
}

// A sound's name is its file's stem: letters, digits and underscores, so that
// it can only name a file directly under sounds/.
bool SoundExists(const std::string& name) {
    if (name.empty()) return false;
    // Refusing dots and slashes rules out names such as "../x". The cast is needed because isalnum
    // is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // With an error code, a failing file lookup reads as "not there" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(
        eng::AssetDatabase::Get().FullPath("sounds/" + name + ".json"), ec);
}

// A missing key is a success and leaves `out` at its default; a bad value is reported and leaves
// `out` alone too. A volume of 1.5 in the first rule is reported at /rules/0/volume.
bool Number(const nlohmann::json& obj, const char* key, float& out, float lo, float hi,
            const std::string& file, const std::string& at, eng::LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // The type test must come first: get<double>() throws on a value such as a string.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi) {
        ctx.FailAt(file, at + "/" + key,
                   "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    out = it->get<float>();
    return true;
}

// True also means "not given", so callers that need the text must check for it themselves, as the
// rule's "on" and "sound" do.
bool Text(const nlohmann::json& obj, const char* key, std::string& out, const std::string& file,
          const std::string& at, eng::LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) {
        ctx.FailAt(file, at + "/" + key, "expected a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

void AddCueFileCheck() {
    eng::RegisterAssetValidator("cues", [](const std::string& path, eng::LoadContext& ctx) {
        SoundCueSet set;
        // A validator's verdict is what it adds to ctx.
        static_cast<void>(ReadSoundCues(path, set, ctx));
    });
}

// Faults inside rules are collected rather than ending the read, so one pass reports them all. A
// false result can therefore still come with usable rules in `out`.
bool ReadSoundCues(const std::string& path, SoundCueSet& out, eng::LoadContext& ctx) {
    out = SoundCueSet{};
    auto json = eng::AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return false;
    // ctx may already hold errors from its caller; only those added from here on decide the
    // result.
    const size_t before = ctx.errors().size();
    // On JSON that is not an object, find returns end(), so the type can be tested afterwards.
    auto rules = json->find("rules");
    if (!json->is_object() || rules == json->end() || !rules->is_array()) {
        ctx.FailAt(path, "/rules", "expected a list of cue rules");
        return false;
    }
    // Unknown keys are errors because a misspelt one would otherwise leave its default in place
    // unnoticed.
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "comment" && it.key() != "rules" && it.key() != "music")
            ctx.FailAt(path, "/" + it.key(), "unknown field");
    for (size_t i = 0; i < rules->size(); ++i) {
        const nlohmann::json& r = (*rules)[i];
        const std::string at = "/rules/" + std::to_string(i);
        if (!r.is_object()) {
            ctx.FailAt(path, at, "expected a rule (an object)");
            continue;
        }
        // A new rule field must be added here as well as read below, or files that use it fail the
        // check.
        static const char* const kKeys[] = {"comment", "on",    "state",     "sound",
                                            "volume",  "pitch", "pitchStep", "stepWindow",
                                            "minGap",  "loop",  "hold"};
        for (auto it = r.begin(); it != r.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) ctx.FailAt(path, at + "/" + it.key(), "unknown field");
        }
        SoundCueRule rule;
        Text(r, "on", rule.on, path, at, ctx);
        Text(r, "sound", rule.sound, path, at, ctx);
        if (rule.on.empty()) ctx.FailAt(path, at + "/on", "a rule needs the cue it answers");
        if (rule.sound.empty() || !SoundExists(rule.sound))
            ctx.FailAt(path, at + "/sound", "no sound \"sounds/" + rule.sound + ".json\"");
        std::string state;
        if (Text(r, "state", state, path, at, ctx) && !state.empty()) {
            rule.state = StateByName(state);
            if (rule.state < 0)
                ctx.FailAt(path, at + "/state",
                           "expected \"Play\", \"Pause\", \"Lose\" or \"Win\"");
        }
        Number(r, "volume", rule.volume, 0.0f, 1.0f, path, at, ctx);
        Number(r, "pitch", rule.pitch, 0.25f, 4.0f, path, at, ctx);
        Number(r, "pitchStep", rule.pitchStep, 0.0f, 1.0f, path, at, ctx);
        Number(r, "stepWindow", rule.stepWindow, 0.0f, 10.0f, path, at, ctx);
        Number(r, "minGap", rule.minGap, 0.0f, 10.0f, path, at, ctx);
        Number(r, "hold", rule.hold, 0.0f, 10.0f, path, at, ctx);
        if (auto loop = r.find("loop"); loop != r.end()) {
            if (!loop->is_boolean())
                ctx.FailAt(path, at + "/loop", "expected true or false");
            else
                rule.loop = loop->get<bool>();
        }
        // A rule with a faulty number is still added, with that number at its default. Entries
        // that are not objects are left out, so indexes here can differ from those in the file.
        out.rules.push_back(rule);
    }
    if (auto music = json->find("music"); music != json->end()) {
        if (!music->is_object()) {
            ctx.FailAt(path, "/music", "expected {\"sound\", \"volume\"}");
        } else {
            Text(*music, "sound", out.music, path, "/music", ctx);
            if (!SoundExists(out.music))
                ctx.FailAt(path, "/music/sound", "no sound \"sounds/" + out.music + ".json\"");
            Number(*music, "volume", out.musicVolume, 0.0f, 1.0f, path, "/music", ctx);
        }
    }
    return ctx.errors().size() == before;
}

void SoundCues::Describe(eng::Fields<SoundCues>& f) {
    f.Add("cues", &SoundCues::cues);
}

void SoundCues::OnCreate() {
    eng::LoadContext ctx(cues);
    // Errors are logged and the component carries on with whatever rules were read.
    if (!ReadSoundCues(cues, set_, ctx))
        for (const std::string& e : ctx.errors()) eng::Log::Error(e);
    // Filled before any observer is added, so a cue always finds the state of its rule.
    state_.assign(set_.rules.size(), RuleState{});
    for (size_t i = 0; i < set_.rules.size(); ++i)
        if (set_.rules[i].loop) loops_.push_back(i);
    // The callbacks hold a Ref rather than a bare pointer and test it before use, in case one
    // outlives the component.
    eng::Ref<SoundCues> self = this;
    // The soap loop's cue comes every frame: the text is built in place.
    hapticObserver_ = eng::Haptics::AddObserver([self](const char* request) {
        if (!self) return;
        self->cue_.assign("haptic:");
        self->cue_ += request;
        self->Cue(self->cue_);
    });
    buttonObserver_ = eng::Button::AddPressObserver([self](const eng::Button& button) {
        if (self) self->Cue("button:" + button.gameObject().name);
    });
    // The game's events, each as its cue.
    auto cue = [self](const char* name) {
        if (self) self->Cue(name);
    };
    events_.push_back(GameEvents::Listen<LevelWon>([cue](const LevelWon&) { cue("game:win"); }));
    // A gate value of exactly 0 counts as down.
    events_.push_back(GameEvents::Listen<GatePassed>(
        [cue](const GatePassed& e) { cue(e.value > 0 ? "game:gateUp" : "game:gateDown"); }));
    events_.push_back(
        GameEvents::Listen<Purchase>([cue](const Purchase&) { cue("game:purchase"); }));
    events_.push_back(
        GameEvents::Listen<SkinBought>([cue](const SkinBought&) { cue("game:purchase"); }));
    events_.push_back(
        GameEvents::Listen<BucketFilled>([cue](const BucketFilled&) { cue("game:pour"); }));
    // Only a rise from a real tier sounds: 0 to 1 does, 2 to 1 does not, and neither does -1 to 0.
    events_.push_back(GameEvents::Listen<TierChanged>([cue](const TierChanged& e) {
        if (e.from >= 0 && e.to > e.from) cue("game:tierUp");
    }));
    events_.push_back(
        GameEvents::Listen<KnockBack>([cue](const KnockBack&) { cue("game:knock"); }));
    // The settings must be loaded before UpdateMusic reads the music switch.
    GameSettings::Load();
    UpdateMusic();
}

// Looping voices and the music have to be stopped here, as no later frame will do it. Fire keeps
// no handle to one-shot sounds, so they are not stopped.
void SoundCues::OnDestroy() {
    events_.clear();
    eng::Haptics::RemoveObserver(hapticObserver_);
    eng::Button::RemovePressObserver(buttonObserver_);
    for (RuleState& s : state_) eng::Audio::Stop(s.voice);
    eng::Audio::Stop(musicVoice_);
}

bool SoundCues::Matches(const SoundCueRule& rule, const std::string& name) const {
    // For "button:*" the first 7 characters are compared, so "button:Play" fits and the shorter
    // "but" does not. A lone "*" fits every cue.
    if (!rule.on.empty() && rule.on.back() == '*')
        return name.compare(0, rule.on.size() - 1, rule.on, 0, rule.on.size() - 1) == 0;
    return rule.on == name;
}

void SoundCues::Cue(const std::string& name) {
    EX_GameManager* gm = EX_GameManager::Instance();
    // Without a game manager the state is -1, so rules that ask for a state are passed over.
    const int state = gm ? int(gm->state) : -1;
    for (size_t i = 0; i < set_.rules.size(); ++i) {
        const SoundCueRule& rule = set_.rules[i];
        if (!Matches(rule, name)) continue;
        if (rule.state >= 0 && rule.state != state) continue;
        Fire(i);
        // The search ends even if Fire stays silent because of minGap, so a later rule never fills
        // in. Narrow rules must stand before wildcard ones in the file.
        return;
    }
}

void SoundCues::Fire(size_t index) {
    const SoundCueRule& rule = set_.rules[index];
    RuleState& s = state_[index];
    const double now = eng::Engine::Get().time.time;
    if (rule.loop) {
        // Each cue renews the time that OnFrame measures `hold` from; the voice is started only
        // when none is playing, so repeats do not stack up.
        s.lastCue = now;
        if (!eng::Audio::IsPlaying(s.voice))
            s.voice = eng::Audio::Play(rule.sound, rule.volume, rule.pitch, true);
        return;
    }
    // The gap counts from the last sound played, not the last cue: with minGap 0.1, cues at 0,
    // 0.06 and 0.12 play at 0 and 0.12.
    if (now - s.last < double(rule.minGap)) return;
    // Must be worked out before s.last is overwritten. A repeat within stepWindow climbs one step,
    // and a longer pause starts again from 0.
    s.step = (rule.pitchStep > 0.0f && now - s.last <= double(rule.stepWindow)) ? s.step + 1 : 0;
    s.last = now;
    // Steps add up rather than compound: pitch 1, pitchStep 0.05 and step 3 give 1.15.
    eng::Audio::Play(rule.sound, rule.volume, rule.pitch * (1.0f + float(s.step) * rule.pitchStep));
}

void SoundCues::OnFrame() {
    const double now = eng::Engine::Get().time.time;
    for (size_t i : loops_) {
        RuleState& s = state_[i];
        // With hold 0.1 and the last cue at 2.0, the loop stops on the first frame after 2.1. A
        // voice of 0 means none is held, so it is stopped once.
        if (s.voice && now - s.lastCue > double(set_.rules[i].hold)) {
            eng::Audio::Stop(s.voice);
            s.voice = 0;
        }
    }
}

// Can be called repeatedly: while the loop plays and the switches stay the same, it does nothing.
// It must be called again after a switch changes, as OnFrame does not check them.
void SoundCues::UpdateMusic() {
    const bool want = GameSettings::MusicOn() && eng::Audio::Enabled() && !set_.music.empty();
    if (want && !eng::Audio::IsPlaying(musicVoice_))
        musicVoice_ = eng::Audio::Play(set_.music, set_.musicVolume, 1.0f, true);
    if (!want && musicVoice_) {
        eng::Audio::Stop(musicVoice_);
        musicVoice_ = 0;
    }
}
