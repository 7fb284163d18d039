// A target may draw with another's depth instead of a depth of its own.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/GlHandle.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/services/Input.h"

using namespace eng;
using namespace render_test;

namespace {

class RenderTargetTest : public RenderTest {};

TEST_F(RenderTargetTest, TheDepthOfAFramebufferIsFoundOnlyAtItsOwnSize) {
    RenderTarget output;
    ASSERT_TRUE(output.Create(32, 48, &error_)) << error_;
    EXPECT_NE(output.depthRenderbuffer(), 0u);
    EXPECT_EQ(output.sharedDepth(), 0u) << "a depth of its own";
    struct Case {
        GLuint framebuffer;
        int width, height;
        GLuint expected;
    };
    RenderTarget multisampled;
    ASSERT_TRUE(multisampled.Create(32, 48, &error_, false, 4)) << error_;
    const Case cases[] = {
        {output.framebuffer(), 32, 48, output.depthRenderbuffer()},
        {output.framebuffer(), 48, 32, 0},
        {output.framebuffer(), 16, 24, 0},
        {0, 32, 48, 0},  // the window's framebuffer
        {multisampled.framebuffer(), 32, 48,
         multisampled.samples() > 0 ? 0u : multisampled.depthRenderbuffer()},
    };
    GLint bound = 0;
    for (const Case& c : cases) {
        output.Bind();
        EXPECT_EQ(RenderTarget::DepthOf(c.framebuffer, c.width, c.height), c.expected)
            << c.framebuffer << " at " << c.width << " x " << c.height;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), output.framebuffer()) << "the binding is left as it was";
    }
    RenderTarget::Unbind();
}

const Region kCentre{0.45f, 0.45f, 0.55f, 0.55f};

TEST_F(RenderTargetTest, ATargetDrawsWithASharedDepthAndLeavesItToItsOwner) {
    ShaderProgram program;
    PrepareCover(program);
    RenderTarget output;
    ASSERT_TRUE(output.Create(16, 16, &error_)) << error_;
    const GLuint depth = output.depthRenderbuffer();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glViewport(0, 0, 16, 16);
    {
        RenderTarget scene;
        ASSERT_TRUE(scene.Create(16, 16, &error_, true, 0, depth)) << error_;
        EXPECT_EQ(scene.depthRenderbuffer(), depth);
        EXPECT_EQ(scene.sharedDepth(), depth);
        // A far quad drawn after a near one stays behind it: the depth works.
        scene.Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Cover(program, -0.5f, {1, 0, 0, 1});
        Cover(program, 0.5f, {0, 1, 0, 1});
        EXPECT_TRUE(Near(Mean(scene.Read(), kCentre), {1, 0, 0}, 0.02f));
    }
    EXPECT_TRUE(glIsRenderbuffer(depth)) << "the owner's depth outlives the target that shared it";
    // The owner sees the near quad's depth: what lies behind it is not drawn.
    output.Bind();
    glClear(GL_COLOR_BUFFER_BIT);
    Cover(program, 0.0f, {0, 1, 0, 1});
    EXPECT_TRUE(Near(Mean(output.Read(), kCentre), {0, 0, 0}, 0.02f));
    Cover(program, -0.8f, {0, 0, 1, 1});
    EXPECT_TRUE(Near(Mean(output.Read(), kCentre), {0, 0, 1}, 0.02f));
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    RenderTarget::Unbind();
    // A multisampled target cannot share a single-sampled depth: it makes its own.
    RenderTarget multisampled;
    ASSERT_TRUE(multisampled.Create(16, 16, &error_, false, 4, depth)) << error_;
    if (multisampled.samples() > 0) {
        EXPECT_NE(multisampled.depthRenderbuffer(), depth);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderTargetTest, TheEdgeFilteredPassDrawsWithTheOutputsDepth) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("box", "box", {0, 0, 0}, {1.6f, 1.6f, 1.6f}, {0.9f, 0.1f, 0.1f, 1});
    RenderTarget output;
    ASSERT_TRUE(output.Create(90, 160, &error_)) << error_;
    output.Bind();
    Input::SetScreenSize(90, 160);
    renderer_->SetEdgeFilter(true);
    renderer_->Render(90, 160);
    renderer_->SetEdgeFilter(false);
    ASSERT_TRUE(renderer_->lastFrame().viaTexture) << "the filter reads the pass from a texture";
    // A quad behind the box and before the far plane, depth-tested on the
    // output: it shows round the box only if the pass's depth is the output's.
    ShaderProgram program;
    PrepareCover(program);
    glViewport(0, 0, 90, 160);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    Cover(program, 0.95f, {0, 1, 0, 1});
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    const Pixels img = output.Read();
    RenderTarget::Unbind();
    EXPECT_TRUE(Reddish(Mean(img, kCentre))) << "the box hides it";
    EXPECT_GT(Share(img, {0, 0, 1, 0.1f}, Greenish), 0.9f) << "the cleared far plane does not";
}

}  // namespace
