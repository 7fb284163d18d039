// Colour is never the only cue: in a greyscale frame of a shipped level, every
// soap ground, gate and soap column in view still shows its kind's icon, a
// light arrows or lightning shape on a dark plate, and not the other kind's;
// a column's plate, right under the camera, stays a small disc on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "RenderTestUtil.h"
#include "effects/KindIconShapes.h"
#include "effects/KindIcons.h"
#include "platform/render/CameraView.h"
#include "platform/services/Input.h"
#include "tools/AutoplayDriver.h"
#include "tools/Options.h"
#include "tools/StartGame.h"

using namespace eng;
using namespace render_test;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

// The frame as an eye without colour sees it: sRGB luminance, 0..1.
std::vector<float> Grey(const Pixels& img) {
    std::vector<float> g(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            g[size_t(y) * size_t(img.width) + size_t(x)] =
                (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
        }
    return g;
}

class KindIconsTest : public RenderTest {
  protected:
    void TearDown() override {
        if (started_) sudsrun::StopGame();
        fs::remove(save_);
        fs::remove(save_ + ".events");
        RenderTest::TearDown();
    }
    void Start(int level) {
        Input::SetScreenSize(kWidth, kHeight);
        save_ = (fs::temp_directory_path() /
                 ("sudsrun-kind-icons-" + std::to_string(::getpid()) + ".db"))
                    .string();
        fs::remove(save_);
        sudsrun::Options o;
        o.headless = true;
        o.assetsDir = std::string(SUDSRUN_SOURCE_DIR) + "/assets";
        o.savePath = save_;
        o.eventsPath = save_ + ".events";
        o.seed = 7;
        o.level = level;
        ASSERT_EQ(sudsrun::StartGame(o), "");
        started_ = true;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) {
            Engine::Get().Tick(kDt);
            renderer_->Advance(kDt);
        }
    }
    // Where a world point shows, in pixels from the top left.
    static glm::vec2 OnScreen(glm::vec3 world) {
        const CameraView v = MainCameraView(float(kWidth) / float(kHeight));
        const glm::vec4 c = v.viewProjection * glm::vec4(world, 1.0f);
        return {(c.x / c.w * 0.5f + 0.5f) * kWidth, (0.5f - c.y / c.w * 0.5f) * kHeight};
    }
    // How much lighter the frame is where `shape`'s icon would be than on the
    // rest of the plate; 0 when the plate is not in view or too small to read.
    static float Contrast(const std::vector<float>& grey, const KindIcon& icon, GateSkills shape) {
        const glm::vec2 centre = OnScreen(glm::vec3(icon.model * glm::vec4(0, 0, 0, 1)));
        const glm::vec2 edge = OnScreen(glm::vec3(icon.model * glm::vec4(1, 0, 0, 1)));
        const glm::vec2 top = OnScreen(glm::vec3(icon.model * glm::vec4(0, 1, 0, 1)));
        if (std::min(glm::distance(centre, edge), glm::distance(centre, top)) < 12.0f) return 0.0f;
        double on = 0, off = 0;
        int ons = 0, offs = 0;
        for (float y = -0.9f; y <= 0.9f; y += 0.04f)
            for (float x = -0.9f; x <= 0.9f; x += 0.04f) {
                const glm::vec2 p(x, y);
                if (glm::length(p) > 0.85f) continue;
                // Clear of the shape's edges, where a pixel is partly both.
                int covered = 0;
                for (glm::vec2 d : {glm::vec2(0), glm::vec2(0.07f, 0), glm::vec2(-0.07f, 0),
                                    glm::vec2(0, 0.07f), glm::vec2(0, -0.07f)})
                    covered += KindIconShapes::Covers(shape, p + d) ? 1 : 0;
                if (covered != 0 && covered != 5) continue;
                const glm::vec2 s = OnScreen(glm::vec3(icon.model * glm::vec4(p, 0, 1)));
                if (s.x < 0 || s.y < 0 || s.x >= kWidth || s.y >= kHeight) return 0.0f;
                const float v = grey[size_t(int(s.y)) * kWidth + size_t(int(s.x))];
                (covered == 5 ? on : off) += v;
                (covered == 5 ? ons : offs) += 1;
            }
        if (ons < 4 || offs < 4) return 0.0f;
        return float(on / ons - off / offs);
    }
    std::string save_;
    bool started_ = false;
};

const char* Name(const KindIcon& icon) {
    static const std::map<std::pair<KindIcon::On, GateSkills>, const char*> names = {
        {{KindIcon::On::Ground, GateSkills::Size}, "size ground"},
        {{KindIcon::On::Ground, GateSkills::Strength}, "strength ground"},
        {{KindIcon::On::Gate, GateSkills::Size}, "size gate"},
        {{KindIcon::On::Gate, GateSkills::Strength}, "strength gate"},
        {{KindIcon::On::Column, GateSkills::Size}, "size column"},
        {{KindIcon::On::Column, GateSkills::Strength}, "strength column"},
    };
    return names.at({icon.on, icon.kind});
}

