// The interface on every screen shape from 9:21 to 32:9, on the real game
// scene: every label (its glyphs as laid out) stays on the screen, reads at
// 11 pixels or more in an 800 x 450 frame, and on the start screen the runner
// and the road ahead stay clear of the shop and the HUD, while a wider screen
// shows more of the road's sides at the same height.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/CameraView.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/services/Input.h"
#include "platform/services/Pause.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tools/Options.h"
#include "tools/StartGame.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsMenu.h"
#include "ui/SkinShop.h"
#include "ui/StartControl.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* label;
    int w, h;
};
// 9:21 up to 32:9, the portrait phone and the 800 x 450 frame among them.
const Screen kScreens[] = {
    {"9:21", 1080, 2520},  {"9:16", 540, 960},   {"3:4", 768, 1024},
    {"1:1", 900, 900},     {"4:3", 1024, 768},   {"16:9", 1280, 720},
    {"800x450", 800, 450}, {"21:9", 2520, 1080}, {"32:9", 1920, 540},
};
constexpr float kMinTextPixels = 11.0f;  // in the 800 x 450 frame
constexpr float kDt = 1.0f / 60.0f;
// Catalogue index 7: a level past the first ones, so the daily button shows too.
constexpr int kLevel = 7;

FontAtlas& GameFont() {
    static FontAtlas font;
    static const bool loaded = [] {
        std::string err;
        return font.Load(FontAtlas::FindDefaultFont(), &err);
    }();
    EXPECT_TRUE(loaded);
    return font;
}

class WideScreenTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("sudsrun-wide-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (started_) sudsrun::StopGame();
        fs::remove_all(folder_);
        EngineFixture::TearDown();
    }
    void Start(const std::string& lang) {
        if (started_) sudsrun::StopGame();
        started_ = false;
        Input::SetScreenSize(540, 960);
        sudsrun::Options o;
        o.headless = true;
        o.assetsDir = std::string(SUDSRUN_SOURCE_DIR) + "/assets";
        o.savePath = (folder_ / ("save-" + lang + ".db")).string();
        o.eventsPath = (folder_ / ("events-" + lang + ".jsonl")).string();
        o.seed = 7;
        o.level = kLevel;
        o.lang = lang;
        ASSERT_EQ(sudsrun::StartGame(o), "");
        started_ = true;
        Ticks(30);
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(kDt);
    }
    template <class T>
    static T* Find() {
        return Engine::Get().FindFirstActive<T>();
    }

    // Every label drawn now, at every screen shape: its glyphs inside the
    // screen, and at 800 x 450 none smaller than kMinTextPixels. Returns how
    // many labels it looked at on the last shape.
    static int CheckLabels(const std::string& where) {
        int seen = 0;
        for (const Screen& s : kScreens) {
            Input::SetScreenSize(s.w, s.h);
            seen = 0;
            for (Text* text : Engine::Get().FindAllActive<Text>()) {
                const UIRect* rect = text->GetComponent<UIRect>();
                const Canvas* canvas = rect ? rect->canvas() : nullptr;
                if (!rect || !canvas || !canvas->IsScreenSpace() || !text->enabled() ||
                    text->text.empty() || text->alpha() <= 0.0f)
                    continue;
                ++seen;
                const Rect box = rect->ScreenRect();
                const glm::vec2 units = rect->Size();
                std::ostringstream who;
                who << where << ", " << s.label << ": \"" << text->text << "\" ("
                    << text->gameObject().name << ")";
                EXPECT_GT(units.x, 0.0f) << who.str();
                if (units.x <= 0.0f || units.y <= 0.0f) continue;
                const glm::vec2 k = box.size() / units;  // pixels per canvas unit
                if (s.w == 800 && s.h == 450) {
                    EXPECT_GE(float(text->fontSize) * k.y, kMinTextPixels) << who.str();
                }
                const TextLayoutResult laid = LayoutText(
                    GameFont(), text->text, float(text->fontSize), units, text->alignment);
                for (const GlyphQuad& q : laid.quads) {
                    const glm::vec2 lo = box.min + q.min * k, hi = box.min + q.max * k;
                    EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= float(s.w) + 0.5f &&
                                hi.y <= float(s.h) + 0.5f)
                        << who.str() << " has a glyph at (" << lo.x << ", " << lo.y << ")-(" << hi.x
                        << ", " << hi.y << ") on a " << s.w << " x " << s.h << " screen";
                }
            }
        }
        Input::SetScreenSize(540, 960);
        return seen;
    }

    fs::path folder_;
    bool started_ = false;
};

TEST_F(WideScreenTest, EveryLabelOfEveryScreenStaysOnTheScreenAndReadsInAnEightHundredFrame) {
    for (const std::string lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        Start(lang);
        EXPECT_GT(CheckLabels("start"), 5);

        // The shop's skins tab: each card's name, price or mark.
        auto* shop = Find<SkinShop>();
        ASSERT_NE(shop, nullptr);
        shop->SkinsTab();
        Ticks(30);
        EXPECT_GT(CheckLabels("skins tab"), 8);
        shop->UpgradesTab();
        Ticks(30);

        auto* settings = Find<SettingsMenu>();
        ASSERT_NE(settings, nullptr);
        settings->OpenButton();
        Ticks(30);
        EXPECT_GT(CheckLabels("settings"), 5);
        settings->CloseButton();
        Ticks(30);

        auto* cheat = Find<CheatManager>();
        ASSERT_NE(cheat, nullptr);
        cheat->OpenCheatPanel();
        Ticks(30);
        EXPECT_GT(CheckLabels("cheat panel"), 5);
        cheat->CloseCheatPanel();
        Ticks(30);

        auto* gm = EX_GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->GameStart();
        Ticks(90);
        EXPECT_GT(CheckLabels("playing"), 1);

        auto* pause = Find<PauseMenu>();
        ASSERT_NE(pause, nullptr);
        pause->PauseButton();
        Ticks(30);
        EXPECT_GT(CheckLabels("paused"), 3);
        pause->ResumeButton();
        Ticks(30);

        auto* ui = EX_UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->ShowRevivePanel();
        Ticks(30);
        CheckLabels("revive");
        ui->HideRevivePanel();
        ui->ShowGameOverPanel();
        Ticks(30);
        EXPECT_GT(CheckLabels("game over"), 2);

        gm->Win();
        Ticks(180);
        EXPECT_GT(CheckLabels("level complete"), 3);
    }
}

