/*
 * Plays clips on objects. Components join a live list in OnCreate and leave it in the destructor;
 * once per unpaused frame UpdateAll walks that list, restarts automatic clips that became active
 * again and advances the others. Play, Rewind, SetTime and Advance apply the pose through Sample,
 * which writes the transform and hands colour to the writers. time_ runs on unwrapped, and
 * SampleTime folds it into the clip's length.
 */
#include "platform/media/Animation.h"

#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/media/LiveList.h"
#include "platform/media/Renderer.h"

namespace eng {

namespace {

// Never destroyed: components may outlive static objects at exit.
LiveList<Animation>& Live() {
    static auto* list = new LiveList<Animation>();
    return *list;
}

// The built-in writer is the first element and Sample walks the list backwards, so it serves as
// the fallback when no added writer accepts the object.
std::vector<Animation::ColorWriter>& Writers() {
    static std::vector<Animation::ColorWriter> writers = {[](GameObject& go, const glm::vec4& c) {
        Renderer* r = go.GetComponent<Renderer>();
        if (!r) return false;
        r->material()->SetColor(c);
        return true;
    }};
    return writers;
}

}  // namespace

void Animation::Describe(Fields<Animation>& f) {
    f.Add("clip", &Animation::clip);
    f.Add("playAutomatically", &Animation::playAutomatically);
    f.Add("speed", &Animation::speed);
    f.Method("Play", &Animation::Play);
    f.Method("Rewind", &Animation::Rewind);
    f.Method("Stop", &Animation::Stop);
}

Animation::~Animation() {
    Live().Remove(this);
}

void Animation::AddColorWriter(ColorWriter writer) {
    Writers().push_back(std::move(writer));
}

void Animation::Play() {
    playing_ = true;
    time_ = 0.0f;
    startFrame_ = Engine::Get().time.frameCount;
    Sample();
}

void Animation::Rewind() {
    time_ = 0.0f;
    startFrame_ = Engine::Get().time.frameCount;
    Sample();
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0.0f;
}

void Animation::SetTime(float seconds) {
    // NaN or infinity would spread through the interpolation into the pose, so either one becomes
    // time 0.
    time_ = std::isfinite(seconds) ? seconds : 0.0f;
    Sample();
}

float Animation::SampleTime() const {
    if (!clip) return 0.0f;
    const float len = clip->Length();
    if (len <= 0.0f) return 0.0f;
    switch (clip->wrapMode) {
        case WrapMode::Loop:
            return std::fmod(std::max(0.0f, time_), len);
        case WrapMode::PingPong: {
            // One cycle is there and back. With a length of 2, time 3 stays 3 within the cycle of
            // 4 and mirrors to 4 - 3 = 1.
            const float t = std::fmod(std::max(0.0f, time_), 2.0f * len);
            return t <= len ? t : 2.0f * len - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(time_, 0.0f, len);
    }
    return 0.0f;
}

void Animation::Sample() {
    if (!clip) return;
    const float t = SampleTime();
    Transform& tr = transform();
    if (!clip->position.empty()) tr.localPosition = AnimationClip::Sample(clip->position, t);
    if (!clip->rotation.empty()) tr.SetLocalEulerAngles(AnimationClip::Sample(clip->rotation, t));
    if (!clip->scale.empty()) tr.localScale = AnimationClip::Sample(clip->scale, t);
    if (!clip->color.empty()) {
        const glm::vec4 c = AnimationClip::Sample(clip->color, t);
        auto& writers = Writers();
        for (auto it = writers.rbegin(); it != writers.rend(); ++it)
            if ((*it)(gameObject(), c)) break;
    }
}

void Animation::Advance(float dt) {
    if (!playing_ || !clip) return;
    // A clip started this frame shows its first pose this frame.
    if (startFrame_ == Engine::Get().time.frameCount) return;
    time_ += dt * speed;
    Sample();
    // This comes after Sample, so the object keeps the clip's last pose while time() already reads
    // 0. ClampForever also holds the last pose but goes on counting as playing.
    if (clip->wrapMode == WrapMode::Once && time_ >= clip->Length()) {
        playing_ = false;
        time_ = 0.0f;
    }
}

void Animation::OnCreate() {
    if (liveIndex < 0) Live().Add(this);
    // Marks the component as already seen active, so the first UpdateAll does not take it for a
    // reactivation and start the clip twice.
    activeLastPass_ = true;
    if (playAutomatically && clip) Play();
}

void Animation::UpdateAll(float dt) {
    const auto& items = Live().items();
    for (size_t i = 0; i < items.size(); ++i) {
        Animation* a = items[i];
        if (!a->isActiveAndEnabled()) {
            a->activeLastPass_ = false;
            continue;
        }
        // Play records the current frame as the start, so the Advance below leaves the first pose
        // in place for this frame. Without playAutomatically, a clip that was playing when it was
        // disabled resumes from its old time.
        if (!a->activeLastPass_) {
            a->activeLastPass_ = true;
            if (a->playAutomatically && a->clip) a->Play();
        }
        a->Advance(dt);
    }
}

}  // namespace eng
