// The level map: drawn without a display, tall and narrow, with each thing of
// the first level where the level puts it, in its own colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ContentFixture.h"
#include "platform/render/PngFile.h"
#include "tools/LevelMap.h"

namespace content {
namespace {

class LevelMap : public ContentTest {};

// Whether the map's pixel at road point (x, z) is near the colour.
::testing::AssertionResult ColourAt(const eng::Pixels& png, const sudsrun::LevelMapFrame& f,
                                    float x, float z, int r, int g, int b) {
    const int px = int(f.PixelX(x)), py = int(f.PixelY(z));
    if (px < 0 || py < 0 || px >= png.width || py >= png.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << z << ") is off the map";
    const uint8_t* p = png.At(px, py);
    if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) <= 30)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << z << "): " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
           << " not " << r << "," << g << "," << b;
}

TEST_F(LevelMap, FirstLevelDrawnFromAbove) {
    sudsrun::Options o;
    o.assetsDir = AssetsDir();
    const std::string file = (folder_ / "map.png").string();
    sudsrun::LevelMapFrame frame;
    ASSERT_EQ(sudsrun::DrawLevelMap(o, {0, file, 5.0f, {}}, &frame), "");
    const eng::Pixels png = eng::ReadPng(file);
    ASSERT_GT(png.width, 0);
    // Tall and narrow: the whole road at 5 pixels a metre, lanes to the same scale.
    EXPECT_GT(png.height, 4 * png.width);
    EXPECT_NEAR(frame.PixelX(5.0f) - frame.PixelX(-5.0f), 50.0f, 1e-3f);

    // Level 1: Size soap across the middle at 10-28 m, Size soap on the right
    // at 38-55 m, the bucket on the right at 63 m, Strength soap on the right
    // at 86-94 m, the finish at 110 m with its bucket 50 m on and 7.5 m to the left,
    // and the final pickup in the middle at 178 m.
    EXPECT_TRUE(ColourAt(png, frame, 0.0f, 20.0f, 89, 191, 255));
    EXPECT_TRUE(ColourAt(png, frame, 2.5f, 46.0f, 89, 191, 255));
    EXPECT_TRUE(ColourAt(png, frame, -2.5f, 46.0f, 237, 230, 214)) << "bare road beside it";
    EXPECT_TRUE(ColourAt(png, frame, 2.5f, 63.0f, 51, 115, 217));
    EXPECT_TRUE(ColourAt(png, frame, 2.5f, 90.0f, 255, 115, 153));
    EXPECT_TRUE(ColourAt(png, frame, 0.0f, 178.0f, 255, 199, 46));
    EXPECT_TRUE(ColourAt(png, frame, -7.5f, 160.0f, 242, 204, 51))
        << "the finish bucket, on the left";
}

TEST_F(LevelMap, UnknownLevelIsRefused) {
    sudsrun::Options o;
    o.assetsDir = AssetsDir();
    const std::string file = (folder_ / "none.png").string();
    EXPECT_NE(sudsrun::DrawLevelMap(o, {999, file, 5.0f, {}}), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace content
