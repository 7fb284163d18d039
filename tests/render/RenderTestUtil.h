#pragma once
// Render tests draw small scenes offscreen and judge the frame as a person
// would: by regions and colour counts, never by exact pixels.
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/media/Material.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/ShaderProgram.h"
#include "platform/shell/Window.h"

namespace render_test {

// A region of the frame in fractions of its size, y from the top.
struct Region {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

using PixelTest = std::function<bool(glm::vec3 rgb)>;  // rgb in 0..1

// Fraction of the region's pixels that pass `test`.
float Share(const eng::Pixels& img, Region r, const PixelTest& test);
glm::vec3 Mean(const eng::Pixels& img, Region r);
// Hue tests with some tolerance for light and fog.
bool Reddish(glm::vec3 c);
bool Bluish(glm::vec3 c);
bool Greenish(glm::vec3 c);
bool Near(glm::vec3 c, glm::vec3 target, float tolerance = 0.08f);

// A program that covers the whole bound framebuffer (its viewport) with one
// triangle at a depth (-1 to 1) in a colour: Prepare it once, Cover draws.
void PrepareCover(eng::ShaderProgram& program);
void Cover(eng::ShaderProgram& program, float depth, glm::vec4 color);

// One offscreen window and renderer for the whole suite; a clean engine per test.
class RenderTest : public EngineFixture {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Scene building.
    eng::GameObject* AddCamera(glm::vec3 position, glm::vec3 euler, float fov = 60.0f);
    eng::GameObject* AddMesh(const std::string& name, const std::string& primitive,
                             glm::vec3 position, glm::vec3 scale, glm::vec4 color,
                             const std::string& shader = "Standard");
    // Draws the scene at width x height and reads the frame back.
    eng::Pixels Draw(int width = 270, int height = 480);
    // Writes the frame to build/render-test-output/<name>.png for a person to look at.
    void Keep(const eng::Pixels& img, const std::string& name);

    static std::unique_ptr<sudsrun::GlWindow> window_;
    static std::unique_ptr<eng::GameRenderer> renderer_;
    static std::string error_;
};

}  // namespace render_test
