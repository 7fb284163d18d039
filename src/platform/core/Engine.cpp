#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng {

namespace detail {
long CurrentFrame() {
    return Engine::Get().time.frameCount;
}
}  // namespace detail

Engine& Engine::Get() {
    // Never torn down: statics of other files, set up before it and so torn
    // down after it, may still use it at exit. The shells shut it down
    // themselves; what is left goes with the process.
    static Engine* const engine = new Engine();
    return *engine;
}

// Engine::Tick, Clear and Shutdown, which name every system of the engine
// layer, are in platform/frame/EngineFrame.cpp. These are the frame's steps.

void Engine::AdvanceTime(float realSeconds) {
    // A NaN, infinite or negative frame time counts as zero, so it cannot spoil the running
    // totals.
    const float real = std::isfinite(realSeconds) ? std::max(0.0f, realSeconds) : 0.0f;
    time.unscaledDeltaTime = real;
    time.unscaledTime += real;
    // The cap comes before the scale and touches game time only: with maximumDeltaTime 0.1 and
    // timeScale 2, a real 0.5 s adds 0.2 to time but 0.5 to unscaledTime.
    time.deltaTime = std::min(real, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
    ++time.frameCount;
    time.fixedAccumulator += time.deltaTime;
}

// The margin keeps rounding from delaying a step: an accumulator of 0.01999999 already pays for a
// step of 0.02. EndFixedStep then leaves it slightly below zero, which DropFixedStepSurplus lifts
// back to zero.
bool Engine::FixedStepDue() const {
    constexpr double kEpsilon = 1e-7;
    return time.fixedAccumulator + kEpsilon >= time.fixedDeltaTime;
}

// Hooks reading time.deltaTime during a step see the step length. EndFixedStep must follow before
// the next call, or the frame's value saved here is overwritten.
void Engine::BeginFixedStep() {
    frameDeltaTime_ = time.deltaTime;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
}

void Engine::RunFixedStepHooks() {
    // Components added by these hooks wait for the next step; those destroyed
    // at once by them leave a null behind (see Kill), compacted afterwards.
    ++dispatching_;
    // The count is fixed up front and the list indexed afresh each turn, since a hook may append
    // and make the vector reallocate.
    const size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        if (c && !c->dying_ && c->started_ && c->isActiveAndEnabled()) c->OnFixedStep();
    }
    EndDispatch();
}

// Only the outermost walk compacts: erasing sooner would shift entries under an index still in
// use.
void Engine::EndDispatch() {
    if (--dispatching_ > 0 || !listsHaveHoles_) return;
    listsHaveHoles_ = false;
    auto hole = [](Component* c) { return c == nullptr; };
    std::erase_if(frameList_, hole);
    std::erase_if(fixedList_, hole);
    std::erase_if(pendingStart_, hole);
}

void Engine::EndFixedStep() {
    time.deltaTime = frameDeltaTime_;
    time.inFixedStep = false;
    time.fixedAccumulator -= time.fixedDeltaTime;
}

// With 0.07 left after the last allowed step and a step of 0.02, the accumulator falls to 0.02 and
// the other 0.05 s is lost. A frame that used fewer steps keeps its remainder.
void Engine::DropFixedStepSurplus(int steps) {
    // A frame that needed more steps than allowed drops the surplus instead of
    // carrying it into an ever-growing debt.
    if (steps == time.maxFixedStepsPerFrame)
        time.fixedAccumulator = std::min<double>(time.fixedAccumulator, time.fixedDeltaTime);
    if (time.fixedAccumulator < 0) time.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // A component waits for its object to be active, itself to be enabled and
    // its creation hook: with none of those moved since the last pass (both
    // counters only grow), nothing waiting can start. Taken before the hooks,
    // so that what they switch is seen by the next pass.
    const uint64_t epoch = GameObject::HierarchyEpoch() + Component::switchEpoch_;
    if (epoch == startsEpoch_) return;
    startsEpoch_ = epoch;
    // Components added by the start hooks below wait for the next pass. A started
    // entry becomes a hole; those not ready yet (inactive) stay where they are.
    ++dispatching_;
    const size_t n = pendingStart_.size();
    bool holes = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->dying_ || c->started_) {
            pendingStart_[i] = nullptr;
            holes = true;
        } else if (c->created_ && c->isActiveAndEnabled()) {
            pendingStart_[i] = nullptr;
            holes = true;
            c->started_ = true;
            c->OnStart();
        }
    }
    // Only a pass that made holes pays for closing them (the lists are long and
    // most frames start nothing).
    if (holes) listsHaveHoles_ = true;
    EndDispatch();
}

