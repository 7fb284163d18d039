/*
 * Follows shader programs from named sources to linked GL programs, and shows when the compiling
 * happens. A program can be built on its first use, or started ahead together with the others and
 * waited for later. The link counter is shared by the whole process, so the tests compare it with
 * a reading taken just before the step they check. The last two tests apply the same count to the
 * upscale pass and to whole frames, where a program that is not drawn with should cost nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderTestUtil.h"
#include "platform/core/Log.h"
#include "platform/render/GlHandle.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/UpscalePass.h"

using namespace eng;
using namespace render_test;

namespace {

// Positions come from gl_VertexID, so no vertex buffer is needed: ids 0, 1 and 2 land at x -1, 0
// and 1. The text starts right after the bracket because #version must stand on the first line in
// GLSL ES 3.00.
const char* kVertex = R"(#version 300 es
void main() { gl_Position = vec4(float(gl_VertexID) - 1.0, 0.0, 0.0, 1.0); }
)";
// The output reads uTint, which keeps the uniform active; a linker may drop an unused one, and its
// location would then be -1.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = uTint; }
)";
// The undeclared name fails in the compile step, before any link, so this source adds an error but
// leaves the link count alone.
const char* kBroken = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = undefinedName; }
)";

class ShaderProgramTest : public RenderTest {};

TEST_F(ShaderProgramTest, APreparedProgramIsCompiledOnItsFirstUseOnly) {
    ShaderProgram program;
    const long before = ShaderProgram::LinkCount();
    program.Prepare("tint", kVertex, kFragment);
    EXPECT_FALSE(program.built());
    EXPECT_EQ(program.Uniform("uTint"), -1) << "no locations before it is built";
    EXPECT_EQ(ShaderProgram::LinkCount(), before) << "naming the sources compiles nothing";
    ASSERT_TRUE(program.Use());
    EXPECT_TRUE(program.built());
    EXPECT_GE(program.Uniform("uTint"), 0);
    EXPECT_TRUE(program.Use());
    EXPECT_EQ(ShaderProgram::LinkCount(), before + 1) << "built once, used twice";
    // Asks the driver itself which program is bound, rather than trusting the wrapper's return
    // value.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), program.id());
    // Releasing keeps the sources: the next use builds it again.
    program.Release();
    EXPECT_FALSE(program.built());
    EXPECT_TRUE(program.Use());
    EXPECT_EQ(ShaderProgram::LinkCount(), before + 2);
    // Leaves no program bound; the test of programs started ahead expects to read 0.
    glUseProgram(0);
}

TEST_F(ShaderProgramTest, AProgramThatCannotBeBuiltIsReportedOnceAndNeverBound) {
    // The error count covers the whole log, so it must start empty. It is cleared again at the end
    // to keep this expected error out of later tests.
    Log::Clear();
    ShaderProgram program;
    program.Prepare("broken", kVertex, kBroken);
    const long before = ShaderProgram::LinkCount();
    EXPECT_FALSE(program.Use());
    EXPECT_FALSE(program.Use()) << "not tried again every frame";
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken fragment shader"));
    EXPECT_EQ(ShaderProgram::LinkCount(), before);
    // Built on demand, the same failure comes back as text.
    std::string error;
    EXPECT_FALSE(program.Build(&error));
    EXPECT_NE(error.find("broken fragment shader"), std::string::npos) << error;
    Log::Clear();
}

TEST_F(ShaderProgramTest, StartedAheadEveryPreparedProgramIsBuiltBeforeItsFirstUse) {
    Log::Clear();
    {
        // Gone before the start: nothing of it may be touched.
        ShaderProgram gone;
        gone.Prepare("gone", kVertex, kFragment);
    }
    ShaderProgram tint, broken;
    tint.Prepare("tint", kVertex, kFragment);
    broken.Prepare("broken", kVertex, kBroken);
    const long before = ShaderProgram::LinkCount();
    ShaderProgram::StartPrepared();
    // Between the start and the wait a program has a GL id but does not count as built, so an id
    // other than 0 is no sign that it can be used.
    EXPECT_NE(tint.id(), 0u) << "handed to the driver";
    EXPECT_FALSE(tint.built());
    EXPECT_EQ(tint.Uniform("uTint"), -1);
    EXPECT_EQ(ShaderProgram::LinkCount(), before) << "started, not yet waited for";
    ShaderProgram::BuildPrepared();
    EXPECT_TRUE(tint.built());
    EXPECT_GE(tint.Uniform("uTint"), 0);
    // Starts at -1 so that a query that wrote nothing cannot pass for 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "none left bound";
    EXPECT_FALSE(broken.built());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken fragment shader"));
    // The first uses find them done: no second link, no second report.
    const long built = ShaderProgram::LinkCount();
    EXPECT_TRUE(tint.Use());
    EXPECT_FALSE(broken.Use());
    EXPECT_EQ(ShaderProgram::LinkCount(), built);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // Released after a start, a program builds again on its next use.
    tint.Release();
    ShaderProgram::StartPrepared();
    // Released while started but not yet waited for: the id goes back to 0 and the abandoned start
    // is not counted, so the next use adds exactly one link.
    tint.Release();
    EXPECT_EQ(tint.id(), 0u);
    EXPECT_TRUE(tint.Use());
    EXPECT_EQ(ShaderProgram::LinkCount(), built + 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glUseProgram(0);
    Log::Clear();
}

TEST_F(ShaderProgramTest, TheUpscalePassBuildsOnlyTheFilterItDraws) {
    UpscalePass pass;
    const long before = ShaderProgram::LinkCount();
    std::string error;
    ASSERT_TRUE(pass.Init(&error)) << error;
    EXPECT_EQ(ShaderProgram::LinkCount(), before) << "nothing compiled before a draw";
    GlTexture scene = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, scene.id());
    const unsigned char px[4] = {10, 200, 30, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    pass.Draw(scene.id());
    // The second draw shows that the program is kept: two draws add one link. What is checked is
    // the link count and the GL error state, not the picture.
    pass.Draw(scene.id());
    EXPECT_EQ(ShaderProgram::LinkCount(), before + 1) << "the plain scale-up only";
    pass.Draw(scene.id(), true, glm::vec2(1.0f));
    EXPECT_EQ(ShaderProgram::LinkCount(), before + 2) << "the edge filter on its first use";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glUseProgram(0);
}

TEST_F(ShaderProgramTest, AFrameBuildsItsProgramsAndLaterFramesNone) {
    // A fresh renderer: the first frame compiles what it draws with, the same frame again nothing.
    renderer_->Shutdown();
    ASSERT_TRUE(renderer_->Init(&error_)) << error_;
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("box", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    // Read after Init, so the count covers what the frame itself builds.
    const long before = ShaderProgram::LinkCount();
    const Pixels first = Draw();
    const long built = ShaderProgram::LinkCount() - before;
    EXPECT_GE(built, 1);
    // Four mesh variants, four interface kinds, sky, particles, scale-up and edge filter
    // are prepared; a box alone needs few of them.
    EXPECT_LT(built, 6) << "variants this frame never drew with stayed uncompiled";
    // The picture is not needed; drawing the unchanged scene again must leave the count where it
    // was.
    Draw();
    EXPECT_EQ(ShaderProgram::LinkCount() - before, built);
    EXPECT_GT(Share(first, {0.4f, 0.4f, 0.6f, 0.6f}, Reddish), 0.8f) << "and the box is drawn";
}

}  // namespace
