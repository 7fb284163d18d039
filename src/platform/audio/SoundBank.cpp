#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Validate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

bool ReadParams(const std::string& path, SynthParams& params, LoadContext& ctx) {
    auto json = AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return false;
    std::string error;
    if (!ReadSynthParams(*json, params, &error)) {
        const size_t colon = error.find(": ");
        ctx.FailAt(path,
                   colon == std::string::npos ? "/" : (colon == 0 ? "/" : error.substr(0, colon)),
                   colon == std::string::npos ? error : error.substr(colon + 2));
        return false;
    }
    return true;
}

std::string SoundName(const std::string& path) {
    return fs::path(path).stem().string();
}

// The parameter sets last rendered, by path: a start-up after the first (tests,
// benchmarks, a second game in one process) renders only what changed.
std::map<std::string, std::string>& Rendered() {
    static std::map<std::string, std::string> rendered;
    return rendered;
}

// One sound to render: by the renderer thread in turn, or by whoever asks for it
// first. Rendering is deterministic, so who renders it does not matter.
class RenderJob {
  public:
    explicit RenderJob(SynthParams params) : params_(std::move(params)) {}
    float Seconds() const { return params_.seconds; }

    // Renders the sound unless another thread has begun to (the renderer thread).
    void RenderIfWaiting() {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (state_ != State::Waiting) return;
            state_ = State::Rendering;
        }
        SoundClip clip = RenderSound(params_);
        std::lock_guard<std::mutex> lock(m_);
        clip_ = std::move(clip);
        state_ = State::Done;
        done_.notify_all();
    }

    // The clip, rendered here if nobody has begun it, else waited for.
    SoundClip Take() {
        RenderIfWaiting();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return state_ == State::Done; });
        return std::move(clip_);
    }

  private:
    enum class State { Waiting, Rendering, Done };
    const SynthParams params_;
    std::mutex m_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    SoundClip clip_;
};

// The thread that renders the sounds once the level is loaded, and the sounds
// queued for it; joined before the next start-up queues more, and at exit.
struct Renderer {
    std::thread thread;
    std::vector<std::shared_ptr<RenderJob>> queued;
    void Join() {
        if (thread.joinable()) thread.join();
    }
    ~Renderer() { Join(); }
};

Renderer& RendererThread() {
    static Renderer renderer;
    return renderer;
}

}  // namespace

void SoundBank::Install() {
    RegisterAssetValidator("sounds", [](const std::string& path, LoadContext& ctx) {
        SynthParams params;
        ReadParams(path, params, ctx);
    });
}

std::vector<std::string> SoundBank::Files() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = AssetDatabase::Get().FullPath("sounds");
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back("sounds/" + it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool SoundBank::LoadFile(const std::string& path, LoadContext& ctx) {
    SynthParams params;
    if (!ReadParams(path, params, ctx)) return false;
    Audio::Load(SoundName(path), RenderSound(params));
    return true;
}

void SoundBank::ClearCache() {
    RendererThread().Join();
    RendererThread().queued.clear();
    Rendered().clear();
}

int SoundBank::LoadAll(LoadContext& ctx) {
    RendererThread().Join();
    int n = 0;
    std::vector<std::shared_ptr<RenderJob>>& jobs = RendererThread().queued;
    jobs.clear();
    for (const std::string& path : Files()) {
        std::string text;
        if (!AssetDatabase::Get().ReadText(path, text, ctx)) continue;
        auto it = Rendered().find(path);
        if (it != Rendered().end() && it->second == text && Audio::Has(SoundName(path))) {
            ++n;
            continue;
        }
        SynthParams params;
        if (!ReadParams(path, params, ctx)) continue;
        auto job = std::make_shared<RenderJob>(std::move(params));
        Audio::LoadLater(SoundName(path), [job] { return job->Take(); });
        jobs.push_back(std::move(job));
        Rendered()[path] = std::move(text);
        ++n;
    }
    return n;
}

void SoundBank::RenderInBackground() {
    Renderer& r = RendererThread();
    r.Join();
    // The longest go first: a play that comes before its sound is done renders
    // it or waits for it. A build without threads renders each sound when it is
    // first played.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    std::stable_sort(r.queued.begin(), r.queued.end(),
                     [](const auto& a, const auto& b) { return a->Seconds() > b->Seconds(); });
    if (!r.queued.empty())
        r.thread = std::thread([jobs = std::move(r.queued)] {
            for (const auto& job : jobs) job->RenderIfWaiting();
        });
#endif
    r.queued.clear();
}

}  // namespace eng
