/*
 * Turns the emission counts of particle effects into moving discs and draws them in one instanced
 * call. Advance matches each active effect with its emitter, ages and moves the particles already
 * there, then has Spawn add the new ones in world space. Draw packs them into one float array in
 * the layout that Init gave the vertex array, so Init must come first. The emitter map links the
 * two: Advance fills and prunes it, Draw only reads it.
 */
#include "platform/render/ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/media/ParticleSystemRenderer.h"
#include "platform/render/Shaders.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
// More than this many new particles of one effect in one frame are not shown:
// a burst of thousands would cost more than it adds to the picture.
constexpr uint64_t kMaxSpawnPerFrame = 2000;
constexpr int kFloatsPerParticle = 8;  // position + size, colour

// Spreads directions evenly over the unit sphere, since equal steps in z cover equal areas of it.
// With u = 0.5 and v = 0.25, z is 0 and the angle a quarter turn, giving (0, 1, 0). The max keeps
// rounding from handing sqrt a negative number.
glm::vec3 RandomDirection(float u, float v) {
    float z = u * 2.0f - 1.0f;
    float a = v * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

bool ParticlePass::Init(std::string* /*error*/) {
    program_.Prepare("particles", shaders::kParticleVertex, shaders::kParticleFragment);
    // An octagon whose edges touch the unit disc of the fragment shader (corner
    // units are half of that): a fan of six triangles, 17 % less fill than a square.
    float corners[16];
    // The edges lie 0.5 from the middle, so the corners lie at 0.5 / cos(22.5 degrees), about
    // 0.541.
    const float reach = 0.5f / std::cos(kPi / 8.0f);
    for (int i = 0; i < 8; ++i) {
        const float a = kPi / 8.0f + float(i) * kPi / 4.0f;
        corners[2 * size_t(i)] = reach * std::cos(a);
        corners[2 * size_t(i) + 1] = reach * std::sin(a);
    }
    vao_ = GlVertexArray::Create();
    glBindVertexArray(vao_.id());
    cornerBuffer_ = GlBuffer::Create();
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    instanceBuffer_ = GlBuffer::Create();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // 32 bytes per particle: position and size at offset 0, colour at 16. The divisor of 1 moves
    // both on once per instance, while the corners step per vertex.
    const GLsizei stride = kFloatsPerParticle * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ParticlePass::Release() {
    program_.Release();
    vao_.Reset();
    cornerBuffer_.Reset();
    instanceBuffer_.Reset();
    emitters_.clear();
}

float ParticlePass::Random01(uint64_t& s) {
    // xorshift64*: deterministic per emitter, so the same run shows the same effects.
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    // The top 24 of the 64 bits, which a float holds exactly, so the result can be 0 but stays
    // below 1.
    return float((s * 2685821657736338717ull) >> 40) / float(1u << 24);
}

void ParticlePass::Spawn(ParticleSystem& effect, Emitter& e, uint64_t count) {
    const auto& shape = effect.shape;
    const auto& main = effect.main;
    const glm::mat4 world = effect.transform().localToWorldMatrix();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), shape.position) *
                            glm::mat4_cast(EulerToQuat(shape.rotation)) *
                            glm::scale(glm::mat4(1.0f), shape.scale);
    const glm::mat4 toWorld = world * local;
    const glm::vec3 ws = effect.transform().lossyScale();
    // A disc has one size, so the largest axis counts: a scale of (1, -2, 0.5) doubles it.
    const float sizeScale = std::max({std::abs(ws.x), std::abs(ws.y), std::abs(ws.z)});
    const float cycle =
        main.duration > 0.0f ? std::clamp(effect.time() / main.duration, 0.0f, 1.0f) : 0.0f;
    glm::vec4 tint(1.0f);
    if (auto* r = effect.GetComponent<ParticleSystemRenderer>())
        if (MaterialPtr m = r->sharedMaterial()) tint = m->color();
    const float radius = shape.radius;
    for (uint64_t i = 0; i < count; ++i) {
        // Drawn for every shape, needed or not, so each particle takes six numbers from the
        // generator whatever the shape.
        float u = Random01(e.rng), v = Random01(e.rng), w = Random01(e.rng);
        glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        if (shape.enabled) switch (shape.shapeType) {
                case ParticleShapeType::Sphere:
                case ParticleShapeType::Hemisphere: {
                    dir = RandomDirection(u, v);
                    if (shape.shapeType == ParticleShapeType::Hemisphere) dir.z = std::abs(dir.z);
                    // The cube root fills the ball evenly: w = 0.125 lands at half the radius,
                    // which encloses an eighth of the volume.
                    pos = dir * radius * std::cbrt(w);
                    break;
                }
                case ParticleShapeType::Cone: {
                    // The square root spreads points evenly over the base disc. The same r sets
                    // the tilt below, so the middle fires straight and the rim at the full angle:
                    // at 30 degrees, u = 0.25 gives r = 0.5 and a tilt of 15.
                    float a = v * 2.0f * kPi, r = std::sqrt(u);
                    glm::vec2 radial(std::cos(a), std::sin(a));
                    pos = glm::vec3(radial * r * radius, 0.0f);
                    float spread = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * r;
                    dir = glm::vec3(radial * std::sin(spread), std::cos(spread));
                    break;
                }
                case ParticleShapeType::Box:
                    pos = glm::vec3(u, v, w) - 0.5f;
                    break;
                case ParticleShapeType::Circle: {
                    float a = v * 2.0f * kPi;
                    glm::vec2 radial(std::cos(a), std::sin(a));
                    pos = glm::vec3(radial * std::sqrt(u) * radius, 0.0f);
                    dir = glm::vec3(radial, 0.0f);
                    break;
                }
                case ParticleShapeType::Edge:
                    pos = glm::vec3((u * 2.0f - 1.0f) * radius, 0.0f, 0.0f);
                    dir = glm::vec3(0.0f, 1.0f, 0.0f);
                    break;
                case ParticleShapeType::Mesh:
                    if (shape.mesh && !shape.mesh->vertices.empty()) {
                        // With 10 vertices u = 0.5 picks index 5; the min holds the index to the
                        // last one.
                        size_t k = std::min(shape.mesh->vertices.size() - 1,
                                            size_t(u * float(shape.mesh->vertices.size())));
                        pos = shape.mesh->vertices[k];
                        if (k < shape.mesh->normals.size()) dir = shape.mesh->normals[k];
                    }
                    break;
            }
        Particle p;
        p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
        // The zero w leaves translation out. Scale can change the length, so it is normalised
        // again, and a direction scaled to nothing falls back to world +z.
        glm::vec3 worldDir = glm::vec3(toWorld * glm::vec4(dir, 0.0f));
        float len = glm::length(worldDir);
        worldDir = len > 1e-6f ? worldDir / len : glm::vec3(0, 0, 1);
        p.velocity = worldDir * main.startSpeed.Evaluate(cycle, Random01(e.rng));
        // The floor keeps Draw's division by the lifetime from meeting zero.
        p.lifetime = std::max(main.startLifetime.Evaluate(cycle, Random01(e.rng)), 0.01f);
        p.size = std::max(main.startSize.Evaluate(cycle, Random01(e.rng)), 0.0f) * sizeScale;
        p.color = main.startColor * tint;
        p.age = 0.0f;
        e.particles.push_back(p);
    }
}

