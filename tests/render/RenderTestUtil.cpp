/*
 * Holds one offscreen GL window and one renderer for a whole test suite, and gives tests the means
 * to build a scene, draw it and measure the result. A test adds a camera and meshes, calls Draw,
 * which renders into a target of its own and reads it back, then passes the pixels to Share or
 * Mean with a region and perhaps a colour test. The window, renderer and error text are static, so
 * renderer settings outlast a single test.
 */
#include "RenderTestUtil.h"

#include <filesystem>

#include "platform/media/Camera.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Shader.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Input.h"

namespace render_test {

std::unique_ptr<sudsrun::GlWindow> RenderTest::window_;
std::unique_ptr<eng::GameRenderer> RenderTest::renderer_;
std::string RenderTest::error_;

void PrepareCover(eng::ShaderProgram& program) {
    // Vertex IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so one triangle
    // contains the whole clip square and needs no vertex buffer. The #version line must come first
    // in a shader, hence no line break after the opening bracket.
    program.Prepare("cover", R"(#version 300 es
uniform float uDepth;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(p, uDepth, 1.0);
}
)",
                    R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)");
}

void Cover(eng::ShaderProgram& program, float depth, glm::vec4 color) {
    // ASSERT returns from Cover alone; the calling test records the failure and runs on. Depth
    // test, blending and viewport are the caller's to set.
    ASSERT_TRUE(program.Use());
    glUniform1f(program.Uniform("uDepth"), depth);
    glUniform4f(program.Uniform("uColor"), color.r, color.g, color.b, color.a);
    // No attributes: a vertex array only because a draw needs one bound.
    eng::GlVertexArray vao = eng::GlVertexArray::Create();
    glBindVertexArray(vao.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

float Share(const eng::Pixels& img, Region r, const PixelTest& test) {
    // Edges are cut down to whole pixels and the far edge is left out: 0.45 to 0.55 of 270 columns
    // reads 121 to 147. Nothing clamps, so regions must stay within 0 to 1. An empty region gives
    // 0, which would also satisfy a check that a colour is absent.
    int x0 = int(r.x0 * img.width), x1 = int(r.x1 * img.width);
    int y0 = int(r.y0 * img.height), y1 = int(r.y1 * img.height);
    long pass = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.At(x, y);
            ++total;
            if (test(glm::vec3(p[0], p[1], p[2]) / 255.0f)) ++pass;
        }
    return total ? float(pass) / float(total) : 0.0f;
}

glm::vec3 Mean(const eng::Pixels& img, Region r) {
    int x0 = int(r.x0 * img.width), x1 = int(r.x1 * img.width);
    int y0 = int(r.y0 * img.height), y1 = int(r.y1 * img.height);
    glm::dvec3 sum(0.0);
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.At(x, y);
            sum += glm::dvec3(p[0], p[1], p[2]);
            ++n;
        }
    return n ? glm::vec3(sum / double(n) / 255.0) : glm::vec3(0.0f);
}

bool Reddish(glm::vec3 c) {
    // Ratios rather than fixed values let a hue pass in light or shade. The sky the tests expect,
    // (0.55, 0.80, 0.98), passes none of the three: Bluish would need blue above 0.80 * 1.6 =
    // 1.28.
    return c.r > 0.45f && c.r > c.g * 1.6f && c.r > c.b * 1.6f;
}
bool Bluish(glm::vec3 c) {
    return c.b > 0.35f && c.b > c.r * 1.6f && c.b > c.g * 1.6f;
}
bool Greenish(glm::vec3 c) {
    return c.g > 0.35f && c.g > c.r * 1.4f && c.g > c.b * 1.4f;
}
bool Near(glm::vec3 c, glm::vec3 t, float tol) {
    return glm::all(glm::lessThan(glm::abs(c - t), glm::vec3(tol)));
}

void RenderTest::SetUpTestSuite() {
    window_ = std::make_unique<sudsrun::GlWindow>();
    // An empty string means success. Failures are only stored here; SetUp reports them for each
    // test.
    error_ = window_->Open("render tests", 64, 64, true);
    if (error_.empty()) {
        renderer_ = std::make_unique<eng::GameRenderer>();
        if (!renderer_->Init(&error_)) renderer_.reset();
    }
}

void RenderTest::TearDownTestSuite() {
    // Scene objects go first, then the renderer, then the window, because GL objects can only be
    // released while their context exists.
    eng::Engine::Get().Clear();
    if (renderer_) renderer_->Shutdown();
    renderer_.reset();
    window_.reset();
}

void RenderTest::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
    ASSERT_TRUE(renderer_);
    // The renderer is shared, so a scale set by an earlier test would carry over. Tests that turn
    // on the edge filter turn it off themselves.
    renderer_->SetRenderScale({});
}

void RenderTest::TearDown() {
    EngineFixture::TearDown();
}

eng::GameObject* RenderTest::AddCamera(glm::vec3 position, glm::vec3 euler, float fov) {
    eng::GameObject* go = eng::Engine::Get().CreateObject("Main Camera");
    go->tag = "MainCamera";
    go->transform().localPosition = position;
    go->transform().SetLocalEulerAngles(euler);
    auto* cam = go->AddComponent<eng::Camera>();
    cam->fieldOfView = fov;
    return go;
}

eng::GameObject* RenderTest::AddMesh(const std::string& name, const std::string& primitive,
                                     glm::vec3 position, glm::vec3 scale, glm::vec4 color,
                                     const std::string& shader) {
    eng::GameObject* go = eng::Engine::Get().CreateObject(name);
    go->transform().localPosition = position;
    go->transform().localScale = scale;
    // Shared per name, as meshes named in assets are.
    eng::LoadContext ctx;
    go->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::LoadMesh("builtin:" + primitive, ctx));
    // A new material per call, so a test can recolour one object without touching others.
    auto mat = std::make_shared<eng::Material>(eng::Shader::Find(shader));
    mat->SetColor(color);
    go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

eng::Pixels RenderTest::Draw(int width, int height) {
    // Each test draws into a framebuffer of its own size, so the window size does not matter.
    eng::Input::SetScreenSize(width, height);
    eng::RenderTarget target;
    std::string err;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(target.Create(width, height, &err)) << err;
    target.Bind();
    renderer_->Render(width, height);
    eng::Pixels img = target.Read();
    eng::RenderTarget::Unbind();
    // GL keeps an error until it is asked for, so this also catches one raised earlier in the
    // test.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return img;
}

void RenderTest::Keep(const eng::Pixels& img, const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::path(SUDSRUN_BINARY).parent_path() / "render-test-output";
    std::filesystem::create_directories(dir);
    eng::WritePng((dir / (name + ".png")).string(), img, nullptr);
}

}  // namespace render_test

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
// Mesa's drivers keep a few allocations for the life of the process and unload
// before the leak check runs, which hides where they came from. Keep them
// loaded so that the leak report can name them, and leave their memory alone.
extern "C" const char* __lsan_default_suppressions() {
    // One pattern per line; the "leak:" that ends the first literal joins "libLLVM" in the next.
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\nleak:"
           "libLLVM\n"
           "leak:libSDL2\nleak:libdbus\nleak:libEGL.so\nleak:libGLESv2.so\nleak:libgallium\n";
}
namespace {
// Runs during static initialisation, before main. RTLD_NODELETE keeps a library mapped even after
// its last dlclose, and a library that is not found is simply passed over.
[[maybe_unused]] const bool kDriversPinned = [] {
    for (const char* lib :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libglapi.so.0"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();
}  // namespace
#endif
