/*
 * Runs particle effects through the engine and the renderer and checks them by three measures: how
 * many particles are alive, how many the last frame drew, and what share of a region came out
 * green. A test places a camera, takes a motionless, non-emitting effect from AddEffect, sets what
 * it wants to study, calls Play and steps time with Run. Live counts can be read straight after
 * Run, while the frame's count and pixels need a Draw first.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/ParticleSystemRenderer.h"
#include "platform/media/Shader.h"

using namespace eng;
using namespace render_test;

namespace {

class ParticleRenderTest : public RenderTest {
  protected:
    // Start speed and emission rate are zero, so nothing appears or moves until the test asks for
    // it. The colour is chosen to pass Greenish: 0.9 is above 0.35 and above 0.1 * 1.4.
    ParticleSystem* AddEffect(glm::vec3 position) {
        GameObject* go = Engine::Get().CreateObject("effect");
        go->transform().localPosition = position;
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startSpeed = 0.0f;
        ps->main.startLifetime = 1.0f;
        ps->main.startSize = 0.6f;
        ps->main.startColor = glm::vec4(0.1f, 0.9f, 0.1f, 1.0f);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->shape.radius = 0.8f;
        ps->emission.rateOverTime = 0.0f;
        auto* r = go->AddComponent<ParticleSystemRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Unlit")));
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to whole frames, so Run(1.0f / 60) makes one step even if the product
        // lands just under 1, and Run(0.3f) makes 18.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) {
            Engine::Get().Tick(1.0f / 60);
            // Advance comes after Tick so that it receives the delta time of the step just taken.
            renderer_->Advance(Time::deltaTime());
        }
    }
};

TEST_F(ParticleRenderTest, EmittedParticlesShowAsSoftQuadsAroundTheEmitter) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    ParticleSystem* ps = AddEffect({0, 0, 0});
    ps->emission.rateOverTime = 60.0f;
    ps->Play();
    Run(0.5f);
    // Half a second is shorter than the one second lifetime, so no particle has died yet and live
    // should match emitted, about 60 * 0.5 = 30. One particle of slack covers the step boundary.
    EXPECT_NEAR(double(renderer_->LiveParticles(ps)), double(ps->emittedCount()), 1.0);
    EXPECT_GT(renderer_->LiveParticles(ps), 20u);
    Pixels img = Draw();
    Keep(img, "particles");
    EXPECT_GT(renderer_->lastFrame().particles, 20);
    EXPECT_GT(Share(img, {0.35f, 0.4f, 0.65f, 0.6f}, Greenish), 0.2f);
    EXPECT_EQ(Share(img, {0.0f, 0.0f, 1.0f, 0.2f}, Greenish), 0.0f)
        << "nothing far from the emitter";
}

TEST_F(ParticleRenderTest, BurstsLiveTheirLifetimeAtTheSimulationSpeed) {
    struct Case {
        float simulationSpeed;
        float after;
        bool alive;
    };
    const Case cases[] = {
        {1.0f, 0.6f, true}, {2.0f, 0.6f, false}, {0.5f, 1.5f, true}, {1.0f, 1.2f, false}};
    // Age is elapsed time times simulation speed, against a lifetime of 1: 0.6 * 2 = 1.2 is dead,
    // 1.5 * 0.5 = 0.75 is alive.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.simulationSpeed << " after " << c.after);
        // The cases share one test body, so the previous camera and effect must go first.
        Engine::Get().Clear();
        AddCamera({0, 0, -5}, {0, 0, 0});
        ParticleSystem* ps = AddEffect({0, 0, 0});
        ps->main.simulationSpeed = c.simulationSpeed;
        ps->main.loop = false;
        ps->SetBursts({ParticleBurst{0.0f, MinMaxCurve(25.0f), 1, 0.01f, 1.0f}});
        ps->Play();
        // One step releases the whole burst, and even at speed 2 the particles are then far too
        // young to die.
        Run(1.0f / 60);
        EXPECT_EQ(renderer_->LiveParticles(ps), 25u);
        Run(c.after);
        EXPECT_EQ(renderer_->LiveParticles(ps) > 0, c.alive);
    }
}

TEST_F(ParticleRenderTest, ParticlesMoveAlongTheShapeAtTheirStartSpeed) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    ParticleSystem* ps = AddEffect({0, -3, 0});
    // A narrow cone turned to point up: the particles rise.
    ps->shape.shapeType = ParticleShapeType::Cone;
    ps->shape.angle = 5.0f;
    ps->shape.radius = 0.1f;
    ps->shape.rotation = glm::vec3(-90.0f, 0.0f, 0.0f);
    ps->main.startSpeed = 3.0f;
    // The lifetime outlasts the one second run, so the whole burst is still alive when the frame
    // is drawn. At speed 3 it has climbed from y = -3 to about y = 0, the height the camera looks
    // at.
    ps->main.startLifetime = 5.0f;
    ps->SetBursts({ParticleBurst{0.0f, MinMaxCurve(30.0f), 1, 0.01f, 1.0f}});
    ps->Play();
    Run(1.0f);
    Pixels img = Draw();
    Keep(img, "particles-rising");
    EXPECT_GT(Share(img, {0.4f, 0.42f, 0.6f, 0.58f}, Greenish), 0.05f)
        << "about 3 units above the emitter";
    EXPECT_EQ(Share(img, {0.0f, 0.7f, 1.0f, 1.0f}, Greenish), 0.0f) << "none left at the emitter";
}

TEST_F(ParticleRenderTest, ClearingOrDestroyingAnEffectRemovesItsParticles) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    ParticleSystem* a = AddEffect({-1, 0, 0});
    ParticleSystem* b = AddEffect({1, 0, 0});
    for (ParticleSystem* ps : {a, b}) {
        ps->emission.rateOverTime = 60.0f;
        ps->Play();
    }
    Run(0.3f);
    ASSERT_GT(renderer_->LiveParticles(a), 0u);
    ASSERT_GT(renderer_->LiveParticles(b), 0u);
    a->Clear();
    Destroy(&b->gameObject());
    // Clear removes the particles but the effect still exists, so a rate of 60 could emit again in
    // the next step and spoil the zero count.
    a->emission.rateOverTime = 0.0f;
    Run(1.0f / 60);
    EXPECT_EQ(renderer_->LiveParticles(a), 0u);
    // The total over all effects is used because b's object has been destroyed and its pointer
    // must not be used any more.
    EXPECT_EQ(renderer_->LiveParticles(), 0u);
    Draw();
    EXPECT_EQ(renderer_->lastFrame().particles, 0);
}

TEST_F(ParticleRenderTest, HiddenRendererHidesTheParticles) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    ParticleSystem* ps = AddEffect({0, 0, 0});
    ps->emission.rateOverTime = 60.0f;
    ps->Play();
    Run(0.3f);
    // No step runs between this and Draw, so the flag has to take effect at draw time, with live
    // particles still present.
    ps->GetComponent<ParticleSystemRenderer>()->SetEnabled(false);
    Pixels img = Draw();
    EXPECT_EQ(renderer_->lastFrame().particles, 0);
    EXPECT_EQ(Share(img, {}, Greenish), 0.0f);
}

}  // namespace
