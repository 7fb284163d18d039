/*
 * Runs the screenshot and benchmark entry points in-process on fixture assets and judges them from
 * outside: by exit code, by the PNG read back from disk and by captured text. A shared options
 * builder fixes the seed and the save store, and a shared path helper clears old pictures, so a
 * run does not depend on an earlier one. Pictures are checked by the share of pixels of a given
 * colour inside a region, whose corners are fractions of the image counted from the top left. The
 * option parser is tested on its own, without rendering.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestUtil.h"
#include "platform/services/StorePrefs.h"
#include "platform/shell/RenderBench.h"
#include "platform/shell/Screenshot.h"
#include "tools/StartGame.h"

using namespace eng;
using namespace render_test;

namespace {

std::string Fixtures() {
    return std::string(SUDSRUN_SOURCE_DIR) + "/tests/render/fixtures";
}

// Deletes a leftover picture of the same name, so a file found after a run was written by that
// run; the failure test relies on this when it expects no file. Two pictures needed at once must
// have different names. It also creates the folder that the save database of the level option test
// is put in.
std::filesystem::path TempPng(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "sudsrun-render-tests";
    std::filesystem::create_directories(dir);
    auto p = dir / (name + ".png");
    std::filesystem::remove(p);
    return p;
}

// Each call returns an equal, independent value, so calling it twice, for the run and for its
// starter, describes the same run. The fixed seed is what lets two runs be compared byte by byte.
sudsrun::Options FixtureRun(double seconds) {
    sudsrun::Options o;
    o.assetsDir = Fixtures();
    o.seconds = seconds;
    o.seed = 1;
    o.savePath = ":memory:";  // never the player's own save
    return o;
}

TEST(ScreenshotTest, WritesTheSceneAtTheAskedSizeWithoutADisplay) {
    sudsrun::RenderOptions r;
    r.width = 180;
    r.height = 320;
    r.screenshotPath = TempPng("track").string();
    ASSERT_EQ(sudsrun::RunScreenshot(FixtureRun(0.25), r, sudsrun::StarterFor(FixtureRun(0.25))),
              0);
    Pixels img = ReadPng(r.screenshotPath);
    ASSERT_EQ(img.width, 180);
    ASSERT_EQ(img.height, 320);
    // Sky above, green ground below, the red obstacle in the middle, blue liquid right of it.
    EXPECT_GT(Share(img, {0, 0, 1, 0.1f},
                    [](glm::vec3 c) {
                        return Near(c, {0.55f, 0.80f, 0.98f}, 0.1f);
                    }),
              0.9f);
    EXPECT_GT(Share(img, {0, 0.85f, 1, 1}, Greenish), 0.9f);
    EXPECT_GT(Share(img, {0.35f, 0.32f, 0.65f, 0.42f}, Reddish), 0.9f);
    EXPECT_GT(Share(img, {0.74f, 0.33f, 0.86f, 0.38f},
                    [](glm::vec3 c) { return c.b > c.g && c.b > c.r * 1.5f; }),
              0.8f);
}

// The comparison is exact on the raw RGBA bytes, with no tolerance, so anything in the frame that
// followed the wall clock or an unseeded random number would fail here.
TEST(ScreenshotTest, SameRunGivesTheSameFrame) {
    sudsrun::RenderOptions r;
    r.width = 90;
    r.height = 160;
    r.screenshotPath = TempPng("again-1").string();
    ASSERT_EQ(sudsrun::RunScreenshot(FixtureRun(0.1), r, sudsrun::StarterFor(FixtureRun(0.1))), 0);
    Pixels first = ReadPng(r.screenshotPath);
    r.screenshotPath = TempPng("again-2").string();
    ASSERT_EQ(sudsrun::RunScreenshot(FixtureRun(0.1), r, sudsrun::StarterFor(FixtureRun(0.1))), 0);
    EXPECT_EQ(ReadPng(r.screenshotPath).rgba, first.rgba);
}

TEST(ScreenshotTest, BadAssetsOrPathFailWithoutAFile) {
    sudsrun::RenderOptions r;
    r.width = 32;
    r.height = 32;
    r.screenshotPath = TempPng("none").string();
    sudsrun::Options o = FixtureRun(0.1);
    o.assetsDir = Fixtures() + "/no-such-folder";
    EXPECT_NE(sudsrun::RunScreenshot(o, r, sudsrun::StarterFor(o)), 0);
    EXPECT_FALSE(std::filesystem::exists(r.screenshotPath));
    // The folder does not exist, so here the assets load but the picture cannot be written, and
    // that too must give a non-zero code.
    r.screenshotPath = "/no-such-dir/frame.png";
    EXPECT_NE(sudsrun::RunScreenshot(FixtureRun(0.1), r, sudsrun::StarterFor(FixtureRun(0.1))), 0);
}

// The parser edits the list in place: it takes out its own options with their values, keeps the
// others in order, and returns an error text that is empty on success. In the first case nine
// words shrink to three.
TEST(ScreenshotTest, RenderOptionsAreTakenOutOfTheRest) {
    struct Case {
        std::vector<std::string> rest;
        std::string error;  // a part of it
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"--screenshot", "a.png", "--level", "3", "--width", "300", "--height", "400", "--other"},
         "",
         {"--level", "3", "--other"}},
        {{"--benchmark-render", "--autoplay"}, "", {"--autoplay"}},
        {{"--screenshot"}, "--screenshot needs a file", {}},
        {{"--width", "abc"}, "--width", {}},
        {{"--height", "9"}, "--height", {}},
        {{"--render-scale", "0.5", "--other"}, "", {"--other"}},
        {{"--render-scale", "dynamic"}, "", {}},
        {{"--render-scale", "0.1"}, "--render-scale", {}},
        {{"--render-scale", "fast"}, "--render-scale", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rest = c.rest;
        sudsrun::RenderOptions r;
        std::string err = sudsrun::ParseRenderOptions(rest, r);
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(rest, c.left);
        } else {
            // After an error just the message is checked; what remains in the list is left open,
            // so the empty third column of those cases says nothing.
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
    std::vector<std::string> rest = {"--screenshot", "a.png", "--width", "300", "--height", "400"};
    sudsrun::RenderOptions r;
    ASSERT_EQ(sudsrun::ParseRenderOptions(rest, r), "");
    EXPECT_EQ(r.screenshotPath, "a.png");
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 400);
}

TEST(RenderBenchTest, LastLineGivesFramesPerSecondAndTheSlowFrames) {
    sudsrun::RenderOptions r;
    r.width = 90;
    r.height = 160;
    sudsrun::Options o = FixtureRun(0.2);
    testing::internal::CaptureStdout();
    int code = sudsrun::RunBenchmarkRender(o, r, sudsrun::StarterFor(o));
    // Fetching the text also ends the capture, so it comes before the assertions, whose messages
    // then print normally.
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    ASSERT_FALSE(out.empty());
    // Searching from size - 2 steps over the final newline. For "a\nfps 1\n", 8 characters, the
    // search starts at index 6 and finds the newline at 1, so the last line begins at 2. With a
    // single line nothing is found, and npos + 1 wraps to 0, which keeps the whole text.
    std::string last = out.substr(out.find_last_of('\n', out.size() - 2) + 1);
    double fps = 0, p95 = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "fps %lf frame_ms_p95 %lf", &fps, &p95), 2) << last;
    EXPECT_GT(fps, 0.0);
    EXPECT_GT(p95, 0.0);
    // 0.2 seconds at 60 frames a second make 12 frames. The space after the number keeps 120 from
    // matching.
    EXPECT_NE(out.find("frames 12 "), std::string::npos) << out;
}

}  // namespace

namespace {

TEST(ScreenshotTest, AWholeLevelShowsTrackObjectsAndInterfaceTogether) {
    sudsrun::RenderOptions r;
    r.width = 270;
    r.height = 480;
    r.screenshotPath = TempPng("level").string();
    sudsrun::Options o = FixtureRun(1.0);
    o.assetsDir = Fixtures() + "/level";
    ASSERT_EQ(sudsrun::RunScreenshot(o, r, sudsrun::StarterFor(o)), 0);
    Pixels img = ReadPng(r.screenshotPath);
    ASSERT_EQ(img.width, 270);
    // Keeps the picture for a person to look at, replacing that of the last run. copy_file does
    // not create the target folder and throws if it is missing.
    std::filesystem::copy_file(
        r.screenshotPath,
        std::filesystem::path(SUDSRUN_BINARY).parent_path() / "render-test-output" / "level.png",
        std::filesystem::copy_options::overwrite_existing);
    // The start button at the bottom, the level label on the top bar, the track between.
    EXPECT_GT(Share(img, {0.35f, 0.87f, 0.65f, 0.88f}, Greenish), 0.3f);
    // White letters cover little of the bar, hence the low threshold. The same goes for the small
    // objects below: 0.002 of a 216 by 192 pixel region is about 83 red pixels.
    EXPECT_GT(Share(img, {0.35f, 0.02f, 0.65f, 0.07f},
                    [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              0.02f);
    EXPECT_GT(Share(img, {0.1f, 0.3f, 0.9f, 0.7f}, Reddish), 0.002f) << "obstacles";
    EXPECT_GT(Share(img, {0.0f, 0.3f, 1.0f, 0.8f},
                    [](glm::vec3 c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.3f; }),
              0.001f)
        << "rails and coins";
}

}  // namespace

namespace {

// Uses a real file instead of the in-memory store, because the saved level must outlive the run to
// be read back here. An old file is removed first, so the 4 cannot come from an earlier run.
TEST(ScreenshotTest, LevelOptionStoresTheLevelThatTheSceneIsBuiltFor) {
    const auto save =
        std::filesystem::temp_directory_path() / "sudsrun-render-tests" / "level-save.db";
    std::filesystem::remove(save);
    sudsrun::RenderOptions r;
    r.width = 32;
    r.height = 32;
    r.screenshotPath = TempPng("level-option").string();
    sudsrun::Options o = FixtureRun(0.05);
    o.savePath = save.string();
    o.level = 4;
    ASSERT_EQ(sudsrun::RunScreenshot(o, r, sudsrun::StarterFor(o)), 0);
    ASSERT_EQ(Prefs::Open(save.string()), "");
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    Prefs::Close();
}

}  // namespace
