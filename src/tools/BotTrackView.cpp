/*
 * Builds a flat list of the scene's soap, dirt, gates, obstacles, buckets, money, debris and
 * walls, and keeps their world bounds current. Scan searches the engine and replaces the list;
 * Update then re-reads the listed colliders without searching again, so objects that appear later
 * need another Scan. Both write the bounds that PredictCentreX reads to work out where a swinging
 * obstacle will be, so call Update first in the same frame.
 */
#include "tools/BotTrackView.h"

#include <algorithm>

#include "phases/Finish.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/Money.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"
#include "track/SoapGround.h"
#include "track/Traps.h"

namespace sudsrun {

namespace {

eng::Collider* OwnCollider(const eng::GameObject& go) {
    return go.GetComponent<eng::Collider>();
}

// Drops an object without a collider, which is why Scan can read each collider's bounds unchecked.
void Add(std::vector<BotThing>& out, BotThing thing) {
    if (thing.collider) out.push_back(thing);
}

}  // namespace

void BotTrackView::Scan() {
    eng::Engine& engine = eng::Engine::Get();
    std::vector<BotThing> found;

    for (SoapGround* ground : engine.FindAllActive<SoapGround>()) {
        BotThing t;
        t.kind = ground->Type == SoapGroundType::Dirt ? BotThingKind::Dirt : BotThingKind::Soap;
        t.soapType = ground->Type;
        t.collider = OwnCollider(ground->gameObject());
        // Ground of type Null is left out of the list.
        if (ground->Type != SoapGroundType::Null) Add(found, t);
    }
    for (Gate* gate : engine.FindAllActive<Gate>()) {
        BotThing t;
        t.kind = BotThingKind::Gate;
        t.skill = gate->_skill;
        t.gateValue = gate->_increase;
        // The gate's pass trigger is its first collider, on the gate or below it.
        t.collider = gate->gameObject().GetComponentInChildren<eng::Collider>();
        Add(found, t);
    }
    for (Obstacle* obstacle : engine.FindAllActive<Obstacle>()) {
        BotThing t;
        t.kind = BotThingKind::Obstacle;
        eng::GameObject& go = obstacle->gameObject();
        t.collider = OwnCollider(go);
        t.movement = go.GetComponent<ObstacleMovement>();
        // A trap's script moves the obstacle from the trap object above it.
        t.moves = t.movement || go.GetComponentInParent<Traps>() != nullptr;
        Add(found, t);
    }
    for (Bucket* bucket : engine.FindAllActive<Bucket>()) {
        BotThing t;
        t.kind = BotThingKind::Bucket;
        t.collider = OwnCollider(bucket->gameObject());
        Add(found, t);
    }
    for (eng::GameObject* go : engine.FindWithTag("Money")) {
        BotThing t;
        t.kind = BotThingKind::Money;
        t.collider = OwnCollider(*go);
        if (auto* money = go->GetComponent<Money>()) t.moneyValue = money->_value;
        Add(found, t);
    }
    for (eng::GameObject* go : engine.FindWithTag("SoapDebris")) {
        BotThing t;
        t.kind = BotThingKind::Debris;
        t.collider = OwnCollider(*go);
        Add(found, t);
    }
    for (eng::GameObject* go : engine.FindWithTag("Wall")) {
        BotThing t;
        t.kind = BotThingKind::Wall;
        t.collider = OwnCollider(*go);
        Add(found, t);
    }
    // Each envelope starts as the collider's present x extent, because Update only ever widens it.
    // A new Scan therefore forgets the sweep seen so far.
    for (BotThing& t : found) {
        const eng::Bounds b = t.collider->bounds();
        t.envelopeX = {b.min().x, b.max().x};
    }
    things_ = std::move(found);
    Update();
}

// An entry whose collider is gone or inactive stays listed with live false and its last bounds,
// and is tested again on the next call.
void BotTrackView::Update() {
    for (BotThing& t : things_) {
        eng::Collider* c = t.collider.Get();
        t.live = c && c->isActiveAndEnabled();
        if (!t.live) continue;
        const eng::Bounds b = c->bounds();
        t.min = b.min();
        t.max = b.max();
        if (t.kind == BotThingKind::Gate) {
            // A gate's value can be raised during play.
            if (auto* gate = c->gameObject().GetComponentInParent<Gate>())
                t.gateValue = gate->_increase;
        }
        if (t.moves) {
            t.envelopeX.x = std::min(t.envelopeX.x, t.min.x);
            t.envelopeX.y = std::max(t.envelopeX.y, t.max.x);
        }
    }
}

float BotTrackView::PredictCentreX(const BotThing& thing, double gameTime, float ahead) {
    const float centre = 0.5f * (thing.min.x + thing.max.x);
    const ObstacleMovement* m = thing.movement.Get();
    // Without a running idle swing the present centre is the answer. The target's squared length
    // is tested, so 1e-10 means a length of 1e-5.
    if (!m || m->isTaked || m->isHit || !m->hasIdleMovement || !(m->targetTime > 0.0f) ||
        glm::dot(m->target, m->target) < 1e-10f)
        return centre;
    // The footprint keeps its offset from the object's position while it swings.
    const float offset = centre - m->transform().position().x;
    // The ratio blends from startPosition at 0 to startTarget at 1. With x running from 1 to 3, a
    // ratio of 0.25 and an offset of 0.5, the predicted centre is 1 + 2 * 0.25 + 0.5 = 2.
    const float p = ObstacleMovement::SwingRatio(m->targetTime, gameTime + ahead);
    return m->startPosition.x + (m->startTarget.x - m->startPosition.x) * p + offset;
}

}  // namespace sudsrun
