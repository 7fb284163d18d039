#pragma once
// The runner's procedural motion, drawn over the figure the game moves: a stride
// whose pace follows the forward speed, a bob, a lean into the steering, a squash
// and stretch when a gate or a pour changes it, a stumble and a camera shake on
// a knock-back, a cheer at the win and a scrub on a wall. Drawing only: it reads
// the game's state and poses through DisplayPose, never through a transform.
#include <glm/glm.hpp>

// What the figure is doing this frame, as the presentation sees it.
struct MotionInput {
    float forwardSpeed = 0.0f;  // world units per second along the root's forward
    float sideSpeed = 0.0f;     // along the root's right
    bool sliding = false;       // scrubbing down a wall
    bool knocked = false;       // a knock-back is under way
    bool won = false;
    bool squash = false;  // a gate or a pour has just changed the figure
    // The player asked for reduced motion: no camera shake, and the squash,
    // stumble and cheer at GameSettings::kReducedSwing of their swing.
    bool reduced = false;
};

// The pose of each moving part, each a matrix in its parent's space (the root's
// for the body, the body's for the rest).
struct CharacterPose {
    glm::mat4 body{1.0f};   // the whole figure: squash, stumble, hop
    glm::mat4 upper{1.0f};  // torso, head and hair: bob, lean, scrub sway
    glm::mat4 legLeft{1.0f}, legRight{1.0f};
    glm::mat4 armLeft{1.0f}, armRight{1.0f};
    glm::mat4 hand{1.0f};  // the hand holding the squeegee: the scrub's stroke
    glm::vec3 cameraJolt{0.0f};
};

class CharacterMotion {
  public:
    // Distance run in one full stride (two steps), world units.
    static constexpr float kStride = 2.6f;
    static constexpr float kKnockSeconds = 0.7f;
    static constexpr float kShakeSeconds = 0.35f;

    void Step(const MotionInput& in, float dt);
    CharacterPose Pose() const;

    float stridePhase() const { return phase_; }  // radians, grows with the distance run
    float gait() const { return gait_; }          // 0 standing .. 1 running

  private:
    float phase_ = 0.0f;
    float gait_ = 0.0f;
    float lean_ = 0.0f;        // degrees, + to the right
    float squashAge_ = 1e3f;   // seconds since the last squash
    float knockAge_ = 1e3f;    // seconds since the knock-back began
    float cheerAge_ = -1.0f;   // seconds since the win, -1 before it
    float scrubPhase_ = 0.0f;  // radians
    float scrub_ = 0.0f;       // 0 .. 1, eased in and out
    float clock_ = 0.0f;       // seconds, for the idle breath and the shake's noise
    bool wasKnocked_ = false;
    bool reduced_ = false;
};

// Installs the animator that drives the player's figure (once per program).
void InstallCharacterMotion();
