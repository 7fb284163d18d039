#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UiPass.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceTextScale.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using namespace eng;
using namespace render_test;

namespace {

class UiRenderTest : public RenderTest {
  protected:
    // With matchWidthOrHeight at zero the scale comes from the width alone: a frame 270 wide has
    // 0.25 pixels per canvas unit. A taller frame gains canvas height and leaves element sizes as
    // they are.
    GameObject* AddCanvas(CanvasRenderMode mode = CanvasRenderMode::ScreenSpace) {
        GameObject* go = Engine::Get().CreateObject("Canvas");
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = mode;
        c->referenceResolution = {1080, 1920};
        c->matchWidthOrHeight = 0.0f;
        return go;
    }
    // Anchors are fractions of the parent, with y 0 at the bottom. Where both anchors agree on an
    // axis, size is the element's full size there; where they span the parent, size is added to
    // that span, so anchors 0 to 1 with size 0 fill the parent exactly.
    GameObject* AddElement(GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                           glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                           glm::vec2 size) {
        GameObject* go = Engine::Get().CreateObject(name, &parent->transform());
        auto* r = go->AddComponent<UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return go;
    }
    Image* AddImage(GameObject* go, glm::vec4 color) {
        auto* im = go->AddComponent<Image>();
        im->color = color;
        return im;
    }
};

const glm::vec4 kRed(0.9f, 0.1f, 0.1f, 1.0f);
const glm::vec4 kGreen(0.1f, 0.8f, 0.1f, 1.0f);

TEST_F(UiRenderTest, AnchoredBarsFitEveryPhoneAndTabletShape) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    // A bar across the top and a button centred at the bottom, as the level panels have.
    AddImage(AddElement(canvas, "top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}), kRed);
    AddImage(AddElement(canvas, "button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {600, 180}),
             kGreen);
    struct Case {
        int width, height;
    };
    // One scene is drawn in three shapes, from tall to wide, without being rebuilt, so the layout
    // must follow the frame size of each draw.
    for (Case c : {Case{270, 480}, Case{270, 630}, Case{360, 480}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Pixels img = Draw(c.width, c.height);
        Keep(img, "ui-fit-" + std::to_string(c.width) + "x" + std::to_string(c.height));
        // 160 of 1920 canvas units, scaled with the width.
        const float barShare = 160.0f * (float(c.width) / 1080.0f) / float(c.height);
        // At 270 x 480 the bar is 40 pixels high, a share of 0.083. Red is required down to 0.075
        // and forbidden from 0.1, which leaves the edge itself unjudged.
        EXPECT_GT(Share(img, {0, 0, 1, barShare * 0.9f}, Reddish), 0.98f);
        EXPECT_EQ(Share(img, {0, barShare * 1.2f, 1, 0.5f}, Reddish), 0.0f);
        // The button stays whole and centred above the bottom edge.
        const float bottom = 1.0f - 120.0f * (float(c.width) / 1080.0f) / float(c.height);
        // At 270 x 480 the button's lower edge is 30 pixels up, at 0.9375, so the strip from
        // 0.9175 to 0.9275 lies just inside it. Sideways, 600 of 1080 units cover 0.22 to 0.78,
        // which is why the outer fifths below must stay free of green.
        EXPECT_GT(Share(img, {0.3f, bottom - 0.02f, 0.7f, bottom - 0.01f}, Greenish), 0.95f);
        EXPECT_EQ(Share(img, {0.0f, 0.5f, 0.2f, 1.0f}, Greenish), 0.0f);
        EXPECT_EQ(Share(img, {0.8f, 0.5f, 1.0f, 1.0f}, Greenish), 0.0f);
    }
}

// Drawn from the canvas down, each element lands where its own layout puts it:
// through a scaled panel, an object without a rectangle and a nested canvas.
TEST_F(UiRenderTest, ElementsLandWhereTheirOwnLayoutPutsThem) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    GameObject* panel =
        AddElement(canvas, "panel", {0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {20, -40}, {0, 0});
    panel->transform().localScale = {0.8f, 0.9f, 1.0f};
    GameObject* group = Engine::Get().CreateObject("group", &panel->transform());
    GameObject* a = AddElement(group, "a", {0, 1}, {0, 1}, {0, 1}, {30, -30}, {200, 160});
    AddImage(a, kRed);
    GameObject* sub = AddElement(panel, "sub", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 300});
    sub->transform().localScale = {1.2f, 0.7f, 1.0f};
    GameObject* b = AddElement(sub, "b", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    AddImage(b, kGreen);
    GameObject* inner = AddElement(panel, "inner", {0, 0}, {0, 0}, {0, 0}, {40, 40}, {260, 220});
    inner->AddComponent<Canvas>();
    GameObject* c =
        AddElement(inner, "c", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {180, 140});
    AddImage(c, glm::vec4(0.1f, 0.2f, 0.9f, 1.0f));
    const int width = 270, height = 480;
    Pixels img = Draw(width, height);
    struct Case {
        const char* what;
        GameObject* element;
        PixelTest colour;
    };
    for (const Case& k :
         {Case{"under an object without a rectangle", a, Reddish},
          Case{"in a scaled element", b, Greenish}, Case{"in a nested canvas", c, Bluish}}) {
        const Rect r = k.element->GetComponent<UIRect>()->ScreenRect();
        ASSERT_GT(r.width(), 12.0f) << k.what;
        ASSERT_GT(r.height(), 12.0f) << k.what;
        // The middle half of the rectangle; pixels run down from the top.
        const glm::vec2 q = r.size() * 0.25f;
        const Region inside{(r.min.x + q.x) / float(width), 1.0f - (r.max.y - q.y) / float(height),
                            (r.max.x - q.x) / float(width), 1.0f - (r.min.y + q.y) / float(height)};
        EXPECT_GT(Share(img, inside, k.colour), 0.95f) << k.what;
    }
}

// What an element shows follows its components from one frame to the next: an
// image added, its sprite changed, switched off and destroyed.
TEST_F(UiRenderTest, AnElementsComponentsShowFromTheNextFrame) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    GameObject* box =
        AddElement(canvas, "box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    const Region middle{0.45f, 0.45f, 0.55f, 0.55f}, corner{0.25f, 0.35f, 0.27f, 0.37f};
    EXPECT_EQ(Share(Draw(270, 480), middle, Reddish), 0.0f);
    Image* image = AddImage(box, kRed);
    Pixels img = Draw(270, 480);
    EXPECT_GT(Share(img, middle, Reddish), 0.95f);
    EXPECT_GT(Share(img, corner, Reddish), 0.95f);
    // A circle leaves the box's corners out.
    image->sprite = "circle";
    img = Draw(270, 480);
    EXPECT_GT(Share(img, middle, Reddish), 0.95f);
    EXPECT_EQ(Share(img, corner, Reddish), 0.0f);
    image->SetEnabled(false);
    EXPECT_EQ(Share(Draw(270, 480), middle, Reddish), 0.0f);
    image->SetEnabled(true);
    EXPECT_GT(Share(Draw(270, 480), middle, Reddish), 0.95f);
    Engine::Get().DestroyImmediate(image);
    EXPECT_EQ(Share(Draw(270, 480), middle, Reddish), 0.0f);
    AddImage(box, kGreen);
    EXPECT_GT(Share(Draw(270, 480), middle, Greenish), 0.95f);
}

// A screen label's new glyphs go into the atlas as the frame begins, so that the
// atlas is uploaded before the world labels draw with it, never between the passes.
TEST_F(UiRenderTest, AChangedScreenLabelsGlyphsComeBeforeTheWorldPass) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    auto* label =
        AddElement(canvas, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200})
            ->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 60;
    UiPass ui;
    std::string err;
    ASSERT_TRUE(ui.Init(&err)) << err;
    if (!ui.font().loaded()) GTEST_SKIP() << "no font";
    const int width = 270, height = 480;
    Input::SetScreenSize(width, height);
    RenderTarget target;
    ASSERT_TRUE(target.Create(width, height, &err)) << err;
    target.Bind();
    auto frame = [&] {
        ui.BeginFrame(MainCameraView(float(width) / float(height)));
        const uint64_t before = ui.font().version();
        ui.DrawWorld(width, height);
        EXPECT_EQ(ui.font().version(), before) << "the atlas changed in the world pass";
        ui.DrawScreen(width, height);
        EXPECT_EQ(ui.font().version(), before) << "the atlas changed in the screen pass";
    };
    ui.BeginFrame(MainCameraView(float(width) / float(height)));
    ui.DrawWorld(width, height);
    ui.DrawScreen(width, height);
    const size_t glyphs = ui.font().glyphCount();
    label->text = "12 中文";
    frame();
    EXPECT_EQ(ui.font().glyphCount(), glyphs + 3);  // a space and two new characters
    frame();
    RenderTarget::Unbind();
    target.Release();
    ui.Release();
}

TEST_F(UiRenderTest, FilledImagesShowTheirFillAmount) {
    // The filled and empty regions stop short of the cut between them, so blended pixels there do
    // not count against either.
    struct Case {
        ImageFillMethod method;
        float amount;
        Region filled, empty;
    };
    // A full-screen image; regions of the frame, y from the top.
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0.5f, {0.05f, 0.1f, 0.45f, 0.9f}, {0.55f, 0.1f, 0.95f, 0.9f}},
        {ImageFillMethod::Vertical, 0.25f, {0.1f, 0.8f, 0.9f, 0.95f}, {0.1f, 0.05f, 0.9f, 0.7f}},
        // Clockwise from the top: a quarter is the top right.
        {ImageFillMethod::Radial360,
         0.25f,
         {0.55f, 0.05f, 0.95f, 0.45f},
         {0.05f, 0.05f, 0.45f, 0.95f}},
        {ImageFillMethod::Radial360,
         0.75f,
         {0.05f, 0.55f, 0.45f, 0.95f},
         {0.05f, 0.05f, 0.45f, 0.45f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " " << c.amount);
        // Each row needs a fresh scene, since a fuller image left from the row before would cover
        // the empty region.
        Engine::Get().Clear();
        AddCamera({0, 0, -5}, {0, 0, 0});
        GameObject* canvas = AddCanvas();
        Image* im = AddImage(
            AddElement(canvas, "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), kRed);
        im->type = ImageType::Filled;
        im->fillMethod = c.method;
        im->SetFillAmount(c.amount);
        Pixels img = Draw(200, 200);
        // The method alone would not tell the two radial rows apart, so the amount as a percentage
        // is part of the name.
        Keep(img, "ui-fill-" + std::to_string(int(c.method)) + "-" +
                      std::to_string(int(c.amount * 100)));
        EXPECT_GT(Share(img, c.filled, Reddish), 0.97f);
        EXPECT_EQ(Share(img, c.empty, Reddish), 0.0f);
        // The image fills the frame, so the tinted share of all pixels equals the fill amount.
        // This catches a fill that starts at the right side but ends in the wrong place.
        EXPECT_NEAR(Share(img, {}, Reddish), c.amount, 0.03f);
    }
}

TEST_F(UiRenderTest, ChineseLabelsAreDrawnInTheirColourInsideTheirBox) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    GameObject* label =
        AddElement(canvas, "level", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {800, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "关卡 12";
    text->fontSize = 120;
    text->color = glm::vec4(0.95f, 0.1f, 0.1f, 1.0f);
    Pixels img = Draw(270, 480);
    Keep(img, "ui-text");
    // The box: 800 x 200 canvas units from 100 below the top, i.e. x 0.13..0.87, y 0.026..0.13 of
    // the frame.
    const float inked = Share(img, {0.13f, 0.026f, 0.87f, 0.13f}, Reddish);
    EXPECT_GT(inked, 0.02f);
    EXPECT_LT(inked, 0.6f) << "strokes, not a filled block";
    EXPECT_EQ(Share(img, {0.0f, 0.2f, 1.0f, 1.0f}, Reddish), 0.0f);
    // A changed text, size or box is laid out again, not drawn from the last frame's layout.
    const Region top{0.0f, 0.0f, 1.0f, 0.2f};
    // Measured over the whole top fifth and not only the label's box, so that the same region
    // serves for every text and size that follows.
    const float before = Share(img, top, Reddish);
    text->text = "关卡 12 关卡";
    // The longer text adds two visible characters to the four already there, which leaves room
    // above the required 1.3 times the ink.
    const float longer = Share(Draw(270, 480), top, Reddish);
    EXPECT_GT(longer, before * 1.3f) << "more strokes for the longer text";
    text->fontSize = 60;
    // Half the type size halves strokes in both directions, so about a quarter of the ink is
    // expected and half is a generous limit.
    EXPECT_LT(Share(Draw(270, 480), {0.0f, 0.0f, 1.0f, 0.2f}, Reddish), longer * 0.5f)
        << "smaller letters";
    // Without its text, nothing.
    text->text = "";
    EXPECT_EQ(Share(Draw(270, 480), {}, Reddish), 0.0f);
}

// The rows (from the top) between the first and the last that hold a reddish pixel.
int InkHeight(const Pixels& img) {
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            if (Reddish(glm::vec3(p[0], p[1], p[2]) / 255.0f)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    return top < 0 ? 0 : bottom - top + 1;
}

// Larger texts draw screen labels 1.25 times their size where their box holds
// them (halfway larger where only that fits, as they were where nothing more
// fits); world-space labels keep their size.
TEST_F(UiRenderTest, LargerTextsGrowScreenLabelsAsFarAsTheirBoxHoldsThem) {
    struct Case {
        const char* what;
        CanvasRenderMode mode;
        float boxHeight;  // canvas units, for a label of size 100
        float grows;
    };
    for (const Case c : {Case{"roomy screen label", CanvasRenderMode::ScreenSpace, 300.0f, 1.25f},
                         Case{"half the room", CanvasRenderMode::ScreenSpace, 118.0f, 1.125f},
                         Case{"snug screen label", CanvasRenderMode::ScreenSpace, 104.0f, 1.0f},
                         Case{"world label", CanvasRenderMode::WorldSpace, 300.0f, 1.0f}}) {
        SCOPED_TRACE(c.what);
        Engine::Get().Clear();
        AddCamera({0, 0, -5}, {0, 0, 0});
        GameObject* canvas = AddCanvas(c.mode);
        if (c.mode == CanvasRenderMode::WorldSpace) {
            canvas->AddComponent<UIRect>()->sizeDelta = {1080, 1920};
            canvas->transform().localScale = glm::vec3(0.002f);
        }
        GameObject* label = AddElement(canvas, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0, 0}, {900, c.boxHeight});
        auto* text = label->AddComponent<Text>();
        text->text = "关卡";
        text->fontSize = 100;
        text->color = glm::vec4(0.95f, 0.1f, 0.1f, 1.0f);
        InterfaceTextScale::Set(1.0f);
        const int plain = InkHeight(Draw(270, 480));
        InterfaceTextScale::Set(1.25f);
        const int larger = InkHeight(Draw(270, 480));
        InterfaceTextScale::Set(1.0f);
        ASSERT_GT(plain, 8);
        EXPECT_NEAR(float(larger) / float(plain), c.grows, 0.06f);
    }
}

TEST_F(UiRenderTest, PressedButtonLooksDarkerAndSmallerUntilReleased) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    GameObject* go =
        AddElement(canvas, "button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    AddImage(go, kGreen);
    auto* button = go->AddComponent<Button>();
    const Region inside{0.4f, 0.47f, 0.6f, 0.53f};
    // The button spans 600 of 1080 units, so its left edge is at pixel 60 of 270 and this strip
    // covers about pixels 61 to 62.6. Shrinking about the centre by some 4 percent is enough to
    // uncover it.
    const Region rim{0.226f, 0.47f, 0.232f, 0.53f};  // just inside the left edge
    glm::vec3 idle = Mean(Draw(270, 480), inside);
    EXPECT_GT(Share(Draw(270, 480), rim, Greenish), 0.9f);

    // The position is in frame pixels: 135, 240 is the centre of the 270 x 480 frame, where the
    // button sits. The press is handled by the Tick, so it has to come before the next Draw.
    Input::QueuePointerDown({135.0f, 240.0f});
    Engine::Get().Tick(1.0f / 60);
    Pixels pressed = Draw(270, 480);
    Keep(pressed, "ui-button-pressed");
    EXPECT_LT(Mean(pressed, inside).g, idle.g * 0.85f);
    EXPECT_EQ(Share(pressed, rim, Greenish), 0.0f) << "shrunk away from its edge";

    // The release has to be handled before the button is switched off, so that the faded look
    // below is compared with an idle button and not a pressed one.
    Input::QueuePointerUp({135.0f, 240.0f});
    Engine::Get().Tick(1.0f / 60);
    EXPECT_NEAR(Mean(Draw(270, 480), inside).g, idle.g, 0.01f);

    button->interactable = false;
    glm::vec3 off = Mean(Draw(270, 480), inside);
    // Blue is the telling channel because the button's own green has only 0.1 of it, so a rise
    // shows the background coming through.
    EXPECT_GT(off.b, idle.b + 0.2f) << "a switched-off button is faded towards what lies behind";
}

TEST_F(UiRenderTest, SliderShowsItsValueThroughItsFill) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    // The bar spans the full frame width, which makes the green share of a row equal to the
    // slider's value: 0.3 should cover about 81 of 270 pixels. Its dark grey does not count as
    // green.
    GameObject* bar =
        AddElement(canvas, "bar", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 200});
    AddImage(bar, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    GameObject* fill = AddElement(bar, "fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    AddImage(fill, kGreen);
    auto* slider = bar->AddComponent<Slider>();
    // The slider shows its value by way of this rect, so it is connected before the first
    // SetValue.
    slider->fillRect = fill->GetComponent<UIRect>();
    for (float v : {0.3f, 0.8f}) {
        slider->SetValue(v);
        Pixels img = Draw(270, 480);
        // The bar is 200 of 1920 units high and centred, so this thin strip lies well within it
        // and sees only the horizontal extent.
        EXPECT_NEAR(Share(img, {0.0f, 0.49f, 1.0f, 0.51f}, Greenish), v, 0.02f);
    }
}

TEST_F(UiRenderTest, WorldCanvasLabelsStandWhereTheirObjectIs) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas(CanvasRenderMode::WorldSpace);
    // Rect units become world units through the scale: 100 units at 0.01 make a panel one unit
    // wide, centred on this position.
    canvas->transform().localPosition = {0.8f, 0.0f, 0.0f};
    canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
    auto* rect = canvas->AddComponent<UIRect>();
    rect->sizeDelta = {100, 100};
    GameObject* panel = AddElement(canvas, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(panel, kRed);
    Pixels img = Draw(270, 480);
    Keep(img, "ui-world");
    // One unit square at x = 0.8, five units away: right of the centre.
    EXPECT_GT(Share(img, {0.72f, 0.47f, 0.78f, 0.53f}, Reddish), 0.95f);
    EXPECT_EQ(Share(img, {0.0f, 0.0f, 0.55f, 1.0f}, Reddish), 0.0f);
    // A wall in front hides it, as it hides the rest of the scene.
    AddMesh("wall", "box", {0, 0, -2}, {6, 6, 0.2f}, {0.1f, 0.2f, 0.9f, 1});
    // The wall stands at z -2, between the camera at -5 and the label at 0, and is large enough to
    // cover it.
    EXPECT_EQ(Share(Draw(270, 480), {}, Reddish), 0.0f);
    // The wall must be gone for the last check, or a missing label could be put down to the wall
    // and not to its place behind the camera.
    Destroy(Engine::Get().FindObject("wall"));
    Engine::Get().Tick(1.0f / 60);
    // Behind the camera it is not drawn at all.
    canvas->transform().localPosition = {0.8f, 0.0f, -8.0f};
    // At z -8 the label is three units behind the camera. Projected without regard to that, it
    // could show up mirrored in the frame.
    EXPECT_EQ(Share(Draw(270, 480), {}, Reddish), 0.0f);
}

TEST_F(UiRenderTest, WorldLabelsAreCappedAndKeepOffThePlayer) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* player = AddMesh("player", "box", {0, 0, 0}, {1, 1, 1}, {0.1f, 0.2f, 0.9f, 1});
    player->tag = "Player";
    // A plate a unit square four units away, right in front of the player: a fifth of the
    // screen's height as the scene has it.
    GameObject* canvas = AddCanvas(CanvasRenderMode::WorldSpace);
    canvas->transform().localPosition = {0.0f, 0.0f, -1.0f};
    canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
    canvas->AddComponent<UIRect>()->sizeDelta = {100, 100};
    GameObject* panel = AddElement(canvas, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(panel, kRed);
    Pixels img = Draw(270, 480);
    Keep(img, "ui-world-fitted");
    // Drawn, but no bigger than the cap (170 reference units high: about 42 pixels square here,
    // under 2 % of the frame, where the plate itself would take 8 %).
    const float red = Share(img, {}, Reddish);
    EXPECT_GT(red, 0.005f);
    EXPECT_LT(red, 0.02f);
    // Off the player, which shows whole.
    EXPECT_EQ(Share(img, {0.42f, 0.45f, 0.58f, 0.55f}, Reddish), 0.0f);
    EXPECT_GT(Share(img, {0.42f, 0.45f, 0.58f, 0.55f}, Bluish), 0.9f);
}

TEST_F(UiRenderTest, OnlyTheHighestHintShows) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    // Two world hints side by side and a screen hint in the top corner, each its own colour.
    auto hint = [&](CanvasRenderMode mode, int sortOrder, glm::vec4 color, glm::vec3 at) {
        GameObject* canvas = AddCanvas(mode);
        Canvas* c = canvas->GetComponent<Canvas>();
        c->fit = CanvasFit::Hint;
        c->sortOrder = sortOrder;
        if (mode == CanvasRenderMode::WorldSpace) {
            canvas->transform().localPosition = at;
            canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
            canvas->AddComponent<UIRect>()->sizeDelta = {60, 60};
            AddImage(AddElement(canvas, "plate", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
                     color);
        } else {
            AddImage(AddElement(canvas, "plate", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 300}),
                     color);
        }
        return canvas;
    };
    hint(CanvasRenderMode::WorldSpace, 0, kRed, {-1.0f, 0.0f, 0.0f});
    GameObject* high = hint(CanvasRenderMode::WorldSpace, 5, kGreen, {1.0f, 0.0f, 0.0f});
    Pixels img = Draw(270, 480);
    EXPECT_EQ(Share(img, {}, Reddish), 0.0f);
    EXPECT_GT(Share(img, {}, Greenish), 0.002f);
    // Gone, the next one shows.
    Destroy(high);
    Engine::Get().Tick(1.0f / 60);
    EXPECT_GT(Share(Draw(270, 480), {}, Reddish), 0.002f);
    // A screen hint of a higher order takes over from the world's.
    hint(CanvasRenderMode::ScreenSpace, 10, kGreen, {});
    img = Draw(270, 480);
    EXPECT_EQ(Share(img, {}, Reddish), 0.0f);
    EXPECT_GT(Share(img, {0.0f, 0.0f, 0.2f, 0.1f}, Greenish), 0.9f);
}

}  // namespace

namespace {

// Takes over the canvas helpers unchanged and only gives the rotation test a suite name of its
// own.
class UiRotationTest : public UiRenderTest {};

TEST_F(UiRotationTest, TurnedElementsTurnAboutTheirPivotWithTheirChildren) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* canvas = AddCanvas();
    // A tall bar with a small marker at its top.
    GameObject* bar =
        AddElement(canvas, "bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 1000});
    AddImage(bar, kGreen);
    GameObject* tip = AddElement(bar, "tip", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 100});
    AddImage(tip, kRed);
    // 250 x 25 pixels of a 270 x 480 frame, centred.
    const Region left{0.05f, 0.48f, 0.3f, 0.52f}, top{0.47f, 0.25f, 0.53f, 0.35f};
    Pixels upright = Draw(270, 480);
    // The marker covers the bar's uppermost 25 pixels, y 0.24 to 0.29, so the region holds both
    // colours and only their sum can fill it.
    EXPECT_GT(Share(upright, top, Greenish) + Share(upright, top, Reddish), 0.95f);
    EXPECT_EQ(Share(upright, left, Greenish), 0.0f);
    // A quarter turn (counter-clockwise on screen): the bar lies across, its tip to the left.
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    Pixels turned = Draw(270, 480);
    Keep(turned, "ui-turned");
    EXPECT_EQ(Share(turned, top, Greenish), 0.0f);
    // Lying across, the bar runs from pixel 10 to 260 of 270, and the marker takes the first 25,
    // up to x 0.13. Green is therefore judged from 0.15 and red up to 0.12, with the seam left
    // out.
    EXPECT_GT(Share(turned, {0.15f, 0.48f, 0.3f, 0.52f}, Greenish), 0.95f);
    EXPECT_GT(Share(turned, {0.05f, 0.48f, 0.12f, 0.52f}, Reddish), 0.95f);
    // Red at the right end would mean that the bar had turned clockwise.
    EXPECT_EQ(Share(turned, {0.88f, 0.0f, 1.0f, 1.0f}, Reddish), 0.0f);
}

}  // namespace
