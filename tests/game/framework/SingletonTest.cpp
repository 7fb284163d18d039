/*
 * Checks how a Singleton type finds, creates and loses its one manager. Instance() first looks for
 * an active component in the scene and makes a new object when there is none; later calls return
 * the same one until it is destroyed. The small types below give each test separate managers to
 * look up. Quitting the engine changes the answer for types whose manager was alive at that
 * moment.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "framework/Singleton.h"

using namespace eng;

namespace {

class UiLike : public Singleton<UiLike> {};
class TimeLike : public Singleton<TimeLike> {};
class Asker : public Singleton<Asker> {
  public:
    TimeLike* seen = nullptr;
    void OnCreate() override { seen = TimeLike::Instance(); }  // asks under the lock
};

class SingletonTest : public EngineFixture {
  protected:
    // Compared before and after a lookup, this shows whether Instance() added an object.
    size_t ObjectCount() { return Engine::Get().AllObjects().size(); }
};

TEST_F(SingletonTest, FindsTheSceneManagerWithoutCreatingOne) {
    UiLike* placed = Engine::Get().CreateObject("UI")->AddComponent<UiLike>();
    const size_t before = ObjectCount();
    EXPECT_EQ(UiLike::Instance(), placed);
    EXPECT_EQ(UiLike::Instance(), placed);
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(SingletonTest, CreatesASurvivingManagerWhenTheSceneHasNone) {
    Engine& e = Engine::Get();
    e.SetSceneBuilder([](int) { return true; }, 1);
    TimeLike* made = TimeLike::Instance();
    ASSERT_NE(made, nullptr);
    // The object name is the full type name plus a suffix, so moving or renaming the class changes
    // this text.
    EXPECT_EQ(made->gameObject().name, "(anonymous namespace)::TimeLike (Singleton)");
    EXPECT_EQ(TimeLike::Instance(), made);
    // The made manager must outlive the reload and the frame after it, as the same pointer.
    e.ReloadScene();
    e.Tick(0.01f);
    EXPECT_EQ(TimeLike::Instance(), made);
}

TEST_F(SingletonTest, InactiveManagersAreNotFoundAndSceneReloadsFindTheNewOne) {
    Engine& e = Engine::Get();
    GameObject* off = e.CreateObject("off");
    off->AddComponent<UiLike>();
    off->SetActive(false);
    UiLike* made = UiLike::Instance();
    EXPECT_NE(made->gameObject().name, "off");
    // Destroyed managers count as none: the next lookup finds the scene's new one.
    e.DestroyImmediate(&made->gameObject());
    UiLike* fresh = e.CreateObject("UI2")->AddComponent<UiLike>();
    EXPECT_EQ(UiLike::Instance(), fresh);
}

// Creating Asker runs its OnCreate, which looks up a second type before the first lookup has
// returned. A lock shared by both types that could not be taken twice by one thread would hang
// here.
TEST_F(SingletonTest, LookupUnderTheLockFromACreationHookWorks) {
    Asker* a = Asker::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->seen, nullptr);
    EXPECT_NE(static_cast<Component*>(a->seen), static_cast<Component*>(a));
}

// The first lookup exists to have a UiLike alive when the engine quits; without it the later one
// would not return null.
TEST_F(SingletonTest, AfterQuitLookupsWarnAndReturnNothingOnlyForTypesThatWereAlive) {
    UiLike::Instance();
    Engine::Get().Quit();
    EXPECT_EQ(UiLike::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains(
        LogLevel::Warning,
        "[Singleton] Instance '(anonymous namespace)::UiLike' already destroyed. Returning null."));
    EXPECT_NE(TimeLike::Instance(), nullptr);  // no manager of this type was alive at the quit
}

}  // namespace
