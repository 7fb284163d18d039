#pragma once
// The engine: owns every scene object, runs the frame loop in the contract's
// order, keeps time, timed routines, destroys and scene loads. Tick, Clear and
// Shutdown, which call the other systems by name, live in platform/frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace eng {

class Engine {
  public:
    static Engine& Get();

    // One frame of the loop: its body (platform/frame/EngineFrame.cpp) is the
    // frame order, step by step. realSeconds is the wall time since the previous
    // frame; headless runs pass a fixed value.
    void Tick(float realSeconds);
    // While paused a tick samples input (the UI's presses still work), applies
    // destroys and scene loads those presses ask for, and steps nothing else: no
    // game or real time passes, no fixed step, hook, tween or routine runs.
    // Shells and the UI go through Pause (platform/services/Pause.h).
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    TimeState time;

    // --- Objects ---------------------------------------------------------------
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Queues a destroy (object with its children, or one component), applied at
    // the end of the frame; with a delay, after that much game time.
    void Destroy(Object* target, float delaySeconds = 0.0f);
    // Destroys at once (scene unload, tests). Hooks run; references read none after.
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* go);
    // Root objects in creation order.
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& AllObjects() const { return objects_; }

    // First component of type T that is enabled on an object active in the
    // hierarchy, in creation order; nullptr if none.
    template <class T>
    T* FindFirstActive() const;
    template <class T>
    std::vector<T*> FindAllActive() const;
    // First active object with this name (in creation order).
    GameObject* FindObject(const std::string& name) const;
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;

    // Creation batching: components added inside a batch get their creation
    // hooks when the outermost batch ends, in the order they were added
    // (hierarchy order for templates). Outside a batch, at once.
    void BeginCreate();
    void EndCreate();

    // --- Scenes ----------------------------------------------------------------
    // Builds scene `index` into the (empty) engine; returns false if it cannot.
    using SceneBuilder = std::function<bool(int index)>;
    void SetSceneBuilder(SceneBuilder builder, int sceneCount);
    int SceneCount() const { return sceneCount_; }
    // Loads the scene at the end of this frame (objects that survive loads stay).
    void LoadScene(int index);
    void ReloadScene() { LoadScene(activeScene_); }
    int ActiveSceneIndex() const { return activeScene_; }
    // Loads a scene right now (start-up, tests). Returns false if the builder fails.
    bool LoadSceneNow(int index);
    int SceneLoadCount() const { return sceneLoads_; }

    // --- Hooks for code above the engine layer --------------------------------
    // A driver from outside the game (the bot of the drawing shells): called once
    // a frame after the frame systems, before routines resume. Empty for none.
    void SetFrameDriver(std::function<void()> driver) { frameDriver_ = std::move(driver); }
    // Called whenever the engine is cleared (tests, shutdown), after the engine
    // layer's own systems have dropped their state, in the order added.
    void AddResetListener(std::function<void()> listener);
    // Work that runs whole ticks of its own (a level proven before it is
    // played): asked for inside a frame, it runs at the start of the next tick,
    // before anything of that frame happens. Clear drops what has not run.
    void RunBetweenFrames(std::function<void()> work) { betweenFrames_.push_back(std::move(work)); }

    // --- Routines --------------------------------------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    size_t LiveRoutineCount() const;

    // Application quit: every component's quit hook, once.
    void Quit();
    bool IsQuitting() const { return quitting_; }

    // Destroys everything, resets time, routines and systems' state. For tests and shutdown.
    void Clear();
    // Clear plus a report of anything left alive (debug builds warn).
    void Shutdown();

    // Internal: called by GameObject.
    void OnComponentAdded(Component* c, uint32_t hooks);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);

  private:
    Engine() = default;
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Routine::Handle handle;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double remaining;
    };

    void AdvanceTime(float realSeconds);
    bool FixedStepDue() const;
    void BeginFixedStep();
    void RunFixedStepHooks();
    void EndDispatch();
    void EndFixedStep();
    void DropFixedStepSurplus(int steps);
    void RunStarts();
    void RunFrameHooks();
    void ResumeRoutines();
    void EndOfFrame();
    void FlushDestroys();
    void MarkDying(GameObject* go, std::vector<GameObject*>& objs, std::vector<Component*>& comps);
    void Kill(std::vector<GameObject*>& objs, std::vector<Component*>& comps);
    void RunCreate(Component* c);
    void UnloadScene();
    void ClearObjects();
    void RunResetListeners();
    bool StepRoutine(RoutineEntry& r);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> allComponents_;  // creation order
    std::vector<Component*> frameList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> pendingStart_;
    uint64_t startsEpoch_ = 0;  // the switches the last start pass saw (RunStarts)
    std::vector<Component*> pendingCreate_;
    int batchDepth_ = 0;
    int dispatching_ = 0;          // hook lists being walked by index right now
    bool listsHaveHoles_ = false;  // nulls left in them by destroys during a walk

    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;

    SceneBuilder sceneBuilder_;
    int sceneCount_ = 0;
    int activeScene_ = 0;
    int requestedScene_ = -1;
    int sceneLoads_ = 0;

    std::vector<std::function<void()>> resetListeners_;
    std::function<void()> frameDriver_;
    std::vector<std::function<void()>> betweenFrames_;
    float frameDeltaTime_ = 0.0f;  // the frame's deltaTime while a fixed step runs
    bool quitting_ = false;
    bool paused_ = false;
};

template <class T>
T* Engine::FindFirstActive() const {
    for (Component* c : allComponents_)
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->dying_ && c->isActiveAndEnabled()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAllActive() const {
    std::vector<T*> out;
    // The type first: most components are not asked for, and their objects' activation need not be
    // looked at.
    for (Component* c : allComponents_)
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->dying_ && c->isActiveAndEnabled()) out.push_back(t);
    return out;
}

// Shorthands used throughout the game code.
inline void Destroy(Object* target, float delaySeconds = 0.0f) {
    Engine::Get().Destroy(target, delaySeconds);
}

}  // namespace eng
