/*
 * Checks that a ground strip sets its texture tiling from its world length on a material of its
 * own. Each case builds a scaled parent, a strip below it and a second renderer sharing the same
 * material, then runs one frame. The shared material must come out unchanged.
 */
#include "SpineFixture.h"
#include "framework/GroundScaler.h"
#include "platform/media/MeshRenderer.h"

using eng::Engine;

namespace {

class GroundScalerTest : public SpineTest {};

// The world length is parentZ * ownZ, and tilingY is that length divided by -15.182428.
struct StripCase {
    float parentZ, ownZ, tilingY;
};

class GroundScalerTilingTest : public GroundScalerTest,
                               public ::testing::WithParamInterface<StripCase> {};

TEST_P(GroundScalerTilingTest, TilesTheStripsOwnMaterialByItsWorldLength) {
    Engine& e = Engine::Get();
    auto shared = std::make_shared<eng::Material>();
    eng::GameObject* track = e.CreateObject("Track");
    track->transform().localScale = {1, 1, GetParam().parentZ};
    eng::GameObject* strip = e.CreateObject("Strip", &track->transform());
    strip->transform().localScale = {3, 1, GetParam().ownZ};
    auto* renderer = strip->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* other = e.CreateObject("Other")->AddComponent<eng::MeshRenderer>();
    other->SetSharedMaterial(shared);
    strip->AddComponent<GroundScaler>();
    Frames(1);
    // The strip needs its own copy, because tiling written to the shared material would show on
    // the other renderer too.
    EXPECT_TRUE(renderer->OwnsMaterial());
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->mainTextureScale.x, 0.95f);
    EXPECT_NEAR(renderer->sharedMaterial()->mainTextureScale.y, GetParam().tilingY, 1e-4f);
    EXPECT_EQ(shared->mainTextureScale, glm::vec2(1.0f));
    EXPECT_EQ(other->sharedMaterial(), shared);
}

// A length of 1 gives -1 / 15.182428 = -0.0659. The first and last cases reach the same length,
// once through the strip's own scale and once through its parent's, so both give -2.
INSTANTIATE_TEST_SUITE_P(Cases, GroundScalerTilingTest,
                         ::testing::Values(StripCase{1, 2 * 15.182428f, -2},
                                           StripCase{1, 1, -0.0659f},
                                           StripCase{2, 15.182428f, -2}));

}  // namespace
