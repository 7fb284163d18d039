/*
 * Plays named 16-bit mono clips through a fixed pool of OpenAL sources. OpenOpenAlDevice opens the
 * output and makes a context current before it builds the device object, which generates its
 * sources at once and owns both handles from then on. Load fills one buffer per clip name; Play
 * puts that buffer on a source and notes the voice number in the same slot of voices_, where Stop
 * looks it up.
 */
#include "platform/shell/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdlib>
#include <map>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

constexpr int kSources = 16;

class OpenAlDevice : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(kSources, sources_.data());
        voices_.fill(0);
    }
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source; the context is released before it is destroyed, and the device closes last.
    ~OpenAlDevice() override {
        alSourceStopv(kSources, sources_.data());
        alDeleteSources(kSources, sources_.data());
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Load(const std::string& name, const SoundClip& clip) override {
        // A new name starts at 0, which is never a generated buffer, so a name loaded again keeps
        // its buffer.
        ALuint& buffer = buffers_[name];
        if (buffer == 0) alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    }

    void Play(int voice, const std::string& name, float gain, float pitch, bool loop) override {
        auto it = buffers_.find(name);
        if (it == buffers_.end()) return;
        const int slot = FreeSlot();
        const ALuint src = sources_[size_t(slot)];
        // FreeSlot may hand back a source still in use, and OpenAL does not let the buffer of a
        // playing or paused source change.
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, ALint(it->second));
        alSourcef(src, AL_GAIN, gain);
        alSourcef(src, AL_PITCH, pitch);
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(src);
        voices_[size_t(slot)] = voice;
    }

    void Stop(int voice) override {
        for (int i = 0; i < kSources; ++i)
            if (voices_[size_t(i)] == voice) {
                alSourceStop(sources_[size_t(i)]);
                voices_[size_t(i)] = 0;
            }
    }

    void SetPaused(bool paused) override {
        for (int i = 0; i < kSources; ++i) {
            ALint state = 0;
            alGetSourcei(sources_[size_t(i)], AL_SOURCE_STATE, &state);
            // Both directions check the state, since playing a finished source on resume would
            // start its sound again from the beginning.
            if (paused && state == AL_PLAYING) alSourcePause(sources_[size_t(i)]);
            if (!paused && state == AL_PAUSED) alSourcePlay(sources_[size_t(i)]);
        }
    }

  private:
    // A source that has finished, else the oldest voice's.
    int FreeSlot() {
        int oldest = 0;
        for (int i = 0; i < kSources; ++i) {
            ALint state = 0;
            alGetSourcei(sources_[size_t(i)], AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING && state != AL_PAUSED) return i;
            // The lowest voice number counts as the oldest, so this relies on callers numbering
            // voices upwards: with all slots busy and voices 7, 4 and 9 in the first three, 4 is
            // the candidate among them.
            if (voices_[size_t(i)] < voices_[size_t(oldest)]) oldest = i;
        }
        return oldest;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<ALuint, kSources> sources_{};
    std::array<int, kSources> voices_{};
    std::map<std::string, ALuint> buffers_;
};

}  // namespace

namespace {

// Opens the default device with the sound libraries' own complaints (a machine
// without a sound card makes ALSA print a page of them) kept off the console:
// the shell says in one line what it means for the game.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The redirection covers the whole process while the device opens. Without a saved copy
    // standard error is left alone, as it could not be put back.
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* error) {
    ALCdevice* device = OpenQuietly();
    if (!device) {
        if (error) *error = "no audio output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot start OpenAL on the audio device";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace eng
