/*
 * Compares the rectangles that UIRect works out from anchors, pivot, position and size with
 * numbers worked by hand, in pixels, canvas units or world units. A test sets the screen size
 * through Input where it matters, builds a canvas and its elements with the fixture's helpers,
 * then reads the rectangles back. The table tests clear the engine before each row, so a row sees
 * only the objects it made. The y axis points up: a rectangle's min is its bottom left corner.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/services/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

using namespace eng;

namespace {

class LayoutTest : public EngineFixture {
  protected:
    // The canvas is designed for 1080 x 1920 units. A match of 0 scales it by the screen's width,
    // a match of 1 by its height.
    GameObject* MakeCanvas(float match = 0.0f) {
        GameObject* go = Engine::Get().CreateObject("Canvas");
        Canvas* c = go->AddComponent<Canvas>();
        c->referenceResolution = {1080, 1920};
        c->matchWidthOrHeight = match;
        return go;
    }
    // The size is added to the span between the two anchors: with both anchors on one point it is
    // the element's own size, and with stretched anchors zero fills the parent and a negative
    // value insets it.
    static UIRect* Element(GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                           glm::vec2 pos, glm::vec2 size) {
        GameObject* go = Engine::Get().CreateObject("e", &parent->transform());
        UIRect* r = go->AddComponent<UIRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return r;
    }
};

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

TEST_F(LayoutTest, AnchoredRectanglesOnPhonesAndTablets) {
    struct Case {
        const char* label;
        int w, h;
        float match;
        glm::vec2 cornerMin, cornerMax;  // top-right badge
        glm::vec2 bandMax;               // bottom band, min is (0, 0)
        glm::vec2 centreMin, centreMax;  // centred square
    };
    // On a 1536 x 2048 screen, matching the width gives 1.422 pixels per unit and a canvas of 1080
    // x 1440 units; matching the height gives 1.067 and 1440 x 1920. The expected corners below
    // are written in those units, times the scale.
    const float k = 1536.0f / 1080.0f;   // 3:4, matching the width
    const float kh = 2048.0f / 1920.0f;  // 3:4, matching the height
    const Case cases[] = {
        {"9:16", 1080, 1920, 0, {860, 1790}, {1060, 1890}, {1080, 150}, {390, 810}, {690, 1110}},
        {"9:21", 1080, 2520, 0, {860, 2390}, {1060, 2490}, {1080, 150}, {390, 1110}, {690, 1410}},
        {"3:4 width",
         1536,
         2048,
         0,
         {860 * k, 1310 * k},
         {1060 * k, 1410 * k},
         {1536, 150 * k},
         {390 * k, 570 * k},
         {690 * k, 870 * k}},
        {"3:4 height",
         1536,
         2048,
         1,
         {1220 * kh, 1790 * kh},
         {1420 * kh, 1890 * kh},
         {1536, 150 * kh},
         {570 * kh, 810 * kh},
         {870 * kh, 1110 * kh}},
        {"9:16 small", 540, 960, 0, {430, 895}, {530, 945}, {540, 75}, {195, 405}, {345, 555}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Get().Clear();
        Input::SetScreenSize(c.w, c.h);
        GameObject* canvas = MakeCanvas(c.match);
        // On 9:16 the pivot, the badge's own top right corner, lands at (1080 - 20, 1920 - 30) =
        // (1060, 1890); the 200 x 100 size then runs left and down to (860, 1790).
        UIRect* corner = Element(canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        UIRect* band = Element(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
        UIRect* centre =
            Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        ExpectRect(corner->ScreenRect(), c.cornerMin, c.cornerMax);
        ExpectRect(band->ScreenRect(), {0, 0}, c.bandMax);
        ExpectRect(centre->ScreenRect(), c.centreMin, c.centreMax);
    }
}

TEST_F(LayoutTest, SafeMarginsInsetTallScreensAndBleedingBackgroundsReachTheirEdges) {
    struct Case {
        const char* label;
        int w, h;
        float inset;  // canvas units kept clear at the top and at the bottom
    };
    // The inset is half of the height beyond 9:16, up to the margin of 110. At 1080 x 2400 that is
    // (2400 - 1920) / 2 = 240, cut to 110; at 1080 x 2040 it is 120 / 2 = 60.
    const Case cases[] = {
        {"9:20", 1080, 2400, 110},  // the full margin
        {"9:17", 1080, 2040, 60},   // half of what lies beyond 9:16
        {"9:16", 1080, 1920, 0},
        {"3:4", 1536, 2048, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Get().Clear();
        Input::SetScreenSize(c.w, c.h);
        GameObject* canvas = MakeCanvas();
        canvas->GetComponent<Canvas>()->safeMargin = 110;
        const float k = float(c.w) / 1080.0f, top = float(c.h);
        UIRect* panel = Element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        UIRect* overlay = Element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        overlay->bleed = true;
        UIRect* inside =
            Element(&overlay->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // On 9:20 the bar sits at 110 to 260 units. Bleeding moves its bottom edge down to 0 and
        // leaves the top at 260, so it grows and doesn't slide.
        UIRect* bar = Element(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
        bar->bleed = true;
        UIRect* badge =
            Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        // None of the badge's edges lies on the margin, so the flag must change nothing here.
        badge->bleed = true;

        ExpectRect(panel->ScreenRect(), {0, c.inset * k}, {c.w, top - c.inset * k});
        ExpectRect(overlay->ScreenRect(), {0, 0}, {c.w, top});
        // Its children keep to the safe area.
        ExpectRect(inside->ScreenRect(), {0, c.inset * k}, {c.w, top - c.inset * k});
        // Only the edge on the margin bleeds.
        ExpectRect(bar->ScreenRect(), {0, 0}, {c.w, (c.inset + 150) * k});
        ExpectRect(badge->ScreenRect(), {(c.w - 300 * k) / 2, (top - 300 * k) / 2},
                   {(c.w + 300 * k) / 2, (top + 300 * k) / 2});
    }
}

TEST_F(LayoutTest, AWideScreenKeepsTheLeastHeightAndPlacesWideElementsAnew) {
    // A canvas that keeps at least 1440 units of height; a badge at the top
    // centre that goes to the top left corner from 1:1, in canvas units.
    struct Case {
        const char* label;
        int w, h;
        float scale;                   // pixels per canvas unit
        glm::vec2 badgeMin, badgeMax;  // canvas units
    };
    // The scale is the smaller of width / 1080 and height / 1440. For 1152 x 1440 the width alone
    // would give 1.067 and a canvas only 1350 units high, so the height wins with 1.0 and the
    // canvas becomes 1152 units wide. The badge's centre is then at 576, its sides at 476 and 676.
    const Case cases[] = {
        {"9:16", 1080, 1920, 1.0f, {440, 1820}, {640, 1900}},  // as without the rule
        {"3:4", 1536, 2048, 1536.0f / 1080.0f, {440, 1340}, {640, 1420}},
        {"4:5", 1152, 1440, 1.0f, {476, 1340}, {676, 1420}},  // kept 1440 high, not yet 1:1
        {"1:1", 1440, 1440, 1.0f, {20, 1340}, {220, 1420}},
        {"16:9", 1280, 720, 0.5f, {20, 1340}, {220, 1420}},
        {"32:9", 1920, 540, 0.375f, {20, 1340}, {220, 1420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Get().Clear();
        Input::SetScreenSize(c.w, c.h);
        GameObject* canvas = MakeCanvas();
        canvas->GetComponent<Canvas>()->minHeight = 1440;
        UIRect* badge = Element(canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 80});
        // The first value is the width-to-height ratio from which the second placement holds;
        // anchors, pivot and position follow. The size stays 200 x 80, so the badge spans x 20 to
        // 220 and y 1340 to 1420 on a canvas 1440 high.
        badge->wide = {1.0f, {0, 1}, {0, 1}, {0, 1}, {20, -20}};
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5f);
        ExpectRect(badge->CanvasRect(), c.badgeMin, c.badgeMax);
        ExpectRect(badge->ScreenRect(), c.badgeMin * c.scale, c.badgeMax * c.scale);
        // The bound itself counts as wide: a square screen already uses the top left pivot.
        EXPECT_EQ(badge->Current().pivot, c.w >= c.h ? glm::vec2(0, 1) : glm::vec2(0.5f, 1));
    }
}

TEST_F(LayoutTest, ChildrenFollowParentLayoutScaleAndTransformOffset) {
    GameObject* canvas = MakeCanvas();
    // Centred on (540, 960), the panel covers (340, 760) to (740, 1160). Its upper half starts at
    // y 960, and the inset of 10 gives the child (350, 970) to (730, 1150).
    UIRect* panel = Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Stretched over the panel's upper half, inset by 10 on every side.
    UIRect* top =
        Element(&panel->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectRect(top->ScreenRect(), {350, 970}, {730, 1150});
    EXPECT_NEAR(top->Size().x, 380, 0.01f);

    panel->transform().localScale = {0.5f, 0.5f, 1};  // about the panel's pivot (its centre)
    ExpectRect(panel->ScreenRect(), {440, 860}, {640, 1060});
    // The child shrinks towards the panel's pivot, not its own: its left edge goes from 350 to 540
    // - 190 / 2 = 445, its top from 1150 to 960 + 190 / 2 = 1055.
    ExpectRect(top->ScreenRect(), {445, 965}, {635, 1055});
    EXPECT_NEAR(top->Size().x, 380, 0.01f);  // layout size ignores scale

    panel->transform().localPosition = {0, -200, 0};  // a movement tween on the transform
    ExpectRect(panel->ScreenRect(), {440, 660}, {640, 860});

    // An object without a UIRect passes its parent's rectangle through.
    GameObject* group = Engine::Get().CreateObject("group", &canvas->transform());
    UIRect* full = Element(group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(full->ScreenRect(), {0, 0}, {1080, 1920});
    // The canvas's own rectangle is the screen.
    UIRect* canvasRect = canvas->AddComponent<UIRect>();
    ExpectRect(canvasRect->ScreenRect(), {0, 0}, {1080, 1920});
}

TEST_F(LayoutTest, WorldSpaceCanvasFollowsItsObject) {
    GameObject* go = Engine::Get().CreateObject("Label");
    Canvas* c = go->AddComponent<Canvas>();
    c->renderMode = CanvasRenderMode::WorldSpace;
    UIRect* own = go->AddComponent<UIRect>();
    // At a scale of 0.01 the 200 x 100 rectangle is 2 x 1 world units. Around the object at (3, 2,
    // 10) it reaches from x 2 to 4 and from y 1.5 up; corner 0 is the bottom left one and corner 2
    // lies opposite.
    own->sizeDelta = {200, 100};
    go->transform().localScale = {0.01f, 0.01f, 0.01f};
    go->transform().localPosition = {3, 2, 10};
    UIRect* child = Element(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto corners = child->WorldCorners();
    EXPECT_NEAR(corners[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 1.5f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 4.0f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 10.0f, 1e-4f);
    go->transform().localPosition = {0, 0, 0};
    // The corners are asked for again after the move: the right edge is now half the width, 1,
    // from the origin.
    EXPECT_NEAR(child->WorldCorners()[2].x, 1.0f, 1e-4f);
}

}  // namespace