TEST_F(KindIconsTest, AGreyscaleFrameShowsEachKindsIconOnGroundsGatesAndColumns) {
    // The third level as the bot plays it: two gates ahead, a size patch under the
    // runner and its soap in a column, a strength patch beyond.
    Start(2);
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, kDt);
    std::map<std::string, float> best;  // the clearest icon of each place and kind
    float elapsed = 0.0f;
    // Then again, steered by hand onto the strength patch the bot keeps off, which
    // fills the second column.
    for (float at : {4.0f, 6.5f, 9.0f, -1.0f, 9.0f, 10.0f, 11.0f}) {
        if (at < 0.0f) {
            sudsrun::StopGame();
            Start(2);
            Input::QueuePointerDown({kWidth * 0.5f, kHeight * 0.3f});
            Run(5.0f);
            for (int i = 1; i <= 10; ++i) {
                Input::QueuePointerMove({kWidth * (0.5f + 0.015f * float(i)), kHeight * 0.3f});
                Run(kDt);
            }
            elapsed = 5.0f + 10.0f * kDt;
            continue;
        }
        Run(at - elapsed);
        elapsed = at;
        const Pixels img = Draw(kWidth, kHeight);
        Keep(img, "kind-icons-" + std::to_string(int(at * 10)));
        const std::vector<float> grey = Grey(img);
        for (const KindIcon& icon : KindIcons::Find()) {
            const GateSkills other =
                icon.kind == GateSkills::Size ? GateSkills::Strength : GateSkills::Size;
            const float own = Contrast(grey, icon, icon.kind);
            // Its own shape stands out from its plate far more than the other kind's would.
            if (own > 0.0f) {
                EXPECT_GT(own, Contrast(grey, icon, other) + 0.1f) << Name(icon);
            }
            best[Name(icon)] = std::max(best[Name(icon)], own);
        }
    }
    for (const char* place : {"size ground", "strength ground", "size gate", "strength gate",
                              "size column", "strength column"})
        EXPECT_GT(best[place], 0.3f) << place << " shows no icon in any frame";
}

TEST_F(KindIconsTest, NoColumnPlateDrawsWiderThanATenthOfTheScreensShorterSide) {
    // Levels where the bot's columns fill and ride right under the camera.
    const float most = 0.5f * KindIcons::kMostAcross * float(std::min(kWidth, kHeight));
    for (int level : {2, 19}) {
        SCOPED_TRACE(level);
        if (started_) sudsrun::StopGame();
        Start(level);
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, kDt);
        float largestColumn = 0.0f;
        for (int frame = 0; frame < 60 * 14; ++frame) {
            Run(kDt);
            for (const KindIcon& icon : KindIcons::Find()) {
                if (icon.on != KindIcon::On::Column) continue;
                const glm::vec2 centre = OnScreen(glm::vec3(icon.model * glm::vec4(0, 0, 0, 1)));
                if (centre.x < 0 || centre.y < 0 || centre.x >= kWidth || centre.y >= kHeight)
                    continue;
                const float radius = std::max(
                    glm::distance(centre, OnScreen(glm::vec3(icon.model * glm::vec4(1, 0, 0, 1)))),
                    glm::distance(centre, OnScreen(glm::vec3(icon.model * glm::vec4(0, 1, 0, 1)))));
                // A plate seen at a slant draws a little wider than it looks head on.
                EXPECT_LE(radius, most * 1.1f) << Name(icon) << " at frame " << frame;
                largestColumn = std::max(largestColumn, radius);
            }
        }
        EXPECT_GT(largestColumn, 0.8f * most) << "the columns came near the camera";
    }
}

TEST(KindIconShapesTest, TheFansShareTheirCornersOnBothSides) {
    // The plate: its centre and the rim's corners, each once, under 32 triangles a side.
    const eng::Mesh& plate = *KindIconShapes::PlateMesh();
    EXPECT_EQ(plate.triangleCount(), 64);
    EXPECT_LE(plate.vertexCount(), 34);
    for (GateSkills kind : {GateSkills::Size, GateSkills::Strength}) {
        const eng::Mesh& icon = *KindIconShapes::IconMesh(kind);
        EXPECT_EQ(icon.triangleCount(), 2 * int(KindIconShapes::Outline(kind).size()));
        EXPECT_LE(icon.vertexCount(), 3 * int(KindIconShapes::Outline(kind).size()));
        // Each triangle is there wound both ways, so that either side shows.
        for (size_t t = 0; t + 5 < icon.triangles.size(); t += 6) {
            EXPECT_EQ(icon.triangles[t], icon.triangles[t + 3]);
            EXPECT_EQ(icon.triangles[t + 1], icon.triangles[t + 5]);
            EXPECT_EQ(icon.triangles[t + 2], icon.triangles[t + 4]);
        }
    }
}

}  // namespace
