// The test programs' main: the component types are registered once, as the
// game's own main does, and the engine is reset after every test, whatever its
// fixture did or failed to do.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "tools/LevelSourceCheck.h"

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { test_support::ResetEngineState(); }
};

}  // namespace

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::AddLevelSourceCheck();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return RUN_ALL_TESTS();
}
