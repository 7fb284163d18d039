#pragma once
// A generic runner: drag to turn the character, which runs forward along its
// facing at a fixed speed, with an optional return to straight and an optional
// keep-running mode. Acts only in the Play state.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

class PlayerRunnerController : public eng::Component {
  public:
    static void Describe(eng::Fields<PlayerRunnerController>& f);

    // While not dragging, turn back toward a yaw of 0.
    bool autoCentering = false;
    // After the first touch, keep running when the pointer is released.
    bool keepWalking = false;
    // Turning gain.
    float sensitivity = 1.0f;
    // Forward speed, units per second.
    float speed = 5.0f;
    // Yaw limit in degrees, both sides of 0.
    float rotateClamp = 45.0f;
    // Limit of the world x position, both sides of 0.
    float xPosClamp = 5.0f;

    void OnStart() override;
    void OnFrame() override;

  private:
    void SetRunning(bool running);

    bool holding = false;
    glm::vec3 pos1{0.0f};
    glm::vec3 pos2{0.0f};
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::Animator> anim;
    bool initWalk = false;
};
