#pragma once
// Plays one authored clip on its object in game time: local position, rotation,
// scale and colour. Play (and Rewind) start it again from its beginning; with
// playAutomatically it plays when the object is created and whenever it becomes
// active again. Clips are sampled once per frame after the frame hooks and the
// tweens, so an authored animation wins over a tween of the same property.
#include <functional>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/media/AnimationClip.h"

namespace eng {

class Animation : public Component {
  public:
    ~Animation() override;

    AnimationClipPtr clip;
    bool playAutomatically = true;
    float speed = 1.0f;

    // Starts the clip from its beginning (also when it is already playing); the
    // pose of time 0 is applied at once.
    void Play();
    // Back to the beginning without changing whether it plays.
    void Rewind();
    // Stops where it is (the pose stays) and goes back to the beginning.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return time_; }
    // Jumps to `seconds` and applies that pose.
    void SetTime(float seconds);
    // Applies the pose of the current time.
    void Sample();

    // Advances by `dt` game seconds and applies the pose (the engine calls this).
    void Advance(float dt);

    // Colour keys are written through the first writer that accepts the object:
    // the newest added is asked first; the built-in one sets the "_Color" of the
    // object's renderer material (its own copy). UI widgets add theirs.
    using ColorWriter = std::function<bool(GameObject&, const glm::vec4&)>;
    static void AddColorWriter(ColorWriter writer);

    void OnCreate() override;
    static void Describe(Fields<Animation>& f);
    static void UpdateAll(float dt);

    long liveIndex = -1;  // bookkeeping of the media systems

  private:
    float SampleTime() const;
    bool playing_ = false;
    bool activeLastPass_ = false;
    float time_ = 0.0f;
    long startFrame_ = -1;
};

}  // namespace eng
