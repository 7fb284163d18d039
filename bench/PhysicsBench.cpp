// Physics figures: a downward ground ray in a full level, and one fixed step of
// a moving body among a thousand static colliders.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace eng;

namespace {

constexpr int kGroundLayer = 8;

// A ground patch of 25 x 40 cells (2,000 triangles) over 10 x 20 units, gently rolling.
MeshPtr GroundMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "ground";
    const int nx = 25, nz = 40;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) {
            const float fx = float(x) / nx * 10 - 5, fz = float(z) / nz * 20 - 10;
            m->vertices.push_back({fx, 0.2f * std::sin(fz * 0.7f) * std::cos(fx * 0.5f), fz});
        }
    for (uint32_t z = 0; z < nz; ++z)
        for (uint32_t x = 0; x < nx; ++x) {
            const uint32_t a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, c, d, a, d, b});
        }
    m->RecalculateBounds();
    return m;
}

// A level: 50 ground meshes end to end (1,000 units of track, each its own mesh
// copy as after a level edit), and 450 gates, obstacles and pickups over them.
void BuildLevel() {
    Engine::Get().Clear();
    Log::SetEcho(false);
    GameObject* level = Engine::Get().CreateObject("level");
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> across(-4.5f, 4.5f), along(0, 1000), up(0.5f, 2.0f);
    for (int i = 0; i < 50; ++i) {
        GameObject* g = Engine::Get().CreateObject("ground", &level->transform());
        g->layer = kGroundLayer;
        g->transform().localPosition = {0, 0, float(i) * 20 + 10};
        g->AddComponent<MeshCollider>()->SetMesh(GroundMesh());
    }
    for (int i = 0; i < 450; ++i) {
        GameObject* o = Engine::Get().CreateObject("thing", &level->transform());
        o->transform().localPosition = {across(rng), up(rng), along(rng)};
        o->transform().SetLocalEulerAngles({0, float(i * 37 % 360), 0});
        switch (i % 3) {
            case 0:
                o->AddComponent<BoxCollider>()->SetSize({1.5f, 1, 0.5f});
                break;
            case 1:
                o->AddComponent<SphereCollider>()->SetRadius(0.4f);
                break;
            default:
                o->AddComponent<CapsuleCollider>()->SetHeight(1.5f);
                break;
        }
        o->GetComponent<Collider>()->isTrigger = i % 2 == 0;
    }
    Physics::SyncTransforms();
}

void BM_RaycastLevel(benchmark::State& state) {
    BuildLevel();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-4.5f, 4.5f), along(0, 1000);
    std::vector<glm::vec3> origins(1024);
    for (auto& o : origins) o = {across(rng), 3.0f, along(rng)};
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(origins[i++ & 1023], {0, -1, 0}, 10,
                                 LayerMask::Layer(kGroundLayer), hit);
        benchmark::DoNotOptimize(hit);
    }
    if (hits != size_t(state.iterations())) state.SkipWithError("a ground ray missed");
    state.counters["colliders"] = double(PhysicsWorld::Get().ColliderCount());
    state.counters["treeHeight"] = PhysicsWorld::Get().TreeHeight();
    Engine::Get().Clear();
}
BENCHMARK(BM_RaycastLevel);

// One body (a trigger box and a solid capsule) running down a lane of trigger
// pickups among 1,000 static colliders (boxes, spheres, capsules), one fixed step
// per iteration (a frame of exactly one step, engine overhead included).
void BM_ContactsStep(benchmark::State& state) {
    Engine::Get().Clear();
    Log::SetEcho(false);
    GameObject* level = Engine::Get().CreateObject("level");
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = Engine::Get().CreateObject("thing", &level->transform());
        o->transform().localPosition = {float(i % 10) * 2 - 9, 0, float(i / 10) * 2};
        switch (i % 3) {
            case 0:
                o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
                break;
            case 1:
                o->AddComponent<SphereCollider>()->SetRadius(0.4f);
                break;
            default:
                o->AddComponent<CapsuleCollider>()->SetHeight(0.8f);
                break;
        }
        o->GetComponent<Collider>()->SetCenter({0, 0, 0});
        o->GetComponent<Collider>()->isTrigger = true;
    }
    GameObject* player = Engine::Get().CreateObject("player");
    player->AddComponent<BoxCollider>()->isTrigger = true;
    player->AddComponent<CapsuleCollider>();
    auto* body = player->AddComponent<Rigidbody>();
    body->constraints =
        RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    Engine::Get().Tick(0.02f);
    for (auto _ : state) {
        body->velocity = {0, 0, 10};
        if (player->transform().localPosition.z > 198)
            player->transform().localPosition = {1, 0, 0};
        Engine::Get().Tick(0.02f);
    }
    state.counters["pairs"] = double(PhysicsWorld::Get().PairCount());
    Engine::Get().Clear();
}
BENCHMARK(BM_ContactsStep);

}  // namespace
