#pragma once
// The physics world behind the components: the registry of colliders and
// bodies, their cached world shapes in the broadphase, the fixed step (motion,
// push-out, contacts and their callbacks) and ray casts. Internal to the layer:
// game code uses the components and Physics.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/AabbTree.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld {
  public:
    static PhysicsWorld& Get();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ShapeChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);

    // One fixed step: motion, push-out, contacts and their callbacks.
    void Step(float dt);
    // Brings cached shapes up to date with transforms.
    void Sync();
    // Syncs unless that already happened this frame with nothing added since.
    void SyncIfStale();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit, std::vector<RaycastHit>* all);
    // The cached shape of a collider, or nullptr if it has none.
    const WorldShape* ShapeOf(const Collider* c);

    // Drops all contact state (engine reset).
    void Reset();

    // Counters for tests and benchmarks.
    size_t ColliderCount() const { return entries_.size(); }
    size_t PairCount() const { return prevPairs_.size(); }
    int TreeHeight() const { return tree_.Height(); }

    uint64_t NextColliderId() { return ++lastId_; }

  private:
    PhysicsWorld() = default;

    struct Entry {
        Collider* collider = nullptr;
        uint64_t id = 0;
        Transform* transform = nullptr;  // set when linked
        int node = -1;                   // the own transform's node (chain.front())
        std::vector<int> chain;          // transform nodes, own first, then ancestors
        Rigidbody* body = nullptr;
        int proxy = -1;
        bool linked = false;
        bool shapeDirty = true;
        bool bodyDirty = true;
    };
    // A transform some collider depends on, with the local pose seen last.
    struct Node {
        // What the per-step check reads first, together.
        uint32_t stamp = 0;
        bool dirty = false;
        int parentNode = -1;
        Transform* t = nullptr;
        Transform* parent = nullptr;
        glm::vec3 lp{0.0f};
        glm::quat lr{1, 0, 0, 0};
        glm::vec3 ls{1.0f};
        int refs = 0;
    };
    struct Pair {
        uint64_t lo, hi;
        bool trigger;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    struct Found {
        Pair key;
        int a, b;              // entries, a has the lower id
        ShapeContact contact;  // normal from b toward a
    };

    int NodeFor(Transform* t);
    void MarkBodyChange(const Transform* t);
    void Link(int e);
    void Unlink(int e);
    void RelinkAll();
    bool CheckNode(int n);
    void UpdateShape(int e);
    bool Live(const Collider* c) const;
    void Move(float dt);
    void ResolveBody(Rigidbody* body);
    void Push(Rigidbody* b, const glm::vec3& delta, const glm::vec3& normal);
    void FindContacts();
    void Dispatch();

    std::vector<Entry> entries_;
    std::vector<WorldShape> shapes_;  // parallel to entries_
    std::vector<Node> nodes_;
    std::vector<int> freeNodes_;
    std::unordered_map<const Transform*, int> nodeIndex_;
    std::vector<Rigidbody*> bodies_;
    std::vector<int> bodyEntries_;  // entries that belong to a body, found by the last sync
    AabbTree tree_;

    std::vector<Found> found_;
    std::vector<Pair> prevPairs_;
    uint32_t stamp_ = 0;
    bool structureDirty_ = false;
    bool bodiesDirty_ = false;
    bool pendingLinks_ = false;
    bool queryDirty_ = true;
    long syncedFrame_ = -1;
    uint64_t lastId_ = 0;
    bool warnedMeshMesh_ = false;
};

}  // namespace eng
