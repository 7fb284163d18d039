// The game's look, judged from frames of the real game on small fixture levels
// (tests/render/fixtures/look): cleaning leaves a clean stripe, the soap stack
// stands apart from a ground of its own colour, the texts a player needs read
// at 4.5 : 1 or better, the size-up label floats upright over the player and
// entering a wall lays nothing grey over the view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RenderTestUtil.h"
#include "platform/core/GameObject.h"
#include "platform/render/CameraView.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tools/Options.h"
#include "tools/StartGame.h"

using namespace eng;
using namespace render_test;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

// The game's assets with the look fixtures over them, as the catalogue.
const std::string& LookAssets() {
    static const std::string dir = [] {
        const fs::path out =
            fs::temp_directory_path() / ("sudsrun-look-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::copy(fs::path(SUDSRUN_SOURCE_DIR) / "assets", out, fs::copy_options::recursive);
        const fs::path fixtures = fs::path(SUDSRUN_SOURCE_DIR) / "tests/render/fixtures/look";
        fs::copy(fixtures / "levels", out / "levels",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fixtures / "templates", out / "templates",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ifstream in(out / "scenes/game.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "LevelManager")
                o["components"][0]["levels"] = {"levels/look_dirt.json", "levels/look_pour.json",
                                                "levels/look_wall.json"};
        std::ofstream(out / "scenes/game.json") << scene.dump(2);
        static const fs::path kept = out;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(kept, ec);
        });
        return out.string();
    }();
    return dir;
}

enum Level { kDirt = 0, kPour = 1, kWall = 2 };

// sRGB relative luminance.
float Luminance(const uint8_t* p) {
    auto lin = [](uint8_t v) {
        const float c = float(v) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(p[0]) + 0.7152f * lin(p[1]) + 0.0722f * lin(p[2]);
}

// The contrast between the light and the dark pixels of a region (its 4th and
// 96th luminance percentiles): a label over its plate, outline or background.
float Contrast(const Pixels& img, Region r) {
    std::vector<float> l;
    for (int y = int(r.y0 * img.height); y < int(r.y1 * img.height); ++y)
        for (int x = int(r.x0 * img.width); x < int(r.x1 * img.width); ++x)
            l.push_back(Luminance(img.At(x, y)));
    if (l.size() < 25) return 0.0f;
    std::sort(l.begin(), l.end());
    const float lo = l[l.size() * 4 / 100], hi = l[l.size() * 96 / 100];
    return (hi + 0.05f) / (lo + 0.05f);
}

class GameLookTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        save_ = (fs::temp_directory_path() /
                 ("sudsrun-look-save-" + std::to_string(::getpid()) + ".db"))
                    .string();
        fs::remove(save_);
    }
    void TearDown() override {
        if (started_) sudsrun::StopGame();
        fs::remove(save_);
        fs::remove(save_ + ".events");
        RenderTest::TearDown();
    }
    // Starts the game at a catalogue level of the fixtures, with the squeegee tier stored first.
    void Start(Level level, int tier = 0) {
        Input::SetScreenSize(kWidth, kHeight);
        sudsrun::Options o;
        o.headless = true;
        o.assetsDir = LookAssets();
        o.savePath = save_;
        o.eventsPath = save_ + ".events";
        o.level = int(level);
        if (tier > 0) {
            ASSERT_EQ(Prefs::Open(save_), "");
            Prefs::SetInt("CurrentSqueegee", tier);
            Prefs::Close();
        }
        ASSERT_EQ(sudsrun::StartGame(o), "");
        started_ = true;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) Engine::Get().Tick(kDt);
    }
    // Presses the middle of the screen (the start) and holds: the player runs straight on.
    void PressAndRun(float seconds) {
        Input::QueuePointerDown({kWidth * 0.5f, kHeight * 0.5f});
        Run(seconds);
    }
    Pixels Frame(const std::string& name) {
        Pixels img = Draw(kWidth, kHeight);
        Keep(img, "look-" + name);
        return img;
    }
    // Where a world point shows in the frame, in pixels from the top left.
    glm::vec2 OnScreen(glm::vec3 world) const {
        const CameraView v = MainCameraView(float(kWidth) / float(kHeight));
        const glm::vec4 c = v.viewProjection * glm::vec4(world, 1.0f);
        return {(c.x / c.w * 0.5f + 0.5f) * kWidth, (0.5f - c.y / c.w * 0.5f) * kHeight};
    }
    static glm::vec3 PixelAt(const Pixels& img, glm::vec2 at) {
        const int x = std::clamp(int(at.x), 0, img.width - 1),
                  y = std::clamp(int(at.y), 0, img.height - 1);
        const uint8_t* p = img.At(x, y);
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    GameObject* Player() {
        for (GameObject* p : Engine::Get().FindWithTag("Player")) return p;
        return nullptr;
    }
    std::string save_;
    bool started_ = false;
};

