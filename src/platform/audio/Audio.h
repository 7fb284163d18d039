#pragma once
// Sound playback: load a clip under a name, play it (volume, pitch, loop), stop
// it, and a master switch. Every play is recorded (name and game time) for tests
// and the headless runner's state dump; only a shell's device makes it heard
// (headless runs open none).
// The mix rule: what the voices sounding at once can still reach (each one's
// loudest sample from where it is to its end, times its gain) never adds up past
// -1 dBFS. A new voice is turned down to the room that is left, or not played
// when almost none is left, so any number at once never clips.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace eng {

// Where sounds are heard: OpenAL on native and on the web.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void Load(const std::string& name, const SoundClip& clip) = 0;
    // Starts a voice; `voice` names it for Stop.
    virtual void Play(int voice, const std::string& name, float gain, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Holds every voice where it is (the game is paused) or lets them go on.
    virtual void SetPaused(bool paused) = 0;
};

struct PlayedSound {
    std::string sound;
    double time = 0.0;  // game seconds
    float gain = 0.0f;  // after the mix rule
    float pitch = 1.0f;
    bool loop = false;
};

class Audio {
  public:
    // Adds or replaces a clip (and hands it to the device).
    static void Load(const std::string& name, SoundClip clip);
    // Adds or replaces a clip that `make` gives when the clip is first needed (a
    // play or a Find), so that start-up need not wait for it; until then Has and
    // Names count it and a device gets it only once it is made.
    static void LoadLater(const std::string& name, std::function<SoundClip()> make);
    static bool Has(const std::string& name);
    // The clip, made first if it was loaded for later; null when unknown.
    static const SoundClip* Find(const std::string& name);
    static std::vector<std::string> Names();

    // Plays a loaded clip; returns its voice (0 when nothing plays: the master
    // switch is off, the name is unknown, or the mix has no room left).
    static int Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f,
                    bool loop = false);
    static void Stop(int voice);
    static void StopAll();
    static bool IsPlaying(int voice);

    // The master switch: off stops every voice and plays nothing until on again.
    static void SetEnabled(bool on);
    static bool Enabled();

    // The record: the last plays (oldest first, at most kRecordLength) and a count per sound.
    static constexpr size_t kRecordLength = 256;
    static std::vector<PlayedSound> Played();
    static int PlayCount(const std::string& name);
    // What the voices sounding now can still add up to (fraction of full scale).
    static float MixLevel();
    // {"enabled": bool, "counts": {name: n}, "recent": [{"sound", "time"}, ...]}
    static nlohmann::json DumpJson();
    // Adds its part of the state dump and follows the pause; RegisterPlatformComponents
    // calls it.
    static void Install();
    // Stops every voice, forgets the record and switches sound on again (the
    // engine's Clear does this); clips stay.
    static void Reset();

    // Replaces the device (null for none); loaded clips are handed to the new one
    // (those loaded for later when they are made).
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static bool HasDevice();
};

}  // namespace eng