void Engine::RunFrameHooks() {
    ++dispatching_;
    const size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c && !c->dying_ && c->started_ && c->isActiveAndEnabled()) c->OnFrame();
    }
    EndDispatch();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(name));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void Engine::OnComponentAdded(Component* c, uint32_t hooks) {
    c->hooks_ = hooks;
    allComponents_.push_back(c);
    if (hooks & kHookFrame) frameList_.push_back(c);
    if (hooks & kHookFixedStep) fixedList_.push_back(c);
    pendingStart_.push_back(c);
    ++Component::switchEpoch_;
    if (batchDepth_ > 0)
        pendingCreate_.push_back(c);
    else
        RunCreate(c);
}

void Engine::RunCreate(Component* c) {
    if (c->created_ || c->dying_) return;
    if (!c->owner_->activeInHierarchy()) return;  // runs when the object is first activated
    c->created_ = true;
    ++Component::switchEpoch_;
    c->OnCreate();
}

void Engine::BeginCreate() {
    ++batchDepth_;
}

// With two batches open, the first call only lowers the depth to 1; with none open, it does
// nothing. The pending list becomes Refs and is cleared before the hooks run, because a hook may
// destroy later entries or open a batch of its own.
void Engine::EndCreate() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Ref<Component>> list;
    list.reserve(pendingCreate_.size());
    for (Component* c : pendingCreate_) list.emplace_back(c);
    pendingCreate_.clear();
    for (auto& r : list)
        if (Component* c = r.Get()) RunCreate(c);
}

namespace {
// With activeOnly, a switched-off object hides its whole subtree, even children whose own flag is
// on.
template <class F>
void ForEachInTree(GameObject* go, bool activeOnly, F&& f) {
    if (activeOnly && !go->activeSelf()) return;
    f(go);
    for (Transform* child : go->transform().children())
        ForEachInTree(&child->gameObject(), activeOnly, f);
}
}  // namespace

// Collects first and creates afterwards, since a create hook may change the tree being walked.
// Components already created are left out, so reactivation does not repeat OnCreate.
void Engine::OnActivated(GameObject* go) {
    std::vector<Ref<Component>> list;
    ForEachInTree(go, true, [&](GameObject* o) {
        for (auto& c : o->components())
            if (!c->created_) list.emplace_back(c.get());
    });
    if (batchDepth_ > 0) {
        for (auto& r : list) pendingCreate_.push_back(r.Get());
        return;
    }
    for (auto& r : list)
        if (Component* c = r.Get()) RunCreate(c);
}

// Routines are ended for good, not suspended: activating the object again does not bring them
// back.
void Engine::OnDeactivated(GameObject* go) {
    ForEachInTree(go, false, [&](GameObject* o) {
        for (auto& c : o->components()) StopRoutinesOf(c.get());
    });
}

// A delay is stored as an absolute game time: 2 s asked for at time 10 puts 12 in remaining.
// destroyRequested_ is set only on entering the queue, so repeated requests queue a target once.
void Engine::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (delaySeconds > 0.0f) {
        timedDestroys_.push_back({Ref<Object>(target), time.time + double(delaySeconds)});
        return;
    }
    if (target->destroyRequested_) return;
    target->destroyRequested_ = true;
    destroyQueue_.emplace_back(target);
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        MarkDying(go, objs, comps);
    } else if (auto* c = dynamic_cast<Component*>(target); c && !c->dying_) {
        c->dying_ = true;
        comps.push_back(c);
    }
    Kill(objs, comps);
}

