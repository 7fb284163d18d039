#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace eng;

TEST(Smoke, CreateAndDestroy) {
    Engine& e = Engine::Get();
    e.Clear();
    GameObject* go = e.CreateObject("a");
    Ref<GameObject> r(go);
    EXPECT_TRUE(r);
    e.Destroy(go);
    e.Tick(1.0f / 60);
    EXPECT_FALSE(r);
}
