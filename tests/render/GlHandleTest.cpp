#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RenderTestUtil.h"
#include "platform/render/GlHandle.h"

using namespace eng;
using namespace render_test;

namespace {

class GlHandleTest : public RenderTest {};

TEST_F(GlHandleTest, AHandleDeletesItsObjectOnceAndMovesOwnership) {
    GLuint name = 0;
    {
        GlBuffer a = GlBuffer::Create();
        ASSERT_TRUE(a);
        name = a.id();
        glBindBuffer(GL_ARRAY_BUFFER, name);  // a buffer exists once bound
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        EXPECT_TRUE(glIsBuffer(name));
        GlBuffer b = std::move(a);
        EXPECT_FALSE(a) << "the moved-from handle owns nothing";
        EXPECT_EQ(b.id(), name);
        std::vector<GlBuffer> many;
        many.push_back(std::move(b));
        many.reserve(64);  // moves inside the vector keep the object alive
        EXPECT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name)) << "the last owner deleted it";

    GlTexture t = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLuint tex = t.id();
    t = GlTexture::Create();  // assigning over a handle deletes what it held
    EXPECT_FALSE(glIsTexture(tex));
    t.Reset();
    EXPECT_FALSE(t);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlHandleTest, ShutdownLeavesNoRendererObjectBehind) {
    // Draw a frame so that every pass has made its objects, then count what is left after Shutdown.
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("box", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    Draw();
    std::vector<GLuint> probe;
    for (GLuint id = 1; id < 256; ++id)
        if (glIsBuffer(id) || glIsTexture(id) || glIsVertexArray(id) || glIsProgram(id))
            probe.push_back(id);
    ASSERT_FALSE(probe.empty());
    renderer_->Shutdown();
    int left = 0;
    for (GLuint id : probe)
        left += glIsBuffer(id) || glIsTexture(id) || glIsVertexArray(id) || glIsProgram(id);
    std::string err;
    ASSERT_TRUE(renderer_->Init(&err)) << err;
    EXPECT_EQ(left, 0);
}

}  // namespace
