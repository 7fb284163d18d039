#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderTestUtil.h"
#include "platform/media/MeshRenderer.h"
#include "platform/render/BuiltinTextures.h"

using namespace eng;
using namespace render_test;

namespace {

class TrackTilesRenderTest : public RenderTest {
  protected:
    // A plane of the track's tiles seen straight down, lit as is (the colour is the pattern's).
    void AddTiles(float size, glm::vec2 repeats) {
        GameObject* go = AddMesh("tiles", "plane", {0, 0, 0}, {size / 10.0f, 1, size / 10.0f},
                                 glm::vec4(1.0f), "Unlit/Texture");
        MaterialPtr m = go->GetComponent<MeshRenderer>()->sharedMaterial();
        m->mainTexture = "track_tiles";
        m->mainTextureScale = repeats;
        ++m->version;
    }
};

// The pattern's mean grey, as its smallest mipmap level has it.
float PatternMean() {
    double sum = 0.0;
    for (int y = 0; y < kTrackTileTexels; ++y)
        for (int x = 0; x < kTrackTileTexels; ++x)
            sum += TrackTileShade((float(x) + 0.5f) / kTrackTileTexels,
                                  (float(y) + 0.5f) / kTrackTileTexels);
    return float(sum / (double(kTrackTileTexels) * kTrackTileTexels));
}

float Grey(const Pixels& img, int x, int y) {
    return float(img.At(x, y)[1]) / 255.0f;
}

// Dark runs (grout lines) along a line of pixels, away from its ends.
int GroutLines(const std::vector<float>& greys) {
    const float top = *std::max_element(greys.begin(), greys.end());
    int lines = 0;
    bool inLine = false;
    for (size_t i = 4; i + 4 < greys.size(); ++i) {
        const bool dark = greys[i] < top * 0.96f;
        if (dark && !inLine) ++lines;
        inLine = dark;
    }
    return lines;
}

TEST_F(TrackTilesRenderTest, CloseUpShowsFourTilesAcrossAndSixAlongWithTheirGrout) {
    // One repeat, ten units square, filling the frame's height from 8.5 m up.
    AddCamera({0, 8.5f, 0}, {90, 0, 0});
    AddTiles(10.0f, {1, 1});
    Pixels img = Draw(270, 480);
    Keep(img, "track-tiles-close");
    std::vector<float> row, column;
    for (int x = 0; x < img.width; ++x) row.push_back(Grey(img, x, img.height / 2 + 7));
    for (int y = 0; y < img.height; ++y) column.push_back(Grey(img, img.width / 2 + 7, y));
    // Across: the lines at a quarter, a half and three quarters (the frame is
    // narrower than the plane); along: the five between six tiles.
    EXPECT_EQ(GroutLines(row), 3);
    EXPECT_EQ(GroutLines(column), 5);
    // Grout is 8 % darker than the tile beside it, not more.
    const float darkest = *std::min_element(column.begin() + 4, column.end() - 4);
    const float lightest = *std::max_element(column.begin(), column.end());
    EXPECT_NEAR(darkest / lightest, 0.92f, 0.025f);
    EXPECT_NEAR(Mean(img, {0.2f, 0.05f, 0.8f, 0.95f}).g, PatternMean(), 0.012f);
}

TEST_F(TrackTilesRenderTest, FarAwayTheTilesBlendToTheirMeanWithoutSparkle) {
    // Twenty repeats across 100 m seen from 300 m: a repeat is a few pixels.
    AddCamera({0, 300, 0}, {90, 0, 0});
    AddTiles(100.0f, {20, 20});
    Pixels img = Draw(270, 480);
    Keep(img, "track-tiles-far");
    const Region centre{0.35f, 0.4f, 0.65f, 0.6f};
    EXPECT_NEAR(Mean(img, centre).g, PatternMean(), 0.01f);
    float lo = 1.0f, hi = 0.0f;
    for (int y = int(0.4f * img.height); y < int(0.6f * img.height); ++y)
        for (int x = int(0.35f * img.width); x < int(0.65f * img.width); ++x) {
            lo = std::min(lo, Grey(img, x, y));
            hi = std::max(hi, Grey(img, x, y));
        }
    EXPECT_LT(hi - lo, 0.03f) << "grout lines alias into sparkle far away";
}

}  // namespace
