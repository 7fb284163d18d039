// The test programs' main: the component types are registered once, as the
// game's own main does, before any test loads a scene or a template.
#include <gtest/gtest.h>

#include "framework/GameComponents.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/render/RenderComponents.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    eng::RegisterRenderComponents();
    RegisterGameComponents();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
