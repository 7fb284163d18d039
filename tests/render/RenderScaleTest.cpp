#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/RenderScale.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

using namespace eng;
using namespace render_test;

namespace {

TEST(RenderScaleTest, AutoKeepsTheScenePassNearPhoneSizeOnAnyScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{270, 480, 1.0f},      {540, 960, 1.0f},
                          {1080, 1920, 0.5f},    {720, 1600, 0.6708f},
                          {1080, 2400, 0.4472f}, {8192, 8192, RenderScale::kMin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const float s = RenderScale::AutoFor(c.width, c.height);
        EXPECT_NEAR(s, c.scale, 1e-3f);
        if (s > RenderScale::kMin) {
            EXPECT_LE(double(c.width) * s * double(c.height) * s, RenderScale::kAutoPixels + 1.0);
        }
    }
}

TEST(RenderScaleTest, ParsesAutoDynamicAndFixedScalesOnly) {
    RenderScale s;
    ASSERT_TRUE(RenderScale::Parse("0.75", s));
    EXPECT_EQ(s.mode, RenderScale::Mode::Fixed);
    EXPECT_FLOAT_EQ(s.value, 0.75f);
    ASSERT_TRUE(RenderScale::Parse("dynamic", s));
    EXPECT_EQ(s.mode, RenderScale::Mode::Dynamic);
    ASSERT_TRUE(RenderScale::Parse("auto", s));
    EXPECT_EQ(s.mode, RenderScale::Mode::Auto);
    for (const char* bad : {"", "0", "0.2", "1.5", "half", "0.5x", "nan"})
        EXPECT_FALSE(RenderScale::Parse(bad, s)) << bad;
}

// Windows of frames that take `full` seconds at the ceiling: half of that is
// the scene's pixels, which shrink with the scale's square, half is not.
void Play(DynamicScale& d, int windows, double full, float ceiling) {
    for (int i = 0; i < windows * DynamicScale::kWindow; ++i) {
        const double share = double(d.scale() / ceiling);
        d.Report(full * (0.5 + 0.5 * share * share));
    }
}

TEST(RenderScaleTest, DynamicScaleDropsWhileFramesRunLongAndClimbsBackWhenQuick) {
    DynamicScale d;
    d.SetRange(0.8f, 0.4f);
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
    // Steady frames just inside the budget: no change.
    for (int i = 0; i < 5 * DynamicScale::kWindow; ++i) d.Report(0.016);
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
    EXPECT_TRUE(d.smoothing());
    // The first long window drops the edge filter, and only it; the next lowers the scale.
    for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(0.030);
    EXPECT_FALSE(d.smoothing());
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
    // One long window lowers it a step; a long run takes it down to the floor and no further.
    Play(d, 1, 0.030, 0.8f);
    EXPECT_LT(d.scale(), 0.8f);
    EXPECT_GT(d.scale(), 0.5f);
    Play(d, 40, 0.060, 0.8f);
    EXPECT_FLOAT_EQ(d.scale(), 0.4f);
    // Quick frames bring it back up to the ceiling, not past it, and the filter with it.
    for (int i = 0; i < 40 * DynamicScale::kWindow; ++i) d.Report(0.005);
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
    EXPECT_TRUE(d.smoothing());
    // Dropped a second time, the filter stays off: no flicker between the two.
    for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(0.030);
    for (int i = 0; i < 40 * DynamicScale::kWindow; ++i) d.Report(0.005);
    EXPECT_FALSE(d.smoothing());
}

TEST(RenderScaleTest, ARunOfFramesFarOverTheBudgetLowersTheScaleAtOnceALoneHitchNothing) {
    DynamicScale d;
    d.SetRange(1.0f, 0.4f);
    d.Report(0.2);  // a shader built on first use, say
    for (int i = 0; i < 3 * DynamicScale::kWindow; ++i) d.Report(0.010);
    EXPECT_TRUE(d.smoothing());
    EXPECT_FLOAT_EQ(d.scale(), 1.0f);
    // A fifth of a second, frame after frame: a software GL meeting a full-resolution page.
    for (int i = 0; i < DynamicScale::kFarOverRun; ++i) d.Report(0.2);
    EXPECT_FALSE(d.smoothing());
    EXPECT_FLOAT_EQ(d.scale(), 0.7f);
    for (int i = 0; i < 2 * DynamicScale::kFarOverRun; ++i) d.Report(0.2);
    EXPECT_FLOAT_EQ(d.scale(), 0.4f) << "down to the floor within a few frames";
}

TEST(RenderScaleTest, APlainlySlowWindowIsJudgedFromItsFirstFrames) {
    DynamicScale d;
    d.SetRange(1.0f, 0.5f);
    // Twice the budget and more, not far enough over to act frame by frame.
    for (int i = 0; i < DynamicScale::kEarly; ++i) d.Report(0.040);
    EXPECT_FALSE(d.smoothing());
    // Just over the budget waits for the whole window.
    DynamicScale e;
    e.SetRange(1.0f, 0.5f);
    for (int i = 0; i < DynamicScale::kWindow - 1; ++i) e.Report(0.020);
    EXPECT_TRUE(e.smoothing());
    e.Report(0.020);
    EXPECT_FALSE(e.smoothing());
}

TEST(RenderScaleTest, ASmallerSceneThatIsNoQuickerGoesBackToFullScaleForAWhile) {
    DynamicScale d;
    d.SetRange(1.0f, 0.5f);
    // Frames the scale does not change: scaling the scene up costs what it saves.
    for (int i = 0; i < 2 * DynamicScale::kWindow; ++i) d.Report(0.025);
    EXPECT_FALSE(d.smoothing());
    EXPECT_FLOAT_EQ(d.scale(), 0.85f);
    for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(0.025);
    EXPECT_FLOAT_EQ(d.scale(), 0.5f) << "a step no quicker: the floor is tried";
    for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(0.025);
    EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "no quicker either: back to full scale";
    for (int i = 0; i < (DynamicScale::kHoldWindows - 1) * DynamicScale::kWindow; ++i)
        d.Report(0.025);
    EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "and held there";
    for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(0.025);
    EXPECT_FLOAT_EQ(d.scale(), 0.85f) << "then tried again";
    // Where the smaller scene is quicker, the step stays; where only the floor
    // is (the pass that scales up costs a fixed 8 ms), the floor stays.
    DynamicScale e;
    e.SetRange(1.0f, 0.5f);
    Play(e, 3, 0.025, 1.0f);
    EXPECT_LT(e.scale(), 1.0f);
    EXPECT_GT(e.scale(), 0.5f);
    DynamicScale f;
    f.SetRange(1.0f, 0.5f);
    for (int i = 0; i < 6 * DynamicScale::kWindow; ++i) {
        const double s = double(f.scale());
        f.Report(s < 1.0 ? 0.008 + 0.020 * s * s : 0.020);
    }
    EXPECT_FLOAT_EQ(f.scale(), 0.5f);
}

TEST(RenderScaleTest, TheEdgeFilterComesBackOnlyWhereWhatItCostFitsTheBudget) {
    struct Case {
        double with, without, later;  // frames with it, the window after it went, quick ones
        bool back;
    };
    // It cost 20 ms, which quick frames cannot carry; or 2 ms, which they can.
    for (const Case& c : {Case{0.030, 0.010, 0.005, false}, Case{0.019, 0.017, 0.005, true}}) {
        DynamicScale d;
        d.SetRange(1.0f, 0.5f);
        for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(c.with);
        EXPECT_FALSE(d.smoothing());
        for (int i = 0; i < DynamicScale::kWindow; ++i) d.Report(c.without);
        for (int i = 0; i < 10 * DynamicScale::kWindow; ++i) d.Report(c.later);
        EXPECT_EQ(d.smoothing(), c.back) << c.with;
        EXPECT_FLOAT_EQ(d.scale(), 1.0f);
    }
}

TEST(RenderScaleTest, DynamicStartsAtFullResolutionUpToTwoDevicePixelsPerCssPixel) {
    struct Case {
        float ratio;
        int width, height;
        float ceiling, floor;
    };
    // The floor is the lesser of half the ceiling and auto's scale.
    const Case cases[] = {{1.0f, 540, 960, 1.0f, 0.5f},
                          {2.0f, 1080, 1920, 1.0f, 0.5f},
                          {2.6f, 1071, 2379, 2.0f / 2.6f, 1.0f / 2.6f},
                          {3.0f, 1080, 2400, 2.0f / 3.0f, 1.0f / 3.0f},
                          {1.0f, 8192, 8192, 1.0f, RenderScale::kMin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + " at " + std::to_string(c.width));
        RenderScale s;
        ASSERT_TRUE(RenderScale::Parse("dynamic", s));
        s.pixelRatio = c.ratio;
        EXPECT_NEAR(s.FullScale(), c.ceiling, 1e-3f);
        EXPECT_NEAR(s.DynamicFloor(c.width, c.height), c.floor, 1e-3f);
    }
}

class RenderScaleDrawTest : public RenderTest {};

TEST_F(RenderScaleDrawTest, TheSceneDrawsSmallerWhileTheInterfaceKeepsFullResolution) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("box", "sphere", {0, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    // A screen bar over the left third, edges between pixels.
    GameObject* canvas = Engine::Get().CreateObject("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->referenceResolution = {270, 480};
    GameObject* bar = Engine::Get().CreateObject("bar", &canvas->transform());
    auto* r = bar->AddComponent<UIRect>();
    r->anchorMin = {0.0f, 0.2f};
    r->anchorMax = {1.0f / 3.0f, 0.8f};
    r->sizeDelta = {0, 0};
    bar->AddComponent<Image>()->color = {0.1f, 0.8f, 0.1f, 1.0f};

    const Pixels full = Draw(270, 480);
    EXPECT_EQ(renderer_->lastFrame().scenePixels, 270L * 480L);
    RenderScale half;
    ASSERT_TRUE(RenderScale::Parse("0.5", half));
    renderer_->SetRenderScale(half);
    const Pixels scaled = Draw(270, 480);
    Keep(scaled, "render-scale-half");
    EXPECT_EQ(renderer_->lastFrame().scenePixels, 135L * 240L);
    EXPECT_GT(Share(scaled, {0.45f, 0.45f, 0.55f, 0.55f}, Reddish), 0.95f)
        << "the scene is scaled up to the frame";
    // The bar is drawn at the frame's own resolution: the same pixels, its edge as sharp.
    ASSERT_EQ(full.rgba.size(), scaled.rgba.size());
    int differ = 0;
    for (int y = 100; y < 380; ++y)
        for (int x = 0; x < 90; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                const size_t i = (size_t(y) * 270 + size_t(x)) * 4 + size_t(ch);
                differ += full.rgba[i] != scaled.rgba[i];
            }
    EXPECT_EQ(differ, 0);
    // The scene's pixels did change: the sphere's edge is softer.
    EXPECT_NE(full.rgba, scaled.rgba);
}

TEST_F(RenderScaleDrawTest, TheEdgeFilterSoftensPolygonEdgesAndLeavesFlatAreasAlone) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    // A box turned on end: slanted edges, the stair steps a filter is for.
    GameObject* box = AddMesh("box", "box", {0, 0, 0}, {1.6f, 1.6f, 1.6f}, {0.9f, 0.1f, 0.1f, 1});
    box->transform().SetLocalEulerAngles({0, 0, 30});
    auto between = [](glm::vec3 c) {
        // Neither the box's red nor the background's blue: an edge's blend.
        return !Reddish(c) && !Near(c, glm::vec3(0.55f, 0.80f, 0.98f), 0.03f);
    };
    renderer_->SetEdgeFilter(false);
    const Pixels sharp = Draw(270, 480);
    renderer_->SetEdgeFilter(true);
    const Pixels smooth = Draw(270, 480);
    renderer_->SetEdgeFilter(false);
    Keep(smooth, "edge-filter");
    const float before = Share(sharp, {}, between), after = Share(smooth, {}, between);
    EXPECT_GT(after, before * 1.5f) << "edges blend into the background";
    // Inside the box and in the open background the pixels keep their colours.
    EXPECT_TRUE(Near(Mean(smooth, {0.45f, 0.45f, 0.55f, 0.55f}),
                     Mean(sharp, {0.45f, 0.45f, 0.55f, 0.55f}), 0.01f));
    EXPECT_TRUE(Near(Mean(smooth, {0, 0, 1, 0.1f}), Mean(sharp, {0, 0, 1, 0.1f}), 0.01f));
}

}  // namespace
