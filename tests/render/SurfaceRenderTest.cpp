#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/PaintableTexture.h"

using namespace eng;
using namespace render_test;

namespace {

class SurfaceRenderTest : public RenderTest {};

bool Brownish(glm::vec3 c) {
    return c.r > 0.25f && c.r > c.b * 1.6f && c.g > c.b * 1.2f && c.r < 0.75f;
}
bool Whitish(glm::vec3 c) {
    return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
}

TEST_F(SurfaceRenderTest, PaintedPathOnADirtGroundShowsClean) {
    // Looking straight down on a 10 x 10 dirt patch that fills the view.
    AddCamera({0, 9, 0}, {90, 0, 0});
    GameObject* ground = AddMesh("dirt", "plane", {0, 0, 0}, {1, 1, 1}, {0.45f, 0.3f, 0.12f, 1});
    auto* paint = ground->AddComponent<PaintableTexture>();
    paint->SetMaskSize(64, 64);
    Pixels before = Draw(200, 200);
    EXPECT_GT(Share(before, {0.2f, 0.2f, 0.8f, 0.8f}, Brownish), 0.98f);
    // A stripe down the middle along z (texel x 28..36 of 64), painted fully.
    for (int y = 0; y < 64; ++y) paint->PaintEllipse(32.0f, float(y) + 0.5f, 4.0f, 1.0f, 1.0f);
    Pixels after = Draw(200, 200);
    Keep(after, "dirt-path");
    // Seen from above with z up the frame, the stripe runs from top to bottom through the centre.
    EXPECT_GT(Share(after, {0.47f, 0.2f, 0.53f, 0.8f}, Whitish), 0.95f);
    EXPECT_GT(Share(after, {0.2f, 0.2f, 0.35f, 0.8f}, Brownish), 0.98f);
    EXPECT_GT(Share(after, {0.65f, 0.2f, 0.8f, 0.8f}, Brownish), 0.98f);
    // Cleared again, the dirt is back.
    paint->ClearMask();
    EXPECT_EQ(Share(Draw(200, 200), {0.47f, 0.2f, 0.53f, 0.8f}, Whitish), 0.0f);
}

TEST_F(SurfaceRenderTest, LiquidFillsItsContainerToTheLevelInItsColour) {
    AddCamera({0, 1, -6}, {0, 0, 0});
    GameObject* bucket = Engine::Get().CreateObject("bucket");
    bucket->transform().localPosition = {0, 1, 0};
    bucket->transform().localScale = {2, 1, 2};  // a cylinder 2 wide and 2 high
    LoadContext ctx;
    bucket->AddComponent<MeshFilter>()->SetSharedMesh(LoadMesh("builtin:cylinder", ctx));
    auto* liquid = bucket->AddComponent<LiquidVolume>();
    liquid->SetLiquidColor({0.1f, 0.3f, 1.0f, 0.8f});
    auto liquidRows = [&](const Pixels& img) {
        // Rows (from the top) whose middle is liquid-coloured.
        int rows = 0;
        for (int y = 0; y < img.height; ++y) {
            const uint8_t* p = img.At(img.width / 2, y);
            if (p[2] > 150 && p[2] > p[0] * 2 && p[2] > p[1] + 40) ++rows;
        }
        return rows;
    };
    struct Case {
        float level;
        int rows = 0;
    };
    Case cases[] = {{0.0f}, {0.25f}, {0.75f}, {1.4f}};
    for (Case& c : cases) {
        liquid->SetLevel(c.level);
        Pixels img = Draw(200, 300);
        Keep(img, "liquid-" + std::to_string(int(c.level * 100)));
        c.rows = liquidRows(img);
    }
    EXPECT_LT(cases[0].rows, 5) << "an empty container shows no liquid";
    EXPECT_GT(cases[1].rows, 10);
    // Three times the level; the near rim of the surface adds a few rows to both.
    EXPECT_GT(double(cases[2].rows) / cases[1].rows, 2.0);
    EXPECT_LT(double(cases[2].rows) / cases[1].rows, 3.5);
    EXPECT_GE(cases[3].rows, cases[2].rows) << "over-full draws as full";
    EXPECT_LT(cases[3].rows, cases[2].rows * 1.5);
}

TEST_F(SurfaceRenderTest, LiquidGreenAndRedReadAsTheirColour) {
    AddCamera({0, 1, -6}, {0, 0, 0});
    GameObject* bucket = Engine::Get().CreateObject("bucket");
    bucket->transform().localPosition = {0, 1, 0};
    bucket->transform().localScale = {2, 1, 2};
    auto* liquid =
        bucket->AddComponent<LiquidVolume>();  // no mesh: the container is a plain cylinder
    liquid->SetLevel(0.8f);
    liquid->SetLiquidColor({0.1f, 0.9f, 0.1f, 1.0f});
    Pixels green = Draw(200, 300);
    Keep(green, "liquid-green");
    EXPECT_GT(Share(green, {0.45f, 0.47f, 0.55f, 0.55f}, Greenish), 0.9f);
    liquid->SetLiquidColor({0.95f, 0.1f, 0.1f, 1.0f});
    EXPECT_GT(Share(Draw(200, 300), {0.45f, 0.47f, 0.55f, 0.55f}, Reddish), 0.9f);
}

TEST_F(SurfaceRenderTest, PlayerCastsASoftShadowBlobOnTheGround) {
    AddCamera({0, 6, -6}, {45, 0, 0});
    AddMesh("ground", "plane", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
    GameObject* player = Engine::Get().CreateObject("player");
    player->transform().localPosition = {0, 0, 0};
    const Region under{0.45f, 0.47f, 0.55f, 0.53f};
    Pixels plain = Draw(200, 300);
    player->tag = "Player";
    Pixels shadowed = Draw(200, 300);
    Keep(shadowed, "shadow-blob");
    EXPECT_LT(Mean(shadowed, under).r, Mean(plain, under).r - 0.15f);
    // Soft: the blob fades out, no hard dark disc far from its centre.
    EXPECT_NEAR(Mean(shadowed, {0.05f, 0.47f, 0.15f, 0.53f}).r,
                Mean(plain, {0.05f, 0.47f, 0.15f, 0.53f}).r, 0.02f);
}

}  // namespace
