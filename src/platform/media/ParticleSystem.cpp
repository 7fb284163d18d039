/*
 * Advances the playback of particle effects and counts the particles they emit, without storing
 * any particle. UpdateAll walks the live list once per pass, stops or restarts effects whose
 * active state changed, and hands the rest to Simulate. Simulate cuts the step into segments at
 * the ends of the cycle, and each segment adds its rate and burst particles to one running total.
 * Play, Pause and Stop only change the flags and counters that the next Simulate reads, and clears
 * are counted rather than carried out here.
 */
#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/LiveList.h"
#include "platform/media/MeshAsset.h"

namespace eng {

namespace {

// Never destroyed: components may outlive static objects at exit.
LiveList<ParticleSystem>& Live() {
    static auto* list = new LiveList<ParticleSystem>();
    return *list;
}

// Effects draw their random numbers from their own streams, seeded in creation
// order, so that headless runs repeat exactly and the game's random stream is
// left alone.
uint64_t& SeedCounter() {
    static uint64_t counter = 0;
    return counter;
}

// Moves the caller's state on by a fixed odd step and returns a scrambled copy of it, so repeated
// calls on one state give a stream.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// How many Unseen scopes are open: while any is, nothing counts particles.
int& UnseenScopes() {
    static int scopes = 0;
    return scopes;
}

}  // namespace

// A count rather than a flag, so that closing an inner scope leaves an outer one in force.
ParticleSystem::Unseen::Unseen() {
    ++UnseenScopes();
}

ParticleSystem::Unseen::~Unseen() {
    --UnseenScopes();
}

// Only effects constructed afterwards are affected: the next one gets seed 1 again, while existing
// ones carry on with their own streams.
void ParticleSystem::ResetSeeds() {
    SeedCounter() = 0;
}

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time);
    f.Add("count", &ParticleBurst::count);
    f.Add("cycleCount", &ParticleBurst::cycleCount);
    f.Add("repeatInterval", &ParticleBurst::repeatInterval);
    f.Add("probability", &ParticleBurst::probability);
}

void ParticleSystem::MainModule::Describe(Fields<MainModule>& f) {
    f.Add("duration", &MainModule::duration);
    f.Add("loop", &MainModule::loop);
    f.Add("playOnAwake", &MainModule::playOnAwake);
    f.Add("simulationSpeed", &MainModule::simulationSpeed);
    f.Add("startLifetime", &MainModule::startLifetime);
    f.Add("startSpeed", &MainModule::startSpeed);
    f.Add("startSize", &MainModule::startSize);
    f.Add("startColor", &MainModule::startColor);
    f.Add("maxParticles", &MainModule::maxParticles);
}

