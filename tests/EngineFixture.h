#pragma once
// One clean engine for every test. ResetEngineState clears the engine (objects,
// time, routines) and with it every engine system (physics, painting, particles,
// tweens, UI, input, haptics, analytics), stops an input trace, restores the
// screen size, opens a fresh in-memory store and empties the log's capture.
// Tests derive their fixture from EngineFixture; the test main also resets after
// every test, so that a test that fails halfway (or has no fixture) cannot leave
// the next one a dirty engine.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/MotionPreference.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/TextTable.h"

namespace test_support {

inline void ResetEngineState() {
    eng::Engine::Get().Clear();
    eng::Input::StopTrace();
    eng::Input::SetPlayerKeys(false);
    eng::Input::SetScreenSize(1080, 1920);
    eng::Prefs::OpenInMemory();
    eng::MotionPreference::SetDeviceReduced(false);
    // Chinese, as every run that asks for no language.
    eng::TextTable::SetRequested({});
    eng::TextTable::SetDevice({});
    eng::TextTable::Choose();
    eng::Log::Clear();
}

}  // namespace test_support

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        test_support::ResetEngineState();
    }
    void TearDown() override { test_support::ResetEngineState(); }
};
