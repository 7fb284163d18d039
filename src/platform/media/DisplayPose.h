#pragma once
// Drawing-only motion laid over the scene: the presentation poses objects (a
// stride, a lean, a squash) and jolts the camera without touching a transform,
// so what the game computes never depends on how it is drawn. Animators run
// once per engine frame from the renderer, which is absent when headless; the
// renderer draws every object under a posed one through the pose.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/media/Mesh.h"

namespace eng {

class GameObject;
class Transform;

// A shape the presentation adds to this frame's drawing (a column's glass, a
// wiped trail): a mesh where `model` puts it, in a plain colour.
struct DisplayShape {
    MeshPtr mesh;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool transparent = false;
    bool unlit = false;
};

class DisplayPose {
  public:
    using Animator = std::function<void(float dt)>;

    // An animator for the life of the program (or until removed); returns its id.
    static int AddAnimator(Animator animator);
    static void RemoveAnimator(int id);
    // Clears last frame's poses and jolt, then runs every animator for `dt` game seconds.
    static void Advance(float dt);

    // For this frame: `object` (and all it holds) is drawn with `pose` between its
    // parent and its own local matrix, a matrix in the parent's space.
    static void Set(GameObject& object, const glm::mat4& pose);
    // For this frame: the camera is drawn moved by `offset` (world units).
    static void SetCameraJolt(const glm::vec3& offset) { jolt_ = offset; }
    static glm::vec3 cameraJolt() { return jolt_; }
    // For this frame: `object` itself (not what it holds) is drawn in `color`
    // instead of its material's (a skin's colours).
    static void Tint(GameObject& object, const glm::vec4& color);
    // The colour `object` is drawn in this frame, or null for its material's.
    static const glm::vec4* TintOf(const GameObject& object);
    // For this frame: one more shape to draw.
    static void Add(DisplayShape shape);
    static const std::vector<DisplayShape>& shapes();

    // Where the renderer draws an object of world matrix `model` held by `t`:
    // every posed ancestor's pose applied, the outermost last.
    static glm::mat4 Apply(const Transform& t, const glm::mat4& model);
    static bool empty();
    // Forgets this frame's poses, shapes and jolt.
    static void Reset();

  private:
    static glm::vec3 jolt_;
};

}  // namespace eng