void ParticleSystem::EmissionModule::Describe(Fields<EmissionModule>& f) {
    f.Add("enabled", &EmissionModule::enabled);
    f.Add("rateOverTime", &EmissionModule::rateOverTime);
    f.Add("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Describe(Fields<ShapeModule>& f) {
    f.Add("enabled", &ShapeModule::enabled);
    f.Add("shapeType", &ShapeModule::shapeType);
    f.Add("position", &ShapeModule::position);
    f.Add("rotation", &ShapeModule::rotation);
    f.Add("scale", &ShapeModule::scale);
    f.Add("radius", &ShapeModule::radius);
    f.Add("angle", &ShapeModule::angle);
    f.Add("mesh", &ShapeModule::mesh);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Add("main", &ParticleSystem::main);
    f.Add("emission", &ParticleSystem::emission);
    f.Add("shape", &ParticleSystem::shape);
}

ParticleSystem::ParticleSystem() {
    // A local copy, because SplitMix changes the state it is given and the counter must move by
    // exactly one per effect.
    uint64_t seed = ++SeedCounter();
    rng_ = SplitMix(seed);
}

ParticleSystem::~ParticleSystem() {
    Live().Remove(this);
}

ParticleBurst ParticleSystem::GetBurst(int index) const {
    if (index < 0 || index >= burstCount()) {
        Log::Error("Particle effect \"" + gameObject().name + "\" has no burst " +
                   std::to_string(index));
        return {};
    }
    return emission.bursts[size_t(index)];
}

void ParticleSystem::SetBurst(int index, const ParticleBurst& burst) {
    if (index < 0 || index >= burstCount()) {
        Log::Error("Particle effect \"" + gameObject().name + "\" has no burst " +
                   std::to_string(index));
        return;
    }
    emission.bursts[size_t(index)] = burst;
}

template <class F>
static void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* ps : self.gameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

// A paused effect resumes where it was, and one still emitting is left alone. One that has stopped
// emitting but is still living out its particles starts again from time 0. The emitted total is
// not reset, since readers work from differences.
void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    stoppedFor_ = 0.0f;
    startSegment_ = true;
    rateCarry_ = 0.0;
    ++plays_;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        // Only a playing effect can be paused; otherwise the next Play would merely lift the pause
        // and never start it.
        if (ps.playing_) ps.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(*this, withChildren, [behavior](ParticleSystem& ps) {
        ps.paused_ = false;
        ps.emitting_ = false;
        ps.stoppedFor_ = 0.0f;
        // With no lifetime to wait out, the effect ends here instead of lingering until a later
        // Simulate.
        if (behavior == ParticleStopBehavior::StopEmittingAndClear ||
            ps.main.startLifetime.MaxValue() <= 0.0f) {
            ps.playing_ = false;
            if (behavior == ParticleStopBehavior::StopEmittingAndClear) ++ps.clears_;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ++ps.clears_; });
}

float ParticleSystem::NextRandom() {
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in 0..1 and never
    // reaches 1.
    return float(SplitMix(rng_) >> 40) / float(1ull << 24);
}

// Fires the bursts whose times fall in (from, to] of the cycle, or [from, to]
// right after a (re)start so that a burst at time 0 fires.
void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
    for (const ParticleBurst& b : emission.bursts) {
        const long cycles = b.cycleCount <= 0 ? -1 : long(b.cycleCount);
        // An interval of almost nothing counts as a single firing, which also keeps it out of the
        // divisions below.
        const bool repeats = b.repeatInterval > 1e-6f && cycles != 1;
        long kFirst = 0, kLast = 0;
        if (!repeats) {
            const bool hit =
                includeFrom ? (b.time >= from && b.time <= to) : (b.time > from && b.time <= to);
            if (!hit) continue;
        } else {
            if (to < b.time) continue;
            // Firing k falls at time + k * repeatInterval. With time 1, interval 0.5 and a segment
            // from 1.2 to 2.1, kLast is floor(1.1 / 0.5) = 2 and kFirst is floor(0.2 / 0.5) + 1 =
            // 1, so the firings at 1.5 and 2.0 happen.
            kLast = long(std::floor((to - b.time) / b.repeatInterval));
            if (from < b.time || (includeFrom && from == b.time)) {
                kFirst = 0;
            } else {
                const double k = std::floor((from - b.time) / b.repeatInterval);
                // Firing k lies at or before `from`, so the segment that ended there has already
                // had it.
                kFirst = long(k) + 1;
                if (includeFrom && std::fabs(b.time + float(k) * b.repeatInterval - from) < 1e-6f)
                    kFirst = long(k);
            }
            if (cycles > 0) kLast = std::min(kLast, cycles - 1);
            if (kLast < kFirst) continue;
        }
        for (long k = kFirst; k <= kLast; ++k) {
            // A burst that is certain to fire draws no number here, so changing a probability from
            // or to 1 shifts the rest of the effect's random stream.
            if (b.probability < 1.0f && NextRandom() >= b.probability) continue;
            // The count is read at the burst's first time, so repeats share that point of a curve,
            // but each draws its own random pick.
            const float n =
                b.count.Evaluate(main.duration > 0 ? b.time / main.duration : 0.0f, NextRandom());
            if (n > 0) emitted_ += uint64_t(std::lround(n));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    lastSegments_ = 0;
    if (!playing_ || paused_) return;
    const float step = dt * std::max(0.0f, main.simulationSpeed);
    // Written as a negation so that a NaN step is turned away too.
    if (!(step > 0.0f)) return;
    // The floor keeps the division by duration defined and makes each full cycle use up some time.
    // The line after it pulls the time back in if the duration was shortened during play.
    const float duration = std::max(main.duration, 1e-3f);
    float t = std::min(time_, duration);
    float left = step;
    // When not counting, time, wraps and stopping go on as usual, but the rate's carry and the
    // random stream stand still.
    const bool counting = emission.enabled && UnseenScopes() == 0;
    // Each segment runs to the end of the step or of the cycle, whichever comes
    // first, and a segment that ends the step leaves nothing over: float sums
    // never leave a sliver that no longer moves the time. Only wraps make more
    // segments; the bound only stops a freak frame (a huge step on a tiny cycle).
    while (left > 0.0f && emitting_ && lastSegments_ < kMaxSegments) {
        // With a duration of 5, a time of 4.9 and a step of 0.3, the first segment runs from 4.9
        // to 5 and, if looping, a second from 0 to 0.2.
        const bool wraps = t + left >= duration;
        const float end = wraps ? duration : t + left;
        if (counting) {
            const float rate =
                std::max(0.0f, emission.rateOverTime.Evaluate(t / duration, NextRandom()));
            // At 10 per second, a segment of 0.25 s owes 2.5 particles: 2 are emitted and 0.5
            // carried, so the next such segment emits 3.
            rateCarry_ += double(rate) * double(end - t);
            // A hair of tolerance: steps of float time sum to just under whole particles.
            const double whole = std::floor(rateCarry_ + 1e-6);
            // The tolerance can round up past what is owed, which would leave a tiny negative
            // carry.
            rateCarry_ = std::max(0.0, rateCarry_ - whole);
            emitted_ += uint64_t(whole);
            EmitBursts(t, end, startSegment_);
        }
        ++lastSegments_;
        startSegment_ = false;
        left = wraps ? left - (duration - t) : 0.0f;
        t = end;
        if (wraps) {
            if (main.loop) {
                t = 0.0f;
                // The new cycle includes its own time 0, so a burst there fires again on every
                // loop.
                startSegment_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    time_ = t;
    if (!emitting_) {
        // If emission ended partway through this step, only the time after the end counts; if it
        // had stopped before, the loop did not run and the whole step does.
        stoppedFor_ += left > 0.0f ? left : step;
        // MaxValue is the longest a particle may live, so the effect stays playing until the last
        // one emitted can be gone.
        if (stoppedFor_ >= main.startLifetime.MaxValue()) playing_ = false;
    }
}

void ParticleSystem::OnCreate() {
    // Listed from creation on: only created components have an object to look at.
    if (liveIndex < 0) Live().Add(this);
    // Keeps the first UpdateAll from taking a new effect for a reactivated one and restarting it
    // after an early Stop.
    activeLastPass_ = true;
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::UpdateAll(float dt) {
    const auto& items = Live().items();
    for (size_t i = 0; i < items.size(); ++i) {
        ParticleSystem* ps = items[i];
        const bool active = ps->isActiveAndEnabled();
        if (!active) {
            // An effect whose object goes inactive loses its particles and stops.
            if (ps->activeLastPass_) {
                // Acts only on the pass that sees the change, so an inactive effect is cleared
                // once and not every frame. Children are left out because each listed effect gets
                // its own check.
                ps->activeLastPass_ = false;
                ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
            }
            continue;
        }
        if (!ps->activeLastPass_) {
            ps->activeLastPass_ = true;
            // The stop on deactivation also lifted any pause, so this starts from time 0 instead
            // of resuming.
            if (ps->main.playOnAwake) ps->PlaySelf();
        }
        ps->Simulate(dt);
    }
}

}  // namespace eng