// The flag goes on the root because UnloadScene looks at roots only; a child moved later to
// another tree follows that tree's root.
void Engine::DontDestroyOnLoad(GameObject* go) {
    if (go) go->transform().root()->gameObject().survivesLoad_ = true;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dying_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindObject(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->dying_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dying_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Flags the whole subtree before Kill runs its hooks. Skipping what is already dying keeps
// duplicates out of the lists, as when a component and its owner are queued in the same frame.
void Engine::MarkDying(GameObject* go, std::vector<GameObject*>& objs,
                       std::vector<Component*>& comps) {
    if (go->dying_) return;
    go->dying_ = true;
    objs.push_back(go);
    for (auto& c : go->components_)
        if (!c->dying_) {
            c->dying_ = true;
            comps.push_back(c.get());
        }
    for (Transform* child : go->transform().children())
        MarkDying(&child->gameObject(), objs, comps);
}

// The order matters: this batch's hooks run before its components are unlinked, the raw pointers
// leave the lists next, and memory goes last. A component that never got OnCreate gets no
// OnDestroy.
void Engine::Kill(std::vector<GameObject*>& objs, std::vector<Component*>& comps) {
    if (objs.empty() && comps.empty()) return;
    for (Component* c : comps) {
        StopRoutinesOf(c);
        if (c->created_) c->OnDestroy();
    }
    auto dying = [](Component* c) { return c == nullptr || c->dying_; };
    std::erase_if(allComponents_, dying);
    std::erase_if(pendingCreate_, dying);
    if (dispatching_ > 0) {
        // A hook list is being walked by index: leave holes, compacted when the walk ends.
        for (auto* list : {&frameList_, &fixedList_, &pendingStart_})
            std::replace_if(list->begin(), list->end(), dying, nullptr);
        listsHaveHoles_ = true;
    } else {
        std::erase_if(frameList_, dying);
        std::erase_if(fixedList_, dying);
        std::erase_if(pendingStart_, dying);
    }
    // Components destroyed on their own, on objects that stay.
    for (Component* c : comps) {
        GameObject* owner = c->owner_;
        if (owner->dying_) continue;
        std::erase_if(owner->components_,
                      [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Detach dying subtrees from parents that stay, then free the objects.
    for (GameObject* go : objs) {
        Transform* p = go->transform().parent();
        // Only the top of a dying subtree needs cutting loose; further down, the parent goes too.
        if (p && !p->gameObject().dying_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dying_; });
    GameObject::HierarchyChanged();
}

void Engine::FlushDestroys() {
    // Destroy hooks may ask for more destroys: keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Hooks run by Kill append to destroyQueue_, so each round works on a list of its own.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> objs;
        std::vector<Component*> comps;
        for (auto& r : queue) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                MarkDying(go, objs, comps);
            } else if (auto* c = dynamic_cast<Component*>(o); c && !c->dying_) {
                c->dying_ = true;
                comps.push_back(c);
            }
        }
        Kill(objs, comps);
    }
}

// Due timed destroys join the queue, the queue is flushed, and only then is a requested scene
// loaded. Destroy without a delay adds to destroyQueue_, not to the list being walked.
void Engine::EndOfFrame() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> keep;
        for (auto& t : timedDestroys_) {
            Object* o = t.target.Get();
            if (!o) continue;
            if (time.time + 1e-5 >= t.remaining)
                Destroy(o);
            else
                keep.push_back(t);
        }
        timedDestroys_ = std::move(keep);
    }
    FlushDestroys();
    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        // Reset before loading, so a LoadScene called by a hook during the load is kept for a
        // later frame.
        requestedScene_ = -1;
        LoadSceneNow(index);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::SetSceneBuilder(SceneBuilder builder, int sceneCount) {
    sceneBuilder_ = std::move(builder);
    sceneCount_ = sceneCount;
}

void Engine::LoadScene(int index) {
    if (index < 0 || index >= sceneCount_) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    requestedScene_ = index;
}

// Only roots are tested, so a child shares the fate of its tree. The flush applies destroys still
// queued, including those on surviving objects.
void Engine::UnloadScene() {
    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->survivesLoad_) MarkDying(o.get(), objs, comps);
    Kill(objs, comps);
    FlushDestroys();
}

// A bad index leaves the current scene in place; past that check the old scene is gone even if the
// builder returns false.
bool Engine::LoadSceneNow(int index) {
    if (!sceneBuilder_ || index < 0 || index >= sceneCount_) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    UnloadScene();
    activeScene_ = index;
    ++sceneLoads_;
    // The batch holds back OnCreate until the builder has finished, so a hook can find objects
    // built after its own.
    BeginCreate();
    const bool ok = sceneBuilder_(index);
    EndCreate();
    return ok;
}

