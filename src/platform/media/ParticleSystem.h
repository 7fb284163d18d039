#pragma once
// Particle effect data: what the renderer simulates and draws. The engine layer
// keeps the settings (emission rate over time, bursts, shape, main values) and the
// playback state (playing, paused, emitting, time into the cycle); headless runs
// also count the particles emitted so far, so that a renderer (or a test) can spawn
// exactly those without changing anything here.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"
#include "platform/media/Mesh.h"
#include "platform/media/MinMaxCurve.h"
#include "platform/media/ParticleBurst.h"

namespace eng {

enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge, Mesh };
template <>
struct EnumNames<ParticleShapeType> {
    static constexpr const char* names[] = {"Sphere", "Hemisphere", "Cone", "Box",
                                            "Circle", "Edge",       "Mesh"};
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
  public:
    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle
        bool loop = true;
        bool playOnAwake = true;
        float simulationSpeed = 1.0f;  // 1 is normal speed
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        glm::vec4 startColor{1.0f};
        int maxParticles = 1000;
        static void Describe(Fields<MainModule>& f);
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // particles per second
        std::vector<ParticleBurst> bursts;
        static void Describe(Fields<EmissionModule>& f);
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        glm::vec3 scale{1.0f};
        float radius = 1.0f;
        float angle = 25.0f;  // cone angle, degrees
        MeshPtr mesh;         // emitting surface for Mesh shapes; may be null
        static void Describe(Fields<ShapeModule>& f);
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    // Burst helpers: burst `index` by value, and writing one back. Out-of-range
    // indices log an error and read a default burst / write nothing.
    int burstCount() const { return int(emission.bursts.size()); }
    ParticleBurst GetBurst(int index) const;
    void SetBurst(int index, const ParticleBurst& burst);
    void SetBursts(std::vector<ParticleBurst> bursts) { emission.bursts = std::move(bursts); }

    // Playback. With withChildren the particle systems in the hierarchy below follow.
    // Play restarts a stopped effect from its beginning and resumes a paused one.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle (the emission state is kept).
    void Clear(bool withChildren = true);

    // Playing: started and not yet finished (a stopped effect keeps playing until
    // its last particles have lived out their lifetime).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && playing_ && !paused_; }
    // Seconds into the current cycle (scaled by the simulation speed).
    float time() const { return time_; }
    // Particles emitted so far (bursts and rate, over the component's whole life)
    // and how many times the effect was cleared; a renderer spawns the difference
    // since it last looked.
    uint64_t emittedCount() const { return emitted_; }
    uint32_t clearCount() const { return clears_; }
    // Restarted from its beginning this many times (Play from stopped).
    uint32_t playCount() const { return plays_; }

    // Advances playback by `dt` game seconds (before the simulation speed).
    // The engine does this once per frame for every active effect.
    void Simulate(float dt);
    // Segments of the cycle the last Simulate walked: one, plus one per wrap of
    // the cycle (tests; a step that never ends would show here).
    int lastSimulateSegments() const { return lastSegments_; }
    static constexpr int kMaxSegments = 64;

    void OnCreate() override;
    static void Describe(Fields<ParticleSystem>& f);

    // Advances every active effect; the engine calls it once per frame.
    static void UpdateAll(float dt);

    // While one lives, effects play on (playing, paused, time into the cycle)
    // but count no emitted particles: for runs that draw nothing (the headless
    // players), where no renderer reads the count. Nests; counting resumes from
    // where the effects stand once the last is gone.
    class Unseen {
      public:
        Unseen();
        ~Unseen();
        Unseen(const Unseen&) = delete;
        Unseen& operator=(const Unseen&) = delete;
    };
    // Starts the per-effect random streams over (the engine does on Clear).
    static void ResetSeeds();

  private:
    void PlaySelf();
    void EmitBursts(float from, float to, bool includeFrom);
    float NextRandom();

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool activeLastPass_ = false;
    float time_ = 0.0f;
    float stoppedFor_ = 0.0f;    // seconds since emission stopped while still playing
    bool startSegment_ = false;  // the next step includes time 0 of the cycle
    double rateCarry_ = 0.0;     // fraction of a particle owed by the rate
    uint64_t emitted_ = 0;
    uint32_t clears_ = 0;
    uint32_t plays_ = 0;
    uint64_t rng_ = 0;
    int lastSegments_ = 0;

  public:
    long liveIndex = -1;  // bookkeeping of the media systems
};

}  // namespace eng
