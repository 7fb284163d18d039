/*
 * Gives the physics tests one shared log and the helpers to fill it. Make, Box and Body build the
 * scene, Listen attaches a Recorder that writes to the fixture's log, Step advances time and
 * TakeLog hands the lines over. Since all recorders share the log, it also shows the order in
 * which different objects were told.
 */
#pragma once
// Small scenes for the physics tests: a clean engine, objects with colliders
// and bodies made in code, and a component that writes down every contact it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

// Writes "<object> enter|stay|hit <other object>" into a shared log.
class Recorder : public eng::Component {
  public:
    // Not owned. With null, nothing is recorded, but onEnter and lastCollision still work.
    std::vector<std::string>* log = nullptr;
    std::function<void(eng::Collider&)> onEnter;
    eng::Collision lastCollision;
    void OnTriggerEnter(eng::Collider& other) override {
        Write("enter", other);
        // Runs after the line is written, so the log keeps it even if the callback destroys this
        // component or the other object.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(eng::Collider& other) override { Write("stay", other); }
    void OnCollisionEnter(const eng::Collision& c) override {
        lastCollision = c;
        Write("hit", *c.collider);
    }

  private:
    void Write(const char* what, eng::Collider& other) {
        if (log) log->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

class PhysicsTest : public EngineFixture {
  protected:
    eng::GameObject* Make(const std::string& name, glm::vec3 pos,
                          eng::Transform* parent = nullptr) {
        eng::GameObject* go = eng::Engine::Get().CreateObject(name, parent);
        // The position is relative to the parent, if there is one.
        go->transform().localPosition = pos;
        return go;
    }
    eng::BoxCollider* Box(eng::GameObject* go, glm::vec3 size = glm::vec3(1),
                          bool trigger = false) {
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return c;
    }
    eng::Rigidbody* Body(eng::GameObject* go, bool kinematic = false) {
        auto* b = go->AddComponent<eng::Rigidbody>();
        b->isKinematic = kinematic;
        return b;
    }
    Recorder* Listen(eng::GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // One frame holding exactly one fixed step.
    void Step() { eng::Engine::Get().Tick(0.02f); }
    std::vector<std::string> TakeLog() {
        auto out = std::move(log);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        log.clear();
        return out;
    }

    std::vector<std::string> log;
};

}  // namespace physics_test
