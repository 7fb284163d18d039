// The floor's quad lands on the output whichever path it takes: straight, or
// through a texture of the 3D pass's size scaled up, as the game's pass goes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestUtil.h"
#include "platform/render/RenderTarget.h"
#include "platform/shell/RenderFloor.h"

using namespace render_test;

namespace {

class RenderFloorTest : public RenderTest {};

eng::Pixels FloorFrame(sudsrun::RenderFloor& floor, glm::ivec2 scene) {
    eng::RenderTarget target;
    std::string err;
    EXPECT_TRUE(target.Create(90, 160, &err)) << err;
    target.Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_GT(floor.Draw(target, scene), 0.0);
    eng::Pixels img = target.Read();
    eng::RenderTarget::Unbind();
    return img;
}

TEST_F(RenderFloorTest, TheQuadFillsTheOutputStraightOrThroughTheScenesTexture) {
    sudsrun::RenderFloor floor;
    ASSERT_EQ(floor.Init(45, 80), "");
    const eng::Pixels straight = FloorFrame(floor, {});
    const eng::Pixels scaled = FloorFrame(floor, {45, 80});
    ASSERT_EQ(straight.width, 90);
    ASSERT_EQ(scaled.width, 90);
    EXPECT_EQ(Share(straight, {}, [](glm::vec3 c) { return Near(c, {1, 0, 1}, 0.02f); }), 0.0f);
    // The same pattern either way: copied texel for texel into the scene's
    // texture, then scaled up as the straight quad is.
    int worst = 0;
    for (size_t i = 0; i < straight.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(straight.rgba[i]) - int(scaled.rgba[i])));
    EXPECT_LE(worst, 2);
    // A pattern, not one colour: a quad that drew nothing would not pass.
    EXPECT_LT(Share(scaled, {}, [&](glm::vec3 c) { return Near(c, Mean(scaled, {}), 0.05f); }),
              0.5f);
}

}  // namespace
