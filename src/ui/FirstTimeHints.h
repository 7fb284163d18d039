#pragma once
// A new player's first-time gestures, each the first time its mechanic comes
// up and never again for that player: a hand sliding to and fro for the drag
// (from the start screen into the first seconds of the run), an arrow bobbing
// over the first bucket ahead, a hand tapping with a ripple on the first wall.
// No words, one gesture at a time, nothing that takes a press: play goes on
// beneath them. A gesture seen to its end is stored under its key (the cheat
// panel's reset forgets them). The game is the same with or without them:
// the shells attach them for a player's game only (the window, the web page).
#include <array>

#include "framework/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class GameObject;
class UIRect;
class Image;
}  // namespace eng
class Bucket;

class FirstTimeHints : public eng::Component {
  public:
    enum class Gesture { None, Drag, Bucket, Wall };
    static constexpr int kGestureCount = 3;
    // The store keys, 1 once the player has seen the gesture.
    static constexpr std::array<const char*, kGestureCount> kShownKeys = {
        "OnboardingDragShown", "OnboardingBucketShown", "OnboardingWallShown"};

    // The drag's gesture ends once the player has steered this far (fractions of
    // the screen's width, both ways added) or the run is this old.
    static constexpr float kDragTaught = 0.35f;
    static constexpr float kDragLongest = 5.0f;
    // The bucket's arrow shows for a bucket this far ahead (metres), until the
    // player is past it or this many seconds have gone.
    static constexpr float kBucketAhead = 32.0f;
    static constexpr float kBucketLongest = 8.0f;

    // Puts the gestures on the running game (once; they stay across scene
    // loads until the engine is cleared) and returns them.
    static FirstTimeHints* Attach();

    Gesture Showing() const { return showing_; }
    static bool Shown(Gesture gesture);

    void OnCreate() override;
    void OnFrame() override;

  private:
    void Build();
    Gesture Next();
    bool Finished();
    void Begin(Gesture gesture);
    void End(bool seen);
    void Animate(float t);

    Gesture showing_ = Gesture::None;
    float age_ = 0.0f;      // seconds the gesture has shown
    float steered_ = 0.0f;  // the drag: steering since the run began
    float runAge_ = 0.0f;   // the drag: seconds of the run
    float lastPointerX_ = 0.0f;
    eng::Ref<Bucket> bucket_;  // the bucket the arrow points at
    // What the game has said since the level started.
    bool levelOver_ = false;     // won or lost
    bool onWall_ = false;        // between entering a wall and leaving it
    bool bucketFilled_ = false;  // a pour since the bucket's arrow showed
    std::array<GameEvents::Subscription, 6> heard_;

    eng::Ref<eng::GameObject> drag_, tap_;  // screen-space groups
    eng::Ref<eng::UIRect> dragHand_, tapHand_, ripple_;
    eng::Ref<eng::Image> dragHandImage_, dragPathImage_, tapHandImage_, rippleImage_;
    eng::Ref<eng::GameObject> arrow_;  // a world-space canvas of its own
    eng::Ref<eng::Image> arrowImage_;
};