// ---------------------------------------------------------------- listeners

void Engine::AddResetListener(std::function<void()> listener) {
    resetListeners_.push_back(std::move(listener));
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || owner->dying_ || !owner->gameObject().activeInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive or destroyed object");
        h.destroy();
        return {};
    }
    const uint64_t id = nextRoutineId_++;
    routines_.push_back({id, Ref<Component>(owner), h});
    // An index, not a reference: the first run may start other routines and make routines_
    // reallocate.
    const size_t index = routines_.size() - 1;
    h.resume();  // runs up to its first wait
    if (h.done()) {
        // The entry may have been stopped meanwhile; either way it is finished.
        if (routines_[index].handle) {
            routines_[index].handle.destroy();
            routines_[index].handle = {};
        }
    }
    return RoutineHandle{id};
}

// Only the owner is cleared, because a routine may stop itself and a coroutine must not be
// destroyed while it runs.
void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : routines_)
        if (r.id == handle.id) {
            r.owner = nullptr;  // destroyed at the next resume pass, never resumed again
            return;
        }
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner.Get() == owner) r.owner = nullptr;
}

size_t Engine::LiveRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += (r.handle && r.owner.Get()) ? 1 : 0;
    return n;
}

// Frame times are floats: a wait that is short by rounding alone is over.
constexpr double kWaitTolerance = 1e-5;

bool Engine::StepRoutine(RoutineEntry& entry) {
    // Returns true when the routine is over (finished or stopped).
    Component* owner = entry.owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) return true;
    auto& p = entry.handle.promise();
    if (p.frame == time.frameCount) return false;  // a wait never ends in the frame it began
    // At 0.02 s a frame, a wait of 0.05 s goes to 0.03, 0.01 and -0.01, so it ends on the third
    // pass. RealSeconds ignores timeScale and runs on while game time stands still.
    switch (p.wait) {
        case WaitKind::GameSeconds:
            p.remaining -= time.deltaTime;
            if (p.remaining > kWaitTolerance) return false;
            break;
        case WaitKind::RealSeconds:
            p.remaining -= time.unscaledDeltaTime;
            if (p.remaining > kWaitTolerance) return false;
            break;
        default:
            break;
    }
    Routine::Handle h = entry.handle;
    h.resume();
    return h.done();
}

// Routines started during this pass lie beyond n and wait for the next one.
void Engine::ResumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        RoutineEntry entry = routines_[i];
        if (StepRoutine(entry)) {
            // Look the entry up again: routines started meanwhile may have grown the list.
            routines_[i].handle.destroy();
            routines_[i].handle = {};
        }
    }
    // Entries are erased only after the loop, so its indexes hold; stopped routines are destroyed
    // here too.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.handle && !r.owner.Get()) {
            r.handle.destroy();
            return true;
        }
        return !r.handle;
    });
}

// ---------------------------------------------------------------- shutdown

void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    // Held as Refs, since one quit hook may destroy a component further down the list.
    std::vector<Ref<Component>> list(allComponents_.begin(), allComponents_.end());
    for (auto& r : list)
        if (Component* c = r.Get(); c && c->created_) c->OnApplicationQuit();
}

// Takes every root, even those that survive loads. The scene builder, the listeners and
// nextRoutineId_ are kept, so an old RoutineHandle cannot match a routine started afterwards.
void Engine::ClearObjects() {
    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    for (auto& o : objects_)
        if (!o->transform().parent()) MarkDying(o.get(), objs, comps);
    Kill(objs, comps);
    destroyQueue_.clear();
    FlushDestroys();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    timedDestroys_.clear();
    destroyQueue_.clear();
    pendingCreate_.clear();
    batchDepth_ = 0;
    time = TimeState{};
    requestedScene_ = -1;
    activeScene_ = 0;
    sceneLoads_ = 0;
    quitting_ = false;
    paused_ = false;
}

void Engine::RunResetListeners() {
    for (auto& l : resetListeners_) l();
}

}  // namespace eng