// Where a world point shows on the current screen, in pixels (origin bottom left).
glm::vec2 OnScreen(glm::vec3 world) {
    const glm::vec2 screen = Input::ScreenSize();
    const CameraView v = MainCameraView(screen.x / screen.y);
    const glm::vec4 c = v.viewProjection * glm::vec4(world, 1.0f);
    return {(c.x / c.w * 0.5f + 0.5f) * screen.x, (c.y / c.w * 0.5f + 0.5f) * screen.y};
}

// The plates, cards and buttons drawn on the screen now: opaque images smaller
// than half of it, by object name. The start control's prompt is left out: it
// asks to be read over the road, and goes as the run starts.
std::vector<std::pair<std::string, Rect>> Covers() {
    std::vector<std::pair<std::string, Rect>> out;
    const glm::vec2 screen = Input::ScreenSize();
    for (Image* image : Engine::Get().FindAllActive<Image>()) {
        const UIRect* rect = image->GetComponent<UIRect>();
        const Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!rect || !canvas || !canvas->IsScreenSpace() || !image->enabled() ||
            image->alpha() < 0.5f || image->gameObject().GetComponentInParent<StartControl>())
            continue;
        const Rect r = rect->ScreenRect();
        if (r.width() * r.height() < 0.5f * screen.x * screen.y)
            out.emplace_back(image->gameObject().name, r);
    }
    return out;
}

TEST_F(WideScreenTest, TheRunnerAndTheRoadAheadStayClearOfTheShopAndTheHudOnWideScreens) {
    Start("zh");
    GameObject* player = nullptr;
    for (GameObject* p : Engine::Get().FindWithTag("Player")) player = p;
    ASSERT_NE(player, nullptr);
    const glm::vec3 feet = player->transform().position();
    const float height = 1.6f * player->transform().localScale.y;
    // The runner from its feet to its head, and the road's middle ahead of it.
    std::vector<std::pair<std::string, glm::vec3>> points;
    for (float y = 0.0f; y <= height; y += height / 4.0f)
        points.emplace_back("the runner", feet + glm::vec3(0.0f, y, 0.0f));
    for (float z = 6.0f; z <= 40.0f; z += 2.0f)
        points.emplace_back("the road " + std::to_string(int(z)) + " ahead",
                            glm::vec3(0.0f, 0.0f, feet.z + z));

    for (const Screen& s : kScreens) {
        if (s.w < s.h) continue;  // portrait phones keep their layout
        SCOPED_TRACE(s.label);
        Input::SetScreenSize(s.w, s.h);
        for (const auto& [what, world] : points) {
            const glm::vec2 p = OnScreen(world);
            if (what != "the runner" && (p.y > float(s.h) || p.y < 0.0f)) continue;
            EXPECT_TRUE(p.x > 0.0f && p.x < float(s.w) && p.y > 0.0f && p.y < float(s.h))
                << what << " is off the screen at (" << p.x << ", " << p.y << ")";
            for (const auto& [name, r] : Covers())
                EXPECT_FALSE(r.Contains(p)) << what << " is under " << name;
        }
    }
}

TEST_F(WideScreenTest, AWiderScreenShowsMoreOfTheSidesAtTheSameHeight) {
    Start("zh");
    GameObject* player = nullptr;
    for (GameObject* p : Engine::Get().FindWithTag("Player")) player = p;
    ASSERT_NE(player, nullptr);
    const glm::vec3 ahead = player->transform().position() + glm::vec3(0.0f, 0.0f, 10.0f);
    const glm::vec3 side = ahead + glm::vec3(12.0f, 0.0f, 0.0f);  // well off the road
    Input::SetScreenSize(540, 960);
    const glm::vec2 portrait = OnScreen(ahead) / glm::vec2(540.0f, 960.0f);
    EXPECT_GT(OnScreen(side).x, 540.0f) << "the roadside is beyond a portrait screen";
    Input::SetScreenSize(1920, 540);
    const glm::vec2 wide = OnScreen(ahead) / glm::vec2(1920.0f, 540.0f);
    EXPECT_NEAR(wide.y, portrait.y, 1e-4f) << "the same height on the screen";
    EXPECT_NEAR(wide.x - 0.5f, (portrait.x - 0.5f) * (540.0f / 960.0f) / (1920.0f / 540.0f), 1e-4f)
        << "the view's centre and direction stay";
    const glm::vec2 sideWide = OnScreen(side);
    EXPECT_TRUE(sideWide.x > 0.0f && sideWide.x < 1920.0f) << "the roadside shows at 32:9";
}

}  // namespace
