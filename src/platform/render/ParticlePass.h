#pragma once
// Particle effects as the player sees them: the engine layer counts what each
// effect emits; this pass spawns that many particles from the effect's shape,
// moves them for display (start speed, lifetime, size and colour, at the
// effect's simulation speed) and draws them as camera-facing discs (octagons
// just around the soft round spot, so that no corner costs fill) in one
// instanced draw. Display state lives here only; the effects are not touched.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/media/ParticleSystem.h"
#include "platform/render/CameraView.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class ParticlePass {
  public:
    bool Init(std::string* error);
    void Release();
    // Builds its program now rather than on its first draw (a failure shows at the draw).
    void Build() { program_.Build(nullptr); }
    // Spawns what the effects emitted since the last call and moves every
    // particle by `dt` game seconds (times each effect's simulation speed).
    void Advance(float dt);
    // Draws the live particles of visible effects; returns how many.
    int Draw(const CameraView& view);
    static constexpr int kTrianglesPerParticle = 6;

    // Live display particles of one effect (tests).
    size_t LiveCount(const ParticleSystem* effect) const;
    size_t TotalLive() const;
    void Forget() { emitters_.clear(); }

  private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        glm::vec4 color;
    };
    struct Emitter {
        Ref<ParticleSystem> effect;
        uint64_t emittedSeen = 0;
        uint32_t clearsSeen = 0;
        uint64_t rng = 0;
        bool visited = false;
        std::vector<Particle> particles;
    };
    void Spawn(ParticleSystem& effect, Emitter& e, uint64_t count);
    static float Random01(uint64_t& state);

    std::unordered_map<const ParticleSystem*, Emitter> emitters_;
    uint64_t emitterSerial_ = 0;
    ShaderProgram program_;
    GlVertexArray vao_;
    GlBuffer cornerBuffer_, instanceBuffer_;
    std::vector<float> instanceData_;
};

}  // namespace eng
