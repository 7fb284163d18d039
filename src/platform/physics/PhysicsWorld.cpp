/*
 * Keeps one entry and one cached world shape per registered collider, finds overlapping pairs
 * through a bounding-box tree, and turns them into push-out, callbacks and ray hits. Registering a
 * collider only records it; the next Sync links it to nodes for its transform and ancestors, looks
 * up its body and builds its shape. Step runs Move, Sync, ResolveBody, FindContacts and Dispatch
 * in that order, as each uses what the earlier ones left behind. Ray casts bring the same cache up
 * to date before reading it. An entry's index is also stored in its collider and its tree proxy,
 * so all three must change together.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SameBits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may still leave it while the process exits.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// ------------------------------------------------------------------ registry

void PhysicsWorld::AddCollider(Collider* c) {
    // worldIndex_ doubles as the membership flag: -1 means not registered, so adding a collider
    // twice does nothing.
    if (c->worldIndex_ >= 0) return;
    c->worldIndex_ = int(entries_.size());
    Entry e;
    e.collider = c;
    e.id = c->id_;
    entries_.push_back(std::move(e));
    // The slot keeps shapes_ parallel to entries_. Until the next sync the entry has no transform,
    // nodes or tree proxy, so tree queries cannot return it.
    shapes_.emplace_back();
    pendingLinks_ = true;
    queryDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    const int i = c->worldIndex_;
    // The last test makes sure the stored index still names this very collider before anything is
    // torn down.
    if (i < 0 || i >= int(entries_.size()) || entries_[i].collider != c) return;
    // This must come before the swap below, while index i still leads to the chain and proxy of
    // the collider that is leaving.
    Unlink(i);
    if (entries_[i].proxy >= 0) tree_.Destroy(entries_[i].proxy);
    const int last = int(entries_.size()) - 1;
    // The last entry fills the gap. Removing index 1 of 4 moves entry 3 to index 1, so its
    // worldIndex_ and its proxy's user value must both become 1; otherwise a tree query would hand
    // back 3, which is past the end.
    if (i != last) {
        entries_[i] = std::move(entries_[last]);
        shapes_[i] = std::move(shapes_[last]);
        entries_[i].collider->worldIndex_ = i;
        if (entries_[i].proxy >= 0) tree_.SetUser(entries_[i].proxy, i);
    }
    entries_.pop_back();
    shapes_.pop_back();
    c->worldIndex_ = -1;
    // Indices moved: the body list is rebuilt by the next sync.
    bodyEntries_.clear();
    queryDirty_ = true;
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    const int i = c->worldIndex_;
    if (i < 0 || i >= int(entries_.size()) || entries_[i].collider != c) return;
    // Only a flag is set, so several changes before the next sync cost one rebuild.
    entries_[i].shapeDirty = true;
    queryDirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    bodies_.push_back(b);
    MarkBodyChange(&b->transform());
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    std::erase(bodies_, b);
    // Only the address is used: the transform may be on its way out.
    MarkBodyChange(&b->transform());
}

// Colliders at or under the transform may now belong to another body.
void PhysicsWorld::MarkBodyChange(const Transform* t) {
    auto it = nodeIndex_.find(t);
    // A transform without a node has no linked collider at or under it. Colliders not linked yet
    // already start with bodyDirty set, so nothing is missed.
    if (it != nodeIndex_.end()) {
        const int n = it->second;
        for (auto& e : entries_)
            if (std::find(e.chain.begin(), e.chain.end(), n) != e.chain.end()) e.bodyDirty = true;
    }
    bodiesDirty_ = true;
    queryDirty_ = true;
}

// ------------------------------------------------------------------ transforms

int PhysicsWorld::NodeFor(Transform* t) {
    // Colliders under a common ancestor share its node, so that ancestor is compared once per sync
    // however many colliders depend on it.
    if (auto it = nodeIndex_.find(t); it != nodeIndex_.end()) return it->second;
    int n;
    if (!freeNodes_.empty()) {
        n = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        n = int(nodes_.size());
        nodes_.emplace_back();
    }
    Node& node = nodes_[n];
    // A recycled slot must start from defaults: refs at 0, and stamp at 0, a value Sync never
    // uses, so the first CheckNode really compares it.
    node = Node{};
    node.t = t;
    node.parent = t->parent();
    node.lp = t->localPosition;
    node.lr = t->localRotation;
    node.ls = t->localScale;
    nodeIndex_[t] = n;
    return n;
}

// Records the path from the collider's transform up to the root. For a collider on C under B under
// A, the chain is C, B, A, with parentNode leading from C to B, from B to A, and -1 at A. The
// entry must not be linked already, or its nodes would be counted twice.
void PhysicsWorld::Link(int i) {
    Entry& e = entries_[i];
    e.transform = &e.collider->transform();
    e.chain.clear();
    int child = -1;
    for (Transform* t = e.transform; t; t = t->parent()) {
        const int n = NodeFor(t);
        // The count is per collider whose chain holds the node, not per child transform.
        nodes_[n].refs++;
        e.chain.push_back(n);
        if (child >= 0) nodes_[child].parentNode = n;
        child = n;
    }
    if (child >= 0) nodes_[child].parentNode = -1;
    e.node = e.chain.front();
    e.linked = true;
    // Both the world pose and the owning body depend on the ancestors, so a new chain makes both
    // out of date.
    e.shapeDirty = true;
    e.bodyDirty = true;
    bodiesDirty_ = true;
}

// Gives back one reference per chain node. A freed node is never the parent of a kept one, because
// a collider below it would have it in its own chain and hold a reference too.
void PhysicsWorld::Unlink(int i) {
    Entry& e = entries_[i];
    for (int n : e.chain)
        if (--nodes_[n].refs == 0) {
            // The map key is read from the node, so this has to happen before the node is reset.
            nodeIndex_.erase(nodes_[n].t);
            nodes_[n] = Node{};
            freeNodes_.push_back(n);
        }
    e.chain.clear();
    e.node = -1;
    e.linked = false;
}

// Throws all nodes away instead of counting references down, since the old chains no longer match
// the hierarchy. Tree proxies and cached shapes stay; Link marks each entry so that the sync
// refreshes them.
void PhysicsWorld::RelinkAll() {
    for (auto& e : entries_) {
        e.chain.clear();
        e.linked = false;
    }
    nodes_.clear();
    freeNodes_.clear();
    nodeIndex_.clear();
    for (int i = 0; i < int(entries_.size()); ++i) Link(i);
    structureDirty_ = false;
    pendingLinks_ = false;
}

// Whether a transform (or any ancestor) moved since last seen. Every node is
// reached from a live collider's own transform upward through parent pointers
// that were just checked, so no freed transform is ever read.
bool PhysicsWorld::CheckNode(int n) {
    Node& node = nodes_[n];
    // The stamp marks nodes already looked at in this sync. The stored answer must be reused: the
    // pose was recorded on the first visit, so a second comparison would wrongly report no
    // movement to the next collider.
    if (node.stamp == stamp_) return node.dirty;
    node.stamp = stamp_;
    const Transform* t = node.t;
    // After a change of parent, parentNode still describes the old hierarchy, so the climb stops
    // here and Sync rebuilds every chain.
    if (t->parent() != node.parent) {
        structureDirty_ = true;
        node.dirty = true;
        return true;
    }
    bool dirty = false;
    if (!SameBits(t->localPosition, node.lp) || !SameBits(t->localRotation, node.lr) ||
        !SameBits(t->localScale, node.ls)) {
        node.lp = t->localPosition;
        node.lr = t->localRotation;
        node.ls = t->localScale;
        dirty = true;
    }
    // The climb goes on even if this node itself moved, so a new parent higher up is noticed in
    // the same sync. A collider at rest under a parent that moved from x = 1 to x = 3 turns dirty
    // through this line.
    if (node.parentNode >= 0 && CheckNode(node.parentNode)) dirty = true;
    node.dirty = dirty;
    return dirty;
}

void PhysicsWorld::UpdateShape(int i) {
    Entry& e = entries_[i];
    WorldShape& s = shapes_[i];
    e.collider->BuildWorldShape(s);
    s.ComputeBounds();
    // A collider with no shape, or with bounds made invalid or non-finite by its pose, is kept
    // registered but taken out of the tree. It gets a new proxy when a later rebuild succeeds.
    const bool ok =
        s.kind != ShapeKind::None && s.bounds.Valid() && Finite(s.bounds.lo) && Finite(s.bounds.hi);
    if (!ok) {
        s.kind = ShapeKind::None;
        if (e.proxy >= 0) tree_.Destroy(e.proxy);
        e.proxy = -1;
    } else if (e.proxy < 0) {
        // The index stored here is what tree queries pass to their callbacks.
        e.proxy = tree_.Create(s.bounds, i);
    } else {
        tree_.Update(e.proxy, s.bounds);
    }
    e.shapeDirty = false;
}

// The order matters: moves and new parents are found first, then chains are repaired, then new
// colliders are linked, then bodies are looked up, and shapes are built last.
void PhysicsWorld::Sync() {
    // Zero is kept for nodes never checked, so when the counter wraps from 4294967295 it goes on
    // at 1.
    if (++stamp_ == 0) stamp_ = 1;
    if (structureDirty_) RelinkAll();
    // Transforms live all over the heap: fetch a few entries ahead, since this
    // pass over every collider is most of a step's cost in a large level.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n && entries_[i + 8].transform)
            __builtin_prefetch(&entries_[i + 8].transform->localPosition);
        Entry& e = entries_[i];
        if (e.linked && CheckNode(e.node)) e.shapeDirty = true;
    }
    // A parent changed somewhere: rebuild the chains from the live hierarchy.
    if (structureDirty_) RelinkAll();
    // New colliders are linked only after any rebuild, because NodeFor may hand them existing
    // nodes, which must already match the live hierarchy.
    if (pendingLinks_) {
        for (int i = 0; i < int(entries_.size()); ++i)
            if (!entries_[i].linked) Link(i);
        pendingLinks_ = false;
    }
    if (bodiesDirty_) {
        for (auto& e : entries_)
            if (e.bodyDirty) {
                e.body = e.collider->attachedRigidbody();
                e.bodyDirty = false;
            }
        bodiesDirty_ = false;
    }
    // Colliders without a body are left out, so contact search never starts from static scenery.
    // Triggers and colliders of kinematic bodies are in the list.
    bodyEntries_.clear();
    for (int i = 0; i < int(entries_.size()); ++i) {
        if (entries_[i].shapeDirty) UpdateShape(i);
        if (entries_[i].body) bodyEntries_.push_back(i);
    }
    syncedFrame_ = Engine::Get().time.frameCount;
    queryDirty_ = false;
}

void PhysicsWorld::SyncIfStale() {
    // Writing to a transform sets none of these flags, so a move made after this frame's sync
    // stays unseen until the next frame, the next step or an explicit Sync.
    if (queryDirty_ || structureDirty_ || pendingLinks_ || bodiesDirty_ ||
        syncedFrame_ != Engine::Get().time.frameCount)
        Sync();
}

const WorldShape* PhysicsWorld::ShapeOf(const Collider* c) {
    SyncIfStale();
    const int i = c->worldIndex_;
    if (i < 0 || i >= int(entries_.size()) || shapes_[i].kind == ShapeKind::None) return nullptr;
    // The pointer leads into shapes_, so adding or removing a collider can invalidate it.
    return &shapes_[i];
}

// Enabled, on an object active in the hierarchy, and not on its way out.
bool PhysicsWorld::Live(const Collider* c) const {
    if (!c->enabled() || c->IsDestroyRequested()) return false;
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.IsDestroyRequested()) return false;
    }
    return true;
}

// ------------------------------------------------------------------ the step

void PhysicsWorld::Step(float dt) {
    // Sync follows Move so that push-out sees the new positions. Push rebuilds the shapes of the
    // body it moves, so no second sync runs before FindContacts.
    Move(dt);
    Sync();
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) ResolveBody(b);
    FindContacts();
    Dispatch();
}

void PhysicsWorld::Move(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic || b->IsDestroyRequested()) continue;
        GameObject& go = b->gameObject();
        if (!go.activeInHierarchy() || go.IsDestroyRequested()) continue;
        // Velocity changes before position, so the new speed already counts in this step. With
        // gravity -10 on y and dt 0.02, a body at rest gets -0.2 and moves by -0.004.
        if (b->useGravity) b->velocity += Physics::gravity * dt;
        // Masking after gravity keeps a frozen axis from building up speed.
        b->velocity *= b->PositionMask();
        b->angularVelocity *= b->RotationMask();
        // A NaN or infinite velocity is dropped here, before it can spread into the transform.
        if (!Finite(b->velocity)) b->velocity = glm::vec3(0.0f);
        if (!Finite(b->angularVelocity)) b->angularVelocity = glm::vec3(0.0f);
        Transform& t = b->transform();
        // A resting body is not written to, so its pose stays bit for bit the same and the sync
        // has no reason to rebuild its shapes.
        if (b->velocity != glm::vec3(0.0f)) t.SetPosition(t.position() + b->velocity * dt);
        const float w = glm::length(b->angularVelocity);
        if (w > 0.0f) {
            // Angular velocity is in degrees per second about world axes: (0, 90, 0) with dt 0.02
            // turns the body by 1.8 degrees about y. The check above keeps the division from
            // dividing by zero.
            const glm::quat turn = glm::angleAxis(glm::radians(w) * dt, b->angularVelocity / w);
            t.SetRotation(glm::normalize(turn * t.rotation()));
        }
    }
}

// Moves a body by `delta` (frozen axes kept), takes away the part of its
// velocity that points against `normal`, and refreshes its colliders' shapes.
void PhysicsWorld::Push(Rigidbody* b, const glm::vec3& delta, const glm::vec3& normal) {
    const glm::vec3 mask = b->PositionMask();
    Transform& t = b->transform();
    t.SetPosition(t.position() + delta * mask);
    // The normal points away from the obstacle, so a negative value means moving into it. Velocity
    // (3, -2, 0) against normal (0, 1, 0) gives -2 and leaves (3, 0, 0): the body slides on along
    // the surface.
    const float into = glm::dot(b->velocity, normal);
    if (into < 0.0f) b->velocity = (b->velocity - into * normal) * mask;
    // The next round and the bodies resolved later must test against the new position.
    for (int i : bodyEntries_)
        if (entries_[i].body == b) UpdateShape(i);
}

// Pushes a moving body out of what it sank into, along the least-penetration
// direction, and takes away the part of its velocity that points into the
// surface. Two moving bodies each go half of the way.
void PhysicsWorld::ResolveBody(Rigidbody* b) {
    // Kinematic bodies are not pushed out themselves, but moving bodies are still pushed out of
    // them.
    if (b->isKinematic || b->IsDestroyRequested() || !b->gameObject().activeInHierarchy()) return;
    std::vector<int> mine;
    for (int i : bodyEntries_) {
        const Entry& e = entries_[i];
        if (e.body == b && !e.collider->isTrigger && shapes_[i].kind != ShapeKind::None &&
            Live(e.collider))
            mine.push_back(i);
    }
    if (mine.empty()) return;
    const glm::vec3 mask = b->PositionMask();
    // Each round corrects only the deepest overlap and then searches again, because leaving one
    // surface can change the overlap with another, as in a corner. Four rounds bound the cost.
    for (int iter = 0; iter < 4; ++iter) {
        // Overlaps no deeper than this are ignored, so rounding noise does not nudge a resting
        // body.
        float deepest = 1e-5f;
        glm::vec3 normal(0.0f);
        Rigidbody* other = nullptr;
        bool any = false;
        for (int i : mine) {
            tree_.Query(shapes_[i].bounds, [&](int j) {
                const Entry& o = entries_[j];
                if (o.body == b || o.collider->isTrigger || shapes_[j].kind == ShapeKind::None)
                    return;
                if (shapes_[i].kind == ShapeKind::Mesh && shapes_[j].kind == ShapeKind::Mesh)
                    return;
                if (!Live(o.collider)) return;
                ShapeContact c;
                // Separation is negative when shapes overlap. The negated comparison also rejects
                // a NaN.
                if (!CollideShapes(shapes_[i], shapes_[j], 0.0f, c) || !(-c.separation > deepest))
                    return;
                deepest = -c.separation;
                normal = c.normal;
                // Only an active, non-kinematic body can take a share of the push; anything else
                // counts as immovable.
                other = o.body && !o.body->isKinematic && o.body->gameObject().activeInHierarchy()
                            ? o.body
                            : nullptr;
                any = true;
            });
        }
        if (!any) break;
        // For an overlap of 0.1 along (0, 1, 0), the body rises by 0.1 from a fixed floor; against
        // another moving body it rises by 0.05 and the other sinks by 0.05.
        const float share = other ? 0.5f : 1.0f;
        const glm::vec3 push = normal * deepest * share;
        // Frozen axes can swallow the whole push. Against an immovable obstacle the next round
        // would find the same overlap, so the loop ends.
        if (glm::dot(push * mask, push * mask) < 1e-12f && !other) break;
        // Pushing waits until the queries are done, because it updates the tree they walk.
        Push(b, push, normal);
        if (other) Push(other, -push, -normal);
    }
}

void PhysicsWorld::FindContacts() {
    found_.clear();
    for (int i : bodyEntries_) {
        const Entry& e = entries_[i];
        if (shapes_[i].kind == ShapeKind::None || !Live(e.collider)) continue;
        // The box is grown by the larger of the two tolerances, so pairs that are near but not
        // overlapping reach the exact test.
        tree_.Query(shapes_[i].bounds.Inflated(Physics::kContactOffset), [&](int j) {
            if (j == i) return;
            const Entry& o = entries_[j];
            if (o.body == e.body || shapes_[j].kind == ShapeKind::None) return;
            if (shapes_[i].kind == ShapeKind::Mesh && shapes_[j].kind == ShapeKind::Mesh) {
                if (!warnedMeshMesh_)
                    Log::Warning(
                        "Two mesh colliders never touch; give one of them a box, sphere or "
                        "capsule");
                warnedMeshMesh_ = true;
                return;
            }
            if (!Live(o.collider)) return;
            const bool trigger = e.collider->isTrigger || o.collider->isTrigger;
            // A gap of 0.005 counts as touching for a solid pair but not for a trigger pair.
            const float tol = trigger ? Physics::kTriggerOffset : Physics::kContactOffset;
            // Always test in id order, so a pair found from both sides gives one answer.
            const int a = e.id < o.id ? i : j, bb = e.id < o.id ? j : i;
            ShapeContact c;
            if (!CollideShapes(shapes_[a], shapes_[bb], tol, c)) return;
            found_.push_back({{entries_[a].id, entries_[bb].id, trigger}, a, bb, c});
        });
    }
    // Sorting by id puts duplicates side by side for the removal below and gives Dispatch the
    // order its comparison with the previous step relies on.
    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
    // When both colliders belong to bodies, the pair is found once from each side; one copy is
    // kept.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Found& x, const Found& y) {
                                 return x.key.lo == y.key.lo && x.key.hi == y.key.hi;
                             }),
                 found_.end());
}

// ------------------------------------------------------------------ callbacks

namespace {
// One callback to deliver. It holds Refs rather than entry indices because a callback may destroy
// colliders or reorder entries_ before this event's turn comes.
struct Event {
    Ref<Collider> a, b;
    ShapeContact contact;  // normal from b toward a
    glm::vec3 va{0.0f}, vb{0.0f};
};

// The objects told about a collider's contacts: its own, and its body's if that is elsewhere.
std::vector<Ref<GameObject>> Targets(Collider& c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(&c.gameObject())};
    // A collider on a child of its body's object reports to both objects; on the body's own object
    // it reports once.
    if (Rigidbody* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
        out.emplace_back(&body->gameObject());
    return out;
}

// Calls `call` on each component of the target, over a snapshot, for as long as
// the target and `other` are alive and the target active. As in the common
// engines, disabled components hear about contacts too.
template <class F>
void Tell(const Ref<GameObject>& target, const Ref<Collider>& other, F&& call) {
    GameObject* go = target.Get();
    if (!go) return;
    // Callbacks may add or remove components, which would upset a loop over the live list.
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components().size());
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        // Looked up again before each call, since the previous call may have destroyed either
        // side. That ends the loop, while a single dead component is only skipped.
        GameObject* g = target.Get();
        Collider* o = other.Get();
        if (!g || !o || !g->activeInHierarchy()) return;
        Component* c = r.Get();
        if (!c || c->IsDestroyRequested()) continue;
        call(*c, *o);
    }
}

Collision MakeCollision(Collider& self, Collider& other, const Event& ev, bool sideA) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    col.rigidbody = other.attachedRigidbody();
    // This is the receiver's velocity minus the other's, and the normal below points from the
    // other toward the receiver. If A falls at (0, -5, 0) onto a resting B, A is told (0, -5, 0)
    // and B (0, 5, 0).
    col.relativeVelocity = sideA ? ev.va - ev.vb : ev.vb - ev.va;
    ContactPoint p;
    p.point = ev.contact.point;
    p.normal = sideA ? ev.contact.normal : -ev.contact.normal;
    p.separation = ev.contact.separation;
    p.thisCollider = &self;
    p.otherCollider = &other;
    col.contacts.push_back(p);
    return col;
}
}  // namespace

void PhysicsWorld::Dispatch() {
    std::vector<Event> enters, stays, hits;
    std::vector<Pair> current;
    current.reserve(found_.size());
    // Both lists are sorted by the same key, so one forward walk compares them. With previous
    // pairs (1,4), (2,3) and found pairs (2,3), (2,5), the walk passes (1,4), matches (2,3) and
    // reports (2,5) as new.
    size_t p = 0;
    for (const Found& f : found_) {
        while (p < prevPairs_.size() && prevPairs_[p] < f.key) ++p;
        // The trigger flag must match too, so a solid pair that turned into a trigger pair counts
        // as new.
        const bool existed = p < prevPairs_.size() && prevPairs_[p].lo == f.key.lo &&
                             prevPairs_[p].hi == f.key.hi && prevPairs_[p].trigger == f.key.trigger;
        current.push_back(f.key);
        // Solid pairs are reported only when they begin, trigger pairs on every step. The pair is
        // recorded above in either case, or it would look new again next time.
        if (!f.key.trigger && existed) continue;
        Event ev{Ref<Collider>(entries_[f.a].collider), Ref<Collider>(entries_[f.b].collider),
                 f.contact};
        if (Rigidbody* body = entries_[f.a].body) ev.va = body->velocity;
        if (Rigidbody* body = entries_[f.b].body) ev.vb = body->velocity;
        (f.key.trigger ? (existed ? stays : enters) : hits).push_back(ev);
    }
    // Contact state is settled before the first callback, so nothing below depends on entry
    // indices that callbacks can shift.
    prevPairs_ = std::move(current);
    found_.clear();
    if (enters.empty() && stays.empty() && hits.empty()) return;

    // A pair whose collider an earlier callback disabled, deactivated or destroyed
    // is not reported; within a pair both sides are told.
    auto pairLive = [&](const Event& ev) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        return a && b && Live(a) && Live(b);
    };
    auto triggers = [&](std::vector<Event>& list, bool enter) {
        for (const Event& ev : list) {
            if (!pairLive(ev)) continue;
            // Both lists are made before either side is told, so a callback on one side cannot
            // change who is addressed on the other.
            auto ta = Targets(*ev.a.Get()), tb = Targets(*ev.b.Get());
            auto send = [enter](Component& c, Collider& other) {
                if (enter)
                    c.OnTriggerEnter(other);
                else
                    c.OnTriggerStay(other);
            };
            for (auto& t : ta) Tell(t, ev.b, send);
            for (auto& t : tb) Tell(t, ev.a, send);
        }
    };
    triggers(enters, true);
    triggers(stays, false);
    for (const Event& ev : hits) {
        if (!pairLive(ev)) continue;
        Collider& a = *ev.a.Get();
        Collider& b = *ev.b.Get();
        // Both reports are built before any call, so the second side does not see changes made by
        // the first side's callbacks.
        const Collision forA = MakeCollision(a, b, ev, true), forB = MakeCollision(b, a, ev, false);
        auto ta = Targets(a), tb = Targets(b);
        for (auto& t : ta)
            Tell(t, ev.b, [&](Component& c, Collider&) { c.OnCollisionEnter(forA); });
        for (auto& t : tb)
            Tell(t, ev.a, [&](Component& c, Collider&) { c.OnCollisionEnter(forB); });
    }
    // Callbacks may have moved things: the next query looks again.
    queryDirty_ = true;
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit, std::vector<RaycastHit>* all) {
    // Infinity passes as a length because only NaN and negative values are refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    // With a unit direction, distances are world units: direction (0, 0, 5) and length 10 reach 10
    // units, not 50.
    const glm::vec3 dir = direction / len;
    SyncIfStale();
    const LayerMask mask(layerMask);
    const RayQuery ray(origin, dir, maxDistance);
    float best = maxDistance;
    int bestEntry = -1;
    ShapeRayHit bestHit;
    std::vector<std::pair<int, ShapeRayHit>> hits;
    tree_.Raycast(ray, best, [&](int i, float& maxT) {
        const Entry& e = entries_[i];
        if (!mask.Contains(e.collider->gameObject().layer) || !Live(e.collider)) return;
        ShapeRayHit h;
        // When collecting everything, each shape is tested over the full length; otherwise only up
        // to the nearest hit so far.
        if (!RaycastShape(shapes_[i], origin, dir, all ? maxDistance : maxT, h)) return;
        if (all) {
            hits.emplace_back(i, h);
            return;
        }
        // The first hit is taken even at exactly maxDistance. On equal distances the lower id
        // wins, so with ids 3 and 8 both at 5.0 the answer is 3, whatever order the tree visits
        // them in.
        if (bestEntry < 0 || h.distance < maxT ||
            (h.distance == maxT && e.id < entries_[bestEntry].id)) {
            maxT = h.distance;
            bestEntry = i;
            bestHit = h;
        }
    });
    auto make = [&](int i, const ShapeRayHit& h) {
        RaycastHit r;
        r.collider = entries_[i].collider;
        r.gameObject = &r.collider->gameObject();
        r.transform = &r.collider->transform();
        r.rigidbody = entries_[i].body;
        r.distance = h.distance;
        r.point = origin + dir * h.distance;
        r.normal = h.normal;
        r.triangleIndex = h.triangle;
        return r;
    };
    if (all) {
        std::sort(hits.begin(), hits.end(), [&](const auto& x, const auto& y) {
            return x.second.distance != y.second.distance
                       ? x.second.distance < y.second.distance
                       : entries_[x.first].id < entries_[y.first].id;
        });
        // The list is emptied even when nothing was hit, but a ray refused at the top leaves it as
        // it was.
        all->clear();
        for (auto& [i, h] : hits) all->push_back(make(i, h));
        if (hit && !hits.empty()) *hit = all->front();
        return !hits.empty();
    }
    if (bestEntry < 0) return false;
    if (hit) *hit = make(bestEntry, bestHit);
    return true;
}

void PhysicsWorld::Reset() {
    // Pairs that still touch after a reset count as new and report their start again.
    prevPairs_.clear();
    found_.clear();
    warnedMeshMesh_ = false;
    queryDirty_ = true;
    // Live entries hold node indices, proxies and ids, so these stores are cleared only when no
    // collider is left. Ids then start over from 1.
    if (entries_.empty()) {
        tree_.Clear();
        nodes_.clear();
        freeNodes_.clear();
        nodeIndex_.clear();
        bodyEntries_.clear();
        lastId_ = 0;
    }
}

}  // namespace eng
