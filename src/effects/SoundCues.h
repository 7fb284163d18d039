#pragma once
// Where sounds play: the game's events (framework/GameEvents.h, raised as cues
// "game:win", "game:gateUp", "game:gateDown", "game:purchase", "game:pour",
// "game:tierUp", "game:knock"), the haptic presets of a frame's work ("haptic:
// SoftImpact", ...) and button presses ("button:NAME") matched against the rules
// of assets/cues/sounds.json, first match wins. A rule may ask for a game state
// ("Play", "Pause", "Win", "Lose"). Also starts the music loop when the music
// switch is on. Plays through Audio only: it changes nothing in the game.
// A new cue: raise (or pick) a game event, name its cue in OnCreate, add a rule.
#include <string>
#include <vector>

#include "framework/GameEvents.h"
#include "platform/assets/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class LoadContext;
}

struct SoundCueRule {
    std::string
        on;  // "game:pour", "haptic:SoftImpact", "button:*": a trailing * matches any ending
    int state = -1;  // a STATE, or -1 for any
    std::string sound;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pitchStep = 0.0f;   // each repeat within stepWindow plays this much higher
    float stepWindow = 1.0f;  // seconds
    float minGap = 0.0f;      // seconds: repeats closer than this are not played
    bool loop = false;  // plays while the cue keeps coming, stops `hold` seconds after the last
    float hold = 0.1f;
};

struct SoundCueSet {
    std::vector<SoundCueRule> rules;
    std::string music;
    float musicVolume = 0.3f;
};

// Reads a cue file; errors (file, JSON path, what) go to ctx.
[[nodiscard]] bool ReadSoundCues(const std::string& path, SoundCueSet& out, eng::LoadContext& ctx);
// Adds the check of assets/cues to --validate; RegisterGameComponents calls it.
void AddCueFileCheck();

class SoundCues : public eng::Component {
  public:
    std::string cues = "cues/sounds.json";  // the rules' asset

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // A cue by name, as the observers raise it.
    void Cue(const std::string& name);
    // Starts or stops the music to match the switches.
    void UpdateMusic();

    static void Describe(eng::Fields<SoundCues>& f);

  private:
    struct RuleState {
        double last = -1e9;
        int step = 0;
        int voice = 0;
        double lastCue = -1e9;
    };
    bool Matches(const SoundCueRule& rule, const std::string& name) const;
    void Fire(size_t index);

    SoundCueSet set_;
    std::vector<RuleState> state_;
    std::vector<size_t> loops_;  // the rules that loop
    std::string cue_;            // the haptic cue being raised, reused
    int hapticObserver_ = 0;
    int buttonObserver_ = 0;
    int musicVoice_ = 0;
    std::vector<GameEvents::Subscription> events_;
};
