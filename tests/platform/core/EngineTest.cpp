/*
 * Pins down the engine's frame: the order of hooks and systems, the number of fixed steps, and
 * when objects are created, activated, destroyed or carried over a scene load. Small components
 * append to the shared list g_calls, and tests compare it with the exact sequence expected from
 * Engine::Tick. The engine is a single instance used by every test here, so the fixture empties
 * the list before each one. The last test runs in a child process, because it is about what
 * happens at exit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

using namespace eng;

namespace {

// Entries stand in the order the hooks ran, so comparing the whole list checks order, count and
// absence together.
std::vector<std::string> g_calls;

// Records every hook it gets, tagged with its object's name.
class Recorder : public Component {
  public:
    void OnCreate() override { g_calls.push_back(gameObject().name + ".create"); }
    void OnStart() override { g_calls.push_back(gameObject().name + ".start"); }
    void OnFrame() override { g_calls.push_back(gameObject().name + ".frame"); }
    void OnFixedStep() override { g_calls.push_back(gameObject().name + ".fixed"); }
    // Reads the object's name, so the object must still be usable while its components get
    // OnDestroy.
    void OnDestroy() override { g_calls.push_back(gameObject().name + ".destroy"); }
    void OnApplicationQuit() override { g_calls.push_back(gameObject().name + ".quit"); }
};

class Plain : public Component {};

// Tells every system it can see in the frame: contacts, a tween, a routine.
class Witness : public Component {
  public:
    // The tween writes here through a pointer, so it is a member and not a local of OnStart.
    float value = 0.0f;
    void OnStart() override {
        Tweens::To(&value, 1.0f, 10.0f, this).OnUpdate([] { g_calls.push_back("tween"); });
        StartRoutine(EveryFrame());
    }
    // Enter and stay log the same word, so the order test need not care whether a frame begins a
    // contact or continues it.
    void OnTriggerEnter(Collider&) override { g_calls.push_back("contact"); }
    void OnTriggerStay(Collider&) override { g_calls.push_back("contact"); }
    Routine EveryFrame() {
        for (;;) {
            // Waiting comes first, so starting the routine logs nothing; its first entry comes
            // when a later frame resumes it.
            co_await WaitFrame();
            g_calls.push_back("routine");
        }
    }
};

// Counts fixed steps and what deltaTime reads inside them.
class StepCounter : public Component {
  public:
    int steps = 0;
    // -1 cannot be mistaken for a real step length, so it shows that no fixed step has run.
    float seen = -1.0f;
    void OnFixedStep() override {
        ++steps;
        seen = Time::deltaTime();
    }
};

class EngineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Done after the base set-up, so that hooks called during it leave no entries.
        g_calls.clear();
    }
    Engine& e = Engine::Get();
};

TEST_F(EngineTest, FrameOrderRunsFixedThenStartThenFrameHooks) {
    e.CreateObject("a")->AddComponent<Recorder>();
    e.CreateObject("b")->AddComponent<Recorder>();
    // Outside a batch, OnCreate runs inside AddComponent, before any tick.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "b.create"}));
    g_calls.clear();
    // 0.02 s is one fixed step. Each hook goes to both objects before the next kind begins, and
    // OnStart comes before the first fixed step.
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed",
                                                 "a.frame", "b.frame"}));
}

TEST_F(EngineTest, EachSystemRunsAtItsPlaceInTheFrame) {
    GameObject* a = e.CreateObject("a");
    a->AddComponent<Recorder>();
    a->AddComponent<Witness>();
    // Neither box is given a position, so the two overlap where they are created. Only "a" carries
    // a Witness, which is why a single contact is logged.
    a->AddComponent<BoxCollider>()->isTrigger = true;
    a->AddComponent<Rigidbody>();
    e.CreateObject("gate")->AddComponent<BoxCollider>()->isTrigger = true;
    e.SetFrameDriver([] { g_calls.push_back("driver"); });
    e.Tick(0.02f);  // starts; the routine waits for the next frame
    g_calls.clear();
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.fixed", "contact", "a.frame", "tween", "driver",
                                                 "routine"}));
    // The engine outlives this test, so the driver is replaced by an empty one.
    e.SetFrameDriver({});
}

TEST_F(EngineTest, BatchedCreationRunsHooksInHierarchyOrderAfterEverythingExists) {
    e.BeginCreate();
    GameObject* root = e.CreateObject("root");
    root->AddComponent<Recorder>();
    GameObject* child = e.CreateObject("child", &root->transform());
    child->AddComponent<Recorder>();
    // Inside the batch AddComponent holds OnCreate back; EndCreate then runs the parent's before
    // the child's.
    EXPECT_TRUE(g_calls.empty());
    e.EndCreate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.create", "child.create"}));
}

// One run of equal frames and the number of fixed steps it must give in total.
struct FixedCase {
    float frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

// The steps are counted over the whole run, so time left over in one frame has to carry into the
// next: at triple speed a frame of 1/60 s is 0.05 s of game time, or 2.5 steps, and 60 of them
// make 150.
TEST_P(FixedSteps, CountMatchesScaledTime) {
    const FixedCase c = GetParam();
    StepCounter* counter = e.CreateObject("counter")->AddComponent<StepCounter>();
    e.time.timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) e.Tick(c.frameTime);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    e.Clear();
}

// In the last two rows the limit on steps decides: 0.25 s would be 12.5 steps, and 2 s cut to 1/3
// s would still be more than 16, so both stop at 8.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 1, 60, 50},   // 1 s at 60 fps
                                           FixedCase{0.02f, 1, 10, 10},       // one step a frame
                                           FixedCase{1.0f / 60, 0, 60, 0},    // frozen
                                           FixedCase{1.0f / 60, 3, 60, 150},  // three times as fast
                                           FixedCase{0.25f, 1, 1, 8},  // at most 8 steps a frame
                                           FixedCase{2.0f, 1, 1,
                                                     8}));  // frame time capped at 1/3 s

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    e.time.timeScale = 2.0f;
    e.Tick(1.0f);
    // The cap comes before the scale: 1 s becomes 1/3 s, then doubles to 2/3 s. The unscaled time
    // keeps the full second, without the cap.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(EngineTest, DeltaTimeInsideFixedStepIsTheFixedStep) {
    StepCounter* probe = e.CreateObject("probe")->AddComponent<StepCounter>();
    // Enough for two fixed steps. Inside them deltaTime reads 0.02, and afterwards it must be back
    // at the frame's own 0.05.
    e.Tick(0.05f);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(EngineTest, DestroyedReferencesReadNoneAfterEndOfFrame) {
    GameObject* parent = e.CreateObject("p");
    GameObject* child = e.CreateObject("c", &parent->transform());
    Recorder* rc = child->AddComponent<Recorder>();
    Ref<GameObject> rp(parent), rch(child);
    Ref<Recorder> rcomp(rc);
    // A reference to the base type, made from the one to the derived type, has to go empty along
    // with it.
    Ref<Component> rbase = rcomp;
    // Destroys the child too, though only the parent is named.
    e.Destroy(parent);
    EXPECT_TRUE(rp);  // still there until the end of the frame
    e.Tick(0.01f);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rch);
    EXPECT_FALSE(rcomp);
    EXPECT_FALSE(rbase);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "c.destroy"), g_calls.end());
    // A new object reusing the slot is not mistaken for the old one.
    e.CreateObject("new");
    EXPECT_FALSE(rp);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = e.CreateObject("a");
    Recorder* r = go->AddComponent<Recorder>();
    go->AddComponent<Plain>();
    e.Destroy(r);
    // Destroying a component also waits for the end of the frame, so the check needs a tick.
    e.Tick(0.01f);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Plain>(), nullptr);
}

TEST_F(EngineTest, TimedDestroyWaitsGameTime) {
    Ref<GameObject> r(e.CreateObject("a"));
    e.Destroy(r.Get(), 0.5f);
    // 29 frames are about 0.483 s, short of the 0.5 s asked for; the 30th reaches it.
    for (int i = 0; i < 29; ++i) e.Tick(1.0f / 60);
    EXPECT_TRUE(r);
    e.Tick(1.0f / 60);
    EXPECT_FALSE(r);
}

TEST_F(EngineTest, InactiveObjectsGetNoHooksAndCreateWhenActivated) {
    GameObject* parent = e.CreateObject("p");
    parent->SetActive(false);
    GameObject* child = e.CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>();
    // The child is active itself but its parent is not, which is enough to hold back every hook,
    // OnCreate included.
    e.Tick(0.02f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Activation runs the delayed OnCreate at once, while OnStart waits for the next tick.
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.create"});
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.start", "c.fixed", "c.frame"}));
}

// Each step changes one link or switch and asks again, so an answer remembered from before the
// change would fail.
TEST_F(EngineTest, ActivationInTheHierarchyFollowsEveryChangeOfActivationAndParents) {
    GameObject* root = e.CreateObject("root");
    GameObject* mid = e.CreateObject("mid", &root->transform());
    GameObject* leaf = e.CreateObject("leaf", &mid->transform());
    GameObject* other = e.CreateObject("other");
    EXPECT_TRUE(leaf->activeInHierarchy());  // asked once, so that a kept answer could go stale
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "a grandparent switched off";
    leaf->transform().SetParent(&other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy()) << "moved under an active root";
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "a root of its own";
    // Takes mid out from under root, which is still off, so from here mid depends on leaf alone.
    mid->transform().SetParent(&leaf->transform());
    root->SetActive(true);
    EXPECT_TRUE(mid->activeInHierarchy());
    leaf->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy()) << "its new parent switched off";
    e.DestroyImmediate(leaf);
    // A new object must start out active, even if it takes the place of the inactive one just
    // destroyed.
    GameObject* fresh = e.CreateObject("fresh");
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(EngineTest, SearchFindsOnlyActiveEnabledComponents) {
    GameObject* off = e.CreateObject("off");
    off->AddComponent<Plain>();
    off->SetActive(false);
    EXPECT_EQ(e.FindFirstActive<Plain>(), nullptr);
    GameObject* on = e.CreateObject("on");
    // Found while both object and component are on; switching off either one hides it from the
    // search.
    Plain* p = on->AddComponent<Plain>();
    EXPECT_EQ(e.FindFirstActive<Plain>(), p);
    p->SetEnabled(false);
    EXPECT_EQ(e.FindFirstActive<Plain>(), nullptr);
}

TEST_F(EngineTest, SceneReloadKeepsSurvivors) {
    int builds = 0;
    e.SetSceneBuilder(
        [&](int index) {
            // Counts the builds: one for LoadSceneNow and one for the reload make the 2 expected
            // below.
            ++builds;
            e.CreateObject("scene" + std::to_string(index))->AddComponent<Recorder>();
            return true;
        },
        2);
    ASSERT_TRUE(e.LoadSceneNow(0));
    GameObject* keeper = e.CreateObject("keeper");
    GameObject* keeperChild = e.CreateObject("keeperChild", &keeper->transform());
    e.DontDestroyOnLoad(keeperChild);  // marks the whole tree
    // The new scene has an object of the same name, so only a reference can show that the old one
    // is gone.
    Ref<GameObject> oldScene(e.FindObject("scene0"));
    e.ReloadScene();
    EXPECT_TRUE(oldScene);  // the load happens at the end of the frame
    e.Tick(0.01f);
    EXPECT_FALSE(oldScene);
    EXPECT_NE(e.FindObject("scene0"), nullptr);
    EXPECT_EQ(e.FindObject("keeper"), keeper);
    EXPECT_EQ(builds, 2);
    // The builder was registered with 2 scenes, so 0 and 1 are valid. The error is logged in the
    // call itself, without waiting for a tick.
    e.LoadScene(5);  // not in the build list
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not in the build list"));
}

TEST_F(EngineTest, QuitTellsEveryComponentOnce) {
    e.CreateObject("a")->AddComponent<Recorder>();
    g_calls.clear();
    e.Quit();
    // The second call must not tell the components again.
    e.Quit();
    EXPECT_EQ(g_calls, std::vector<std::string>{"a.quit"});
}

// Destroys the named victim at once from its own hook, frame or fixed step.
class Killer : public Component {
  public:
    std::string victim;
    bool inFixedStep = false;
    void OnFrame() override {
        if (!inFixedStep) KillVictim();
    }
    void OnFixedStep() override {
        if (inFixedStep) KillVictim();
    }
    void KillVictim() {
        // Once the victim is gone the lookup gives null, so later frames do nothing.
        // DestroyImmediate removes it while the engine is still walking its hook lists, which is
        // the case under test.
        if (GameObject* v = Engine::Get().FindObject(victim)) Engine::Get().DestroyImmediate(v);
    }
};

struct KillCase {
    const char* name;
    bool inFixedStep;
    const char* victim;
    std::vector<std::string> expected;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyDuringHooks : public EngineTest, public ::testing::WithParamInterface<KillCase> {};

// Whichever side of the killer the victim stands, every other component gets
// its hook exactly once and the victim none after it is gone.
TEST_P(DestroyDuringHooks, EveryOtherComponentRunsOnce) {
    const KillCase& c = GetParam();
    for (const char* n : {"a", "b"}) e.CreateObject(n)->AddComponent<Recorder>();
    // Created between the two pairs, so that a and b get their hooks before the killer, c and d
    // after it.
    Killer* k = e.CreateObject("killer")->AddComponent<Killer>();
    for (const char* n : {"c", "d"}) e.CreateObject(n)->AddComponent<Recorder>();
    e.Tick(0.0f);  // creation and start, no fixed step
    k->victim = c.victim;
    k->inFixedStep = c.inFixedStep;
    // Drops the create, start and frame entries of the tick above, so that the list holds only the
    // frame with the kill.
    g_calls.clear();
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, c.expected);
    g_calls.clear();
    e.Tick(0.02f);  // the lists are whole again
    // Three recorders are left, each with one fixed step and one frame hook.
    EXPECT_EQ(g_calls.size(), 6u);
}

// A victim before the killer has already had the current hook: "a" logs its frame and then its
// destruction. One after it logs only the destruction: "c" gets no frame, and "d", just behind it,
// must not be skipped when the list changes. A kill in the fixed step also costs the victim its
// frame hook in the same tick.
INSTANTIATE_TEST_SUITE_P(Table, DestroyDuringHooks,
                         ::testing::Values(KillCase{"FrameBefore",
                                                    false,
                                                    "a",
                                                    {"a.fixed", "b.fixed", "c.fixed", "d.fixed",
                                                     "a.frame", "b.frame", "a.destroy", "c.frame",
                                                     "d.frame"}},
                                           KillCase{"FrameAfter",
                                                    false,
                                                    "c",
                                                    {"a.fixed", "b.fixed", "c.fixed", "d.fixed",
                                                     "a.frame", "b.frame", "c.destroy", "d.frame"}},
                                           KillCase{"FixedBefore",
                                                    true,
                                                    "b",
                                                    {"a.fixed", "b.fixed", "b.destroy", "c.fixed",
                                                     "d.fixed", "a.frame", "c.frame", "d.frame"}},
                                           KillCase{"FixedAfter",
                                                    true,
                                                    "d",
                                                    {"a.fixed", "b.fixed", "d.destroy", "c.fixed",
                                                     "a.frame", "b.frame", "c.frame"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ReachingThroughADeadRefStopsDebugBuilds) {
    Ref<Recorder> r(e.CreateObject("a")->AddComponent<Recorder>());
    // Goes through the reference while it is still valid; the object is gone when the call
    // returns, without a tick.
    e.DestroyImmediate(&r->gameObject());
    EXPECT_FALSE(r);
    // With NDEBUG defined the block runs as ordinary code, so there the access must give null;
    // otherwise it must end the process with this message.
    EXPECT_DEBUG_DEATH(
        {
            Recorder* p = r.operator->();
            EXPECT_EQ(p, nullptr);
        },
        "destroyed or absent");
}

TEST_F(EngineTest, HooksAreOptIn) {
    // Worked out at compile time from what a class overrides. Plain overrides nothing and gets no
    // bits; Recorder gets only the frame and fixed step bits, although it overrides other hooks
    // too.
    static_assert(HooksOf<Plain>() == 0);
    static_assert(HooksOf<Recorder>() == (kHookFrame | kHookFixedStep));
}

}  // namespace

namespace {

// Says so when it is torn down.
class TornDown : public Component {
  public:
    // Writes to stderr because that is the output EXPECT_EXIT examines.
    ~TornDown() override { std::fputs("torn down at exit\n", stderr); }
};

// What is alive at exit goes with the process: the engine's objects are not torn
// down after statics they may use (the object table, registries, the log),
// which other files set up later and so tear down first.
TEST(EngineLifetime, ObjectsStillAliveAtExitAreLeftToTheProcess) {
    // This style runs the test program afresh for the child instead of only forking, so the child
    // sets up its own statics. Its std::exit then runs static destructors, and any teardown of the
    // engine's objects would show in the output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Engine::Get().CreateObject("kept")->AddComponent<TornDown>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("torn down")));
}

}  // namespace