bool Whitish(glm::vec3 c) {
    return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f;
}
bool Dirty(glm::vec3 c) {
    return c.r > c.b * 1.4f && c.g > c.b * 1.1f && c.r < 0.7f;
}

TEST_F(GameLookTest, ATraceOverDirtLeavesACleanStripeBehindTheSqueegee) {
    Start(kDirt);
    GameObject* dirt = Engine::Get().FindObject("Dirt");
    ASSERT_NE(dirt, nullptr);
    const float dirtStart = dirt->transform().position().z - 13.0f;  // the patch is 26 long
    PressAndRun(0.1f);
    // Over the soap, then six metres into the dirt.
    for (int i = 0; i < 60 * 10 && Player()->transform().position().z < dirtStart + 6.0f; ++i)
        Engine::Get().Tick(kDt);
    Pixels img = Frame("dirt");
    const glm::vec3 p = Player()->transform().position();
    // Two to four metres behind the squeegee, on its path, and as far beside it.
    int clean = 0, dirty = 0, behind = 0, beside = 0;
    for (float back = 2.0f; back <= 4.0f; back += 0.5f) {
        for (float side : {-0.2f, 0.0f, 0.2f}) {
            const glm::vec2 s = OnScreen({p.x + side, 0.0f, p.z - back});
            ++behind;
            clean += Whitish(PixelAt(img, s)) ? 1 : 0;
        }
        for (float side : {-2.6f, 2.6f}) {
            const glm::vec2 s = OnScreen({p.x + side, 0.0f, p.z - back});
            ++beside;
            dirty += Dirty(PixelAt(img, s)) ? 1 : 0;
        }
    }
    EXPECT_GE(clean, behind - 2) << "the squeegee's path is clean";
    EXPECT_GE(dirty, beside - 1) << "beside it the dirt is as it was";
}

TEST_F(GameLookTest, TheStackStandsApartFromAGroundOfItsColourAtTheFirstAndLastTier) {
    for (int tier : {0, 2}) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        Start(kDirt, tier);
        Run(0.1f);
        Pixels empty = Frame("stack-empty-" + std::to_string(tier));
        PressAndRun(1.6f);  // on the blue soap all the way: the stack is blue on blue
        Pixels grown = Frame("stack-" + std::to_string(tier));
        // The stack stands behind the player, to its left on the screen.
        const Region stack{0.05f, 0.62f, 0.42f, 0.9f};
        int changed = 0, outline = 0, total = 0;
        for (int y = int(stack.y0 * kHeight); y < int(stack.y1 * kHeight); ++y)
            for (int x = int(stack.x0 * kWidth); x < int(stack.x1 * kWidth); ++x) {
                const uint8_t* a = empty.At(x, y);
                const uint8_t* b = grown.At(x, y);
                ++total;
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60)
                    ++changed;
                // The outline: a dark shade of the soap's blue, unlike the lit ground.
                if (b[2] > b[0] && b[2] < 140 && b[0] < 90) ++outline;
            }
        EXPECT_GT(float(changed) / float(total), 0.04f) << "the stack shows";
        EXPECT_GT(float(outline) / float(total), 0.01f) << "and is outlined against the ground";
        sudsrun::StopGame();
        started_ = false;
        fs::remove(save_);
    }
}