void ParticlePass::Advance(float dt) {
    for (auto& [k, e] : emitters_) e.visited = false;
    for (ParticleSystem* effect : Engine::Get().FindAllActive<ParticleSystem>()) {
        auto it = emitters_.find(effect);
        if (it != emitters_.end() &&
            it->second.effect.Get() != effect) {  // a new effect at a reused address
            emitters_.erase(it);
            it = emitters_.end();
        }
        if (it == emitters_.end()) {
            Emitter fresh;
            fresh.effect = effect;
            // Setting the low bit keeps the state from being zero, which xorshift never leaves.
            fresh.rng = 0x9E3779B97F4A7C15ull * (++emitterSerial_) | 1ull;
            fresh.clearsSeen = effect->clearCount();
            it = emitters_.emplace(effect, std::move(fresh)).first;
        }
        Emitter& e = it->second;
        e.visited = true;
        // Checked ahead of the pause, so clearing a paused effect still empties it.
        if (effect->clearCount() != e.clearsSeen) {
            e.particles.clear();
            e.clearsSeen = effect->clearCount();
        }
        if (effect->isPaused()) continue;
        const float step = dt * std::max(effect->main.simulationSpeed, 0.0f);
        for (Particle& p : e.particles) {
            p.age += step;
            p.position += p.velocity * step;
        }
        // Must come before the room is counted, so that expired particles free their places for
        // this frame's new ones.
        e.particles.erase(std::remove_if(e.particles.begin(), e.particles.end(),
                                         [](const Particle& p) { return p.age >= p.lifetime; }),
                          e.particles.end());
        const uint64_t emitted = effect->emittedCount();
        if (emitted > e.emittedSeen) {
            // With maxParticles at 100 and 90 alive, 25 new ones are cut to 10. Comparing before
            // subtracting keeps the unsigned difference from wrapping when the effect is already
            // full.
            const uint64_t room =
                uint64_t(std::max(effect->main.maxParticles, 0)) > e.particles.size()
                    ? uint64_t(effect->main.maxParticles) - e.particles.size()
                    : 0;
            Spawn(*effect, e, std::min({emitted - e.emittedSeen, room, kMaxSpawnPerFrame}));
        }
        // Taken over whole, so particles cut by the limits are dropped, not owed to later frames.
        // A paused effect skips this line, and what it emitted meanwhile counts as new once it
        // resumes.
        e.emittedSeen = emitted;
    }
    // Effects that were destroyed or switched off take their particles with them.
    for (auto it = emitters_.begin(); it != emitters_.end();)
        it = it->second.visited ? std::next(it) : emitters_.erase(it);
}

