#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Records every hook it gets, tagged with its object's name.
class Recorder : public Component {
public:
    void OnCreate() override { g_calls.push_back(gameObject().name + ".create"); }
    void OnStart() override { g_calls.push_back(gameObject().name + ".start"); }
    void OnFrame() override { g_calls.push_back(gameObject().name + ".frame"); }
    void OnFixedStep() override { g_calls.push_back(gameObject().name + ".fixed"); }
    void OnDestroy() override { g_calls.push_back(gameObject().name + ".destroy"); }
    void OnApplicationQuit() override { g_calls.push_back(gameObject().name + ".quit"); }
};

class Plain : public Component {};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Clear();
        g_calls.clear();
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override { Engine::Get().Clear(); }
    Engine& e = Engine::Get();
};

TEST_F(EngineTest, FrameOrderRunsFixedThenStartThenFrameHooks) {
    const int physics = e.AddFixedStepSystem(100, [](float) { g_calls.push_back("physics"); });
    const int tweens = e.AddFrameSystem(100, [](float) { g_calls.push_back("tweens"); });
    e.CreateObject("a")->AddComponent<Recorder>();
    e.CreateObject("b")->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "b.create"}));
    g_calls.clear();
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "physics", "a.frame",
                                                 "b.frame", "tweens"}));
    e.RemoveSystem(physics);
    e.RemoveSystem(tweens);
}

TEST_F(EngineTest, BatchedCreationRunsHooksInHierarchyOrderAfterEverythingExists) {
    e.BeginCreate();
    GameObject* root = e.CreateObject("root");
    root->AddComponent<Recorder>();
    GameObject* child = e.CreateObject("child", &root->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    e.EndCreate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.create", "child.create"}));
}

struct FixedCase {
    float frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, CountMatchesScaledTime) {
    const FixedCase c = GetParam();
    int steps = 0;
    const int counter = e.AddFixedStepSystem(1000, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    e.time.timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) e.Tick(c.frameTime);
    EXPECT_EQ(steps, c.expectedSteps);
    e.RemoveSystem(counter);
    e.Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 1, 60, 50},   // 1 s at 60 fps
                                           FixedCase{0.02f, 1, 10, 10},       // one step a frame
                                           FixedCase{1.0f / 60, 0, 60, 0},    // frozen
                                           FixedCase{1.0f / 60, 3, 60, 150},  // three times as fast
                                           FixedCase{0.25f, 1, 1, 8},         // at most 8 steps a frame
                                           FixedCase{2.0f, 1, 1, 8}));        // frame time capped at 1/3 s

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    e.time.timeScale = 2.0f;
    e.Tick(1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(EngineTest, DeltaTimeInsideFixedStepIsTheFixedStep) {
    float seen = -1;
    const int probe = e.AddFixedStepSystem(1001, [&](float) { seen = Time::deltaTime(); });
    e.Tick(0.05f);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    e.RemoveSystem(probe);
    e.Clear();
}

TEST_F(EngineTest, DestroyedReferencesReadNoneAfterEndOfFrame) {
    GameObject* parent = e.CreateObject("p");
    GameObject* child = e.CreateObject("c", &parent->transform());
    Recorder* rc = child->AddComponent<Recorder>();
    Ref<GameObject> rp(parent), rch(child);
    Ref<Recorder> rcomp(rc);
    Ref<Component> rbase = rcomp;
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
    e.Tick(0.01f);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Plain>(), nullptr);
}

TEST_F(EngineTest, TimedDestroyWaitsGameTime) {
    Ref<GameObject> r(e.CreateObject("a"));
    e.Destroy(r.Get(), 0.5f);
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
    e.Tick(0.02f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.create"});
    e.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.start", "c.fixed", "c.frame"}));
}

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
    mid->transform().SetParent(&leaf->transform());
    root->SetActive(true);
    EXPECT_TRUE(mid->activeInHierarchy());
    leaf->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy()) << "its new parent switched off";
    e.DestroyImmediate(leaf);
    GameObject* fresh = e.CreateObject("fresh");
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(EngineTest, SearchFindsOnlyActiveEnabledComponents) {
    GameObject* off = e.CreateObject("off");
    off->AddComponent<Plain>();
    off->SetActive(false);
    EXPECT_EQ(e.FindFirstActive<Plain>(), nullptr);
    GameObject* on = e.CreateObject("on");
    Plain* p = on->AddComponent<Plain>();
    EXPECT_EQ(e.FindFirstActive<Plain>(), p);
    p->SetEnabled(false);
    EXPECT_EQ(e.FindFirstActive<Plain>(), nullptr);
}

TEST_F(EngineTest, SceneReloadKeepsSurvivors) {
    int builds = 0;
    e.SetSceneBuilder(
        [&](int index) {
            ++builds;
            e.CreateObject("scene" + std::to_string(index))->AddComponent<Recorder>();
            return true;
        },
        2);
    ASSERT_TRUE(e.LoadSceneNow(0));
    GameObject* keeper = e.CreateObject("keeper");
    GameObject* keeperChild = e.CreateObject("keeperChild", &keeper->transform());
    e.DontDestroyOnLoad(keeperChild);  // marks the whole tree
    Ref<GameObject> oldScene(e.FindObject("scene0"));
    e.ReloadScene();
    EXPECT_TRUE(oldScene);  // the load happens at the end of the frame
    e.Tick(0.01f);
    EXPECT_FALSE(oldScene);
    EXPECT_NE(e.FindObject("scene0"), nullptr);
    EXPECT_EQ(e.FindObject("keeper"), keeper);
    EXPECT_EQ(builds, 2);
    e.LoadScene(5);  // not in the build list
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not in the build list"));
}

TEST_F(EngineTest, QuitTellsEveryComponentOnce) {
    e.CreateObject("a")->AddComponent<Recorder>();
    g_calls.clear();
    e.Quit();
    e.Quit();
    EXPECT_EQ(g_calls, std::vector<std::string>{"a.quit"});
}

TEST_F(EngineTest, HooksAreOptIn) {
    static_assert(HooksOf<Plain>() == 0);
    static_assert(HooksOf<Recorder>() == (kHookFrame | kHookFixedStep));
}

}  // namespace
