#pragma once
// Where sounds play: the game's events as it already marks them (haptic presets,
// the knock-back's vibration, button presses, a bucket filling, a squeegee tier
// reached) matched against the rules of assets/cues/sounds.json, first match
// wins. A rule may ask for a game state ("Play", "Pause", "Win", "Lose") and, for
// a gate, the sign of the gate just passed. Also starts the music loop when the
// music switch is on. Plays through Audio only: it changes nothing in the game.
#include <string>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Bucket;
class PlayerController;

namespace eng {
class LoadContext;
}

struct SoundCueRule {
    std::string on;  // "haptic:Success", "button:*", "game:pour": a trailing * matches any ending
    int state = -1;  // a STATE, or -1 for any
    int gate = 0;    // +1 or -1: the sign of the gate just passed; 0 for any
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
bool ReadSoundCues(const std::string& path, SoundCueSet& out, eng::LoadContext& ctx);
// Adds the check of assets/cues to --validate; RegisterGameComponents calls it.
void AddCueFileCheck();

class SoundCues : public eng::Component {
  public:
    std::string cues = "cues/sounds.json";  // the rules' asset

    void OnCreate() override;
    // The level's buckets and the player exist by now: they are found once.
    void OnStart() override;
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
    std::vector<eng::Ref<Bucket>> buckets_;
    eng::Ref<PlayerController> player_;
    float bucketFill_ = -1.0f;  // none seen yet
    int tier_ = -1;
};
