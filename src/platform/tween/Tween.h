#pragma once
// Handle to one running tween, returned by the Tweens factories. A small value
// (slot, generation): once the tween has ended or been killed the handle reads
// as invalid and every call on it does nothing. Setters chain and are meant to
// be applied right after creation, before the tween's first update.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"

namespace eng {

class Object;

// How a looping tween starts each further loop.
enum class LoopType : uint8_t {
    Restart,  // jumps back to the start value
    Yoyo,     // plays backwards from the end value (the easing is mirrored too)
};

class Tween {
  public:
    Tween() = default;

    // True while the tween exists (playing, waiting its delay or paused).
    bool IsValid() const;
    // True while it exists and is not paused.
    bool IsPlaying() const;

    // Easing curve (default OutQuad). Punch tweens keep their own shape and ignore it.
    Tween SetEase(Ease e);
    // Seconds of game time to wait before starting; start values are read after it.
    Tween SetDelay(float seconds);
    // Number of loops including the first (-1: forever), and how each loop starts.
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    // End value = start value + the given value (read when the tween starts).
    Tween SetRelative(bool relative = true);
    // Rounds every written component to a whole number.
    Tween SetSnapping(bool snapping = true);
    // Id for Tweens::Kill / Rewind / IsTweening.
    Tween SetId(TweenId id);
    // Object whose destruction ends the tween quietly (no callbacks); also the
    // key for Tweens::Kill(target). Transform shortcuts set the scene object.
    Tween SetTarget(Object* target);
    // Called after every update that wrote a value (not while the delay runs).
    Tween OnUpdate(std::function<void()> fn);
    // Called once, after the last loop's final value has been written. Not
    // called when the tween is killed or its target is destroyed.
    Tween OnComplete(std::function<void()> fn);

    // Stops in place, without completing.
    void Kill();
    void Pause();
    // Resumes a paused tween.
    void Play();
    // Back to the start values, the delay to wait again, loops from the first; paused.
    void Rewind();
    // Rewind, then play.
    void Restart();

    bool operator==(const Tween& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }

  private:
    friend struct TweenStore;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live tween
};

}  // namespace eng