TEST_F(GameLookTest, EveryTextThePlayerNeedsHasAContrastOfAtLeastFourAndAHalf) {
    Start(kPour);
    Run(0.2f);
    Pixels start = Frame("texts-start");
    struct Case {
        const char* what;
        Region where;
    };
    const Case cases[] = {
        {"start hint", {0.3f, 0.43f, 0.7f, 0.47f}},
        {"level label", {0.42f, 0.04f, 0.58f, 0.07f}},
        {"money", {0.78f, 0.04f, 0.87f, 0.08f}},
        {"shop card title", {0.19f, 0.9f, 0.27f, 0.93f}},
        {"gate name", {0.42f, 0.135f, 0.52f, 0.165f}},
        {"gate value", {0.4f, 0.17f, 0.54f, 0.22f}},
    };
    for (const Case& c : cases) EXPECT_GE(Contrast(start, c.where), 4.5f) << c.what;
}

TEST_F(GameLookTest, TheSizeUpLabelFloatsUprightAboveThePlayer) {
    Start(kPour);
    PressAndRun(0.1f);
    GameObject* label = nullptr;
    for (int i = 0; i < 60 * 6 && !label; ++i) {
        Engine::Get().Tick(kDt);
        for (const auto& go : Engine::Get().AllObjects())
            if (go->name == "SizeUp" && go->activeInHierarchy()) label = go.get();
    }
    ASSERT_NE(label, nullptr) << "the pour shows its label";
    Run(0.2f);
    Pixels img = Frame("size-up");
    const Text* text = label->GetComponentInChildren<Text>(true);
    ASSERT_NE(text, nullptr);
    const UIRect* rect = text->GetComponent<UIRect>();
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->WorldCorners();  // counter-clockwise from the bottom left
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_GT(centre.y, Player()->transform().position().y + 1.5f) << "over the player's head";
    // Upright and reading left to right on the screen: its top edge above its
    // bottom edge, its right edge right of its left edge.
    const glm::vec2 bottomLeft = OnScreen(corners[0]), bottomRight = OnScreen(corners[1]),
                    topLeft = OnScreen(corners[3]);
    EXPECT_LT(topLeft.y, bottomLeft.y) << "upright (y runs down the frame)";
    EXPECT_GT(bottomRight.x, bottomLeft.x) << "not mirrored";
    // And it shows there in its own blue.
    const glm::vec2 at = OnScreen(centre);
    auto labelBlue = [](glm::vec3 c) { return c.b > 0.8f && c.g > 0.55f && c.r < 0.5f; };
    EXPECT_GT(Share(img,
                    {at.x / kWidth - 0.12f, at.y / kHeight - 0.03f, at.x / kWidth + 0.12f,
                     at.y / kHeight + 0.03f},
                    labelBlue),
              0.03f);
}

TEST_F(GameLookTest, EnteringAWallLaysNoGreySeeThroughBoxOverTheView) {
    Start(kWall);
    PressAndRun(0.1f);
    bool onWall = false;
    for (int i = 0; i < 60 * 4; ++i) {
        Engine::Get().Tick(kDt);
        // Screen-space images of half the screen or more are either clear tap areas or solid cards.
        for (Image* image : Engine::Get().FindAllActive<Image>()) {
            const UIRect* rect = image->GetComponent<UIRect>();
            const Canvas* canvas = rect ? rect->canvas() : nullptr;
            if (!canvas || !canvas->IsScreenSpace()) continue;
            const glm::vec2 size = rect->ScreenRect().size();
            if (size.x * size.y < 0.4f * kWidth * kHeight) continue;
            EXPECT_TRUE(image->color.a <= 0.02f || image->color.a >= 0.9f)
                << image->gameObject().name << " covers the view at alpha " << image->color.a;
        }
        GameObject* player = Player();
        if (!onWall && player && player->transform().position().y > 2.0f) {
            onWall = true;
            Frame("wall-entry");
        }
    }
    EXPECT_TRUE(onWall) << "the fixture's wall was reached";
}

}  // namespace
