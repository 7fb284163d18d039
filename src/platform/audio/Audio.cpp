#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Pause.h"
#include "platform/services/StateDump.h"

namespace eng {

namespace {

// The sum the mix may reach: -1 dBFS.
const float kHeadroom = std::pow(10.0f, kMaxPeakDb / 20.0f);
// A voice turned down below this share of its volume is not worth playing.
constexpr float kMinShare = 0.2f;

// The loudest sample from each block of a clip to its end: what a voice can
// still add to the mix, falling as it plays on.
constexpr size_t kBlock = 256;

struct Voice {
    int id;
    const std::vector<float>* tail;  // the clip's tail peaks; null for a loop
    float gain;
    float peak;
    float pitch;
    int rate;
    double start;  // real seconds
    double end;    // real seconds; infinite for loops

    float Level(double now) const {
        if (!tail || tail->empty()) return gain * peak;
        const size_t block =
            size_t(std::max(0.0, (now - start) * double(pitch) * double(rate)) / double(kBlock));
        return block < tail->size() ? gain * (*tail)[block] : 0.0f;
    }
};

std::vector<float> TailPeaks(const SoundClip& clip) {
    std::vector<float> out((clip.samples.size() + kBlock - 1) / kBlock, 0.0f);
    float top = 0.0f;
    for (size_t b = out.size(); b-- > 0;) {
        const size_t end = std::min(clip.samples.size(), (b + 1) * kBlock);
        for (size_t i = b * kBlock; i < end; ++i)
            top = std::max(top, float(std::abs(int(clip.samples[i]))) / 32767.0f);
        out[b] = top;
    }
    return out;
}

struct AudioState {
    std::map<std::string, SoundClip, std::less<>> clips;
    std::map<std::string, std::vector<float>, std::less<>> tails;
    // Clips loaded for later, by name: made on first need.
    std::map<std::string, std::function<SoundClip()>, std::less<>> later;
    std::vector<Voice> voices;
    std::deque<PlayedSound> record;
    std::map<std::string, int, std::less<>> counts;
    std::unique_ptr<AudioDevice> device;
    bool enabled = true;
    int nextVoice = 1;
};

AudioState& S() {
    static AudioState state;
    return state;
}

double Now() {
    return Engine::Get().time.time;
}
// Voices end in real seconds: the device plays at the wall clock's pace, whatever the time scale.
double RealNow() {
    return Engine::Get().time.unscaledTime;
}

void DropFinished() {
    const double now = RealNow();
    std::erase_if(S().voices, [now](const Voice& v) { return v.end <= now; });
}

}  // namespace

void Audio::Install() {
    StateDump::Add("audio", [] { return Audio::DumpJson(); });
    // Once: a second call would only hang a second listener on the pause.
    static const bool listening = (Pause::AddListener([](bool paused) {
                                       if (S().device) S().device->SetPaused(paused);
                                   }),
                                   true);
    (void)listening;
}

void Audio::Load(const std::string& name, SoundClip clip) {
    // The peak as the samples have it, whatever the clip says.
    std::vector<float> tail = TailPeaks(clip);
    clip.peak = tail.empty() ? 0.0f : tail.front();
    if (S().device) S().device->Load(name, clip);
    S().later.erase(name);
    S().tails[name] = std::move(tail);
    S().clips[name] = std::move(clip);
}

void Audio::LoadLater(const std::string& name, std::function<SoundClip()> make) {
    // A clip loaded before stays until this one is made: a voice may be playing it.
    S().later[name] = std::move(make);
}

bool Audio::Has(const std::string& name) {
    return S().clips.count(name) > 0 || S().later.count(name) > 0;
}

const SoundClip* Audio::Find(const std::string& name) {
    AudioState& s = S();
    if (auto later = s.later.find(name); later != s.later.end()) {
        // Taken out first, so that the maker runs once whatever it does.
        std::function<SoundClip()> make = std::move(later->second);
        s.later.erase(later);
        Load(name, make());
    }
    auto it = s.clips.find(name);
    return it == s.clips.end() ? nullptr : &it->second;
}

std::vector<std::string> Audio::Names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : S().clips) out.push_back(name);
    for (const auto& [name, make] : S().later)
        if (!S().clips.count(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

int Audio::Play(const std::string& name, float volume, float pitch, bool loop) {
    AudioState& s = S();
    if (!s.enabled) return 0;
    const SoundClip* clip = Find(name);
    if (!clip) {
        Log::Warning("Audio: no sound \"" + name + "\"");
        return 0;
    }
    if (!std::isfinite(volume) || !std::isfinite(pitch) || volume <= 0.0f || pitch <= 0.0f)
        return 0;
    const float used = MixLevel();
    const float peak = std::max(clip->peak, 1e-6f);
    // A hair under the room left, so that rounding never tips the sum over.
    const float gain = std::min(std::min(volume, 1.0f), (kHeadroom - used) / peak * 0.9999f);
    if (gain < kMinShare * std::min(volume, 1.0f)) return 0;
    const int id = s.nextVoice++;
    const double now = Now();
    const double length = double(clip->Seconds()) / double(pitch);
    const double start = RealNow();
    s.voices.push_back({id, loop ? nullptr : &s.tails[name], gain, clip->peak, pitch,
                        clip->sampleRate, start, loop ? INFINITY : start + length});
    s.record.push_back({name, now, gain, pitch, loop});
    if (s.record.size() > kRecordLength) s.record.pop_front();
    ++s.counts[name];
    if (s.device) s.device->Play(id, name, gain, pitch, loop);
    return id;
}

void Audio::Stop(int voice) {
    auto& voices = S().voices;
    auto it = std::find_if(voices.begin(), voices.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    if (it == voices.end()) return;
    voices.erase(it);
    if (S().device) S().device->Stop(voice);
}

void Audio::StopAll() {
    const std::vector<Voice> voices = S().voices;
    for (const Voice& v : voices) Stop(v.id);
}

bool Audio::IsPlaying(int voice) {
    DropFinished();
    for (const Voice& v : S().voices)
        if (v.id == voice) return true;
    return false;
}

void Audio::SetEnabled(bool on) {
    if (!on) StopAll();
    S().enabled = on;
}

bool Audio::Enabled() {
    return S().enabled;
}

std::vector<PlayedSound> Audio::Played() {
    return {S().record.begin(), S().record.end()};
}

int Audio::PlayCount(const std::string& name) {
    auto it = S().counts.find(name);
    return it == S().counts.end() ? 0 : it->second;
}

float Audio::MixLevel() {
    DropFinished();
    const double now = RealNow();
    float used = 0.0f;
    for (const Voice& v : S().voices) used += v.Level(now);
    return used;
}

nlohmann::json Audio::DumpJson() {
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [name, n] : S().counts) counts[name] = n;
    nlohmann::json recent = nlohmann::json::array();
    for (const PlayedSound& p : S().record)
        recent.push_back({{"sound", p.sound}, {"time", p.time}});
    return {{"enabled", S().enabled}, {"counts", counts}, {"recent", recent}};
}

void Audio::Reset() {
    StopAll();
    S().voices.clear();
    S().record.clear();
    S().counts.clear();
    S().enabled = true;
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    StopAll();
    S().device = std::move(device);
    if (S().device)
        for (const auto& [name, clip] : S().clips) S().device->Load(name, clip);
}

bool Audio::HasDevice() {
    return S().device != nullptr;
}

}  // namespace eng