int ParticlePass::Draw(const CameraView& view) {
    instanceData_.clear();
    int count = 0;
    for (auto& [k, e] : emitters_) {
        ParticleSystem* effect = e.effect.Get();
        if (!effect || e.particles.empty()) continue;
        // An effect without a renderer component is still drawn; only an invisible renderer hides
        // it.
        if (auto* r = effect->GetComponent<ParticleSystemRenderer>(); r && !r->isVisible())
            continue;
        for (const Particle& p : e.particles) {
            // Half strength at t = 0.05 and again at t = 0.8, full from 0.1 to 0.6.
            const float t = p.age / p.lifetime;
            // Fade in quickly and out over the last part of the life: no popping.
            const float fade = std::min(1.0f, t * 10.0f) * std::min(1.0f, (1.0f - t) * 2.5f);
            instanceData_.insert(instanceData_.end(),
                                 {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                  p.color.g, p.color.b, p.color.a * fade});
            ++count;
        }
    }
    if (count == 0 || !program_.Use()) return 0;
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    // The camera's axes in world space: rows of the view's rotation.
    const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    glUniform3fv(program_.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(program_.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The discs are not sorted, so writing depth would let a near one cut out those drawn after
    // it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A fan of 8 corners makes 8 - 2 triangles, which kTrianglesPerParticle must match.
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 8, count);
    // Depth clears obey this mask too, so it has to be on again for later passes.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return count;
}

// The pointer serves only as a key and is not followed; an effect with no emitter counts 0.
size_t ParticlePass::LiveCount(const ParticleSystem* effect) const {
    auto it = emitters_.find(effect);
    return it == emitters_.end() ? 0 : it->second.particles.size();
}

// Counts particles of hidden effects too, so it can exceed what Draw returns.
size_t ParticlePass::TotalLive() const {
    size_t n = 0;
    for (auto& [k, e] : emitters_) n += e.particles.size();
    return n;
}

}  // namespace eng
