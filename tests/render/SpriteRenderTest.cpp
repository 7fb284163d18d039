// Built-in sprite shapes: judged by where the tint lands in a full-frame image.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

using namespace eng;
using namespace render_test;

namespace {

const glm::vec4 kRed(0.9f, 0.1f, 0.1f, 1.0f);

// Builds the one-image scene that the sprite tests share. Each test then changes the returned
// image in place and draws again.
class SpriteRenderTest : public RenderTest {
  protected:
    // A square frame filled by one image (regions below: y from the top).
    Image* AddFullFrameImage(const std::string& sprite) {
        AddCamera({0, 0, -5}, {0, 0, 0});
        GameObject* canvas = Engine::Get().CreateObject("Canvas");
        auto* c = canvas->AddComponent<Canvas>();
        c->referenceResolution = {1080, 1920};
        // Zero scales by width alone: a 200 x 200 frame gets 200/1080 pixels per unit, so the 1080
        // x 1080 image covers it exactly and the reference height of 1920 plays no part. In a
        // frame that is not square the regions below would no longer fit the shape.
        c->matchWidthOrHeight = 0.0f;
        GameObject* go = Engine::Get().CreateObject("sprite", &canvas->transform());
        auto* r = go->AddComponent<UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->sizeDelta = {1080, 1080};
        auto* im = go->AddComponent<Image>();
        im->color = kRed;
        im->sprite = sprite;
        return im;
    }
};

TEST_F(SpriteRenderTest, NamedSpritesDrawTheirShapeInTheImageColour) {
    // The two shares bound how much of the whole frame is tinted, which catches a wrong size; the
    // regions catch a wrong shape that happens to have the right area.
    struct Case {
        const char* sprite;
        float minShare, maxShare;
        std::vector<Region> covered, empty;
    };
    const Region centre{0.45f, 0.45f, 0.55f, 0.55f}, corner{0.0f, 0.0f, 0.12f, 0.12f};
    // Two by two pixels of a 200-pixel frame, small enough to lie wholly in the bit that a rounded
    // corner cuts away.
    const Region cornerPixels{0.0f, 0.0f, 0.01f, 0.01f};
    const Region belowCentre{0.46f, 0.86f, 0.54f,
                             0.96f};  // between a star's lower points, inside a disc
    // An empty or unknown name must give the plain full square. A disc touching all four edges
    // would cover about 0.785 of the frame, so 0.69 to 0.75 asks for a small margin: a radius of
    // roughly 0.47 to 0.49 of the frame width. The coin row lists no centre region, so its middle
    // is judged only through the total share.
    const Case cases[] = {
        {"", 0.99f, 1.0f, {centre, corner, cornerPixels}, {}},
        {"no such sprite", 0.99f, 1.0f, {centre, corner, cornerPixels}, {}},
        // Only the corners are cut off.
        {"rounded", 0.99f, 1.0f, {centre, {0.0f, 0.2f, 0.02f, 0.8f}}, {cornerPixels}},
        {"circle", 0.69f, 0.75f, {centre, belowCentre}, {corner}},
        // Five points: the top one reaches near the edge, the middle below stays clear.
        {"star",
         0.22f,
         0.42f,
         {centre, {0.49f, 0.075f, 0.51f, 0.1f}},
         {corner, belowCentre, {0.0f, 0.6f, 0.1f, 1.0f}}},
        {"coin", 0.69f, 0.75f, {belowCentre}, {corner}},
        {"income",
         0.2f,
         0.6f,
         {centre, {0.47f, 0.15f, 0.53f, 0.25f}},
         {corner, {0.0f, 0.75f, 0.3f, 1.0f}}},
        {"strength", 0.15f, 0.6f, {centre}, {corner, {0.75f, 0.6f, 1.0f, 1.0f}}},
        // Arrows out to the corners from an open middle.
        {"size",
         0.15f,
         0.6f,
         {{0.06f, 0.06f, 0.09f, 0.09f}, {0.91f, 0.91f, 0.94f, 0.94f}},
         {centre}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // Removes the previous row's camera and canvas, which AddFullFrameImage builds anew.
        // Without it the images would pile up and earlier shapes would show in the empty regions.
        Engine::Get().Clear();
        AddFullFrameImage(c.sprite);
        Pixels img = Draw(200, 200);
        // The empty sprite name is replaced so that its picture still gets a telling name.
        Keep(img, std::string("sprite-") + (*c.sprite ? c.sprite : "none"));
        const float share = Share(img, {}, Reddish);
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
        for (const Region& r : c.covered)
            EXPECT_GT(Share(img, r, Reddish), 0.9f) << r.x0 << " " << r.y0;
        // Exactly zero is required here, so these regions must keep clear of blended edge pixels,
        // while covered regions may miss up to a tenth.
        for (const Region& r : c.empty)
            EXPECT_EQ(Share(img, r, Reddish), 0.0f) << r.x0 << " " << r.y0;
    }
}

TEST_F(SpriteRenderTest, StarEdgesAreBlendedAndItsColourFollowsTheTint) {
    Image* star = AddFullFrameImage("star");
    Pixels img = Draw(200, 200);
    const glm::vec3 background = Mean(img, {0.0f, 0.0f, 0.05f, 0.05f});
    const glm::vec3 face = Mean(img, {0.47f, 0.5f, 0.53f, 0.56f});
    EXPECT_TRUE(Near(face, glm::vec3(kRed), 0.05f));
    // Pixels on the outline are mixtures, neither the star nor what lies behind.
    const float blended = Share(img, {}, [&](glm::vec3 c) {
        // A pixel counts as blended only if it is far from the background, from the face colour
        // and from the face colour at 84 percent. Without the last condition, any flat area in
        // that darker shade would be counted as edge.
        return !Near(c, background, 0.06f) && !Near(c, face, 0.06f) &&
               !Near(c, face * 0.84f, 0.06f);
    });
    // Of 40000 pixels, between 200 and 2000 may be mixtures: fewer would mean hard, stepped edges,
    // more a blurred shape.
    EXPECT_GT(blended, 0.005f);
    EXPECT_LT(blended, 0.05f);

    // Recolours the same image, so the green area has to match the earlier red area and no red may
    // remain from the previous draw.
    star->color = glm::vec4(0.1f, 0.8f, 0.1f, 1.0f);
    Pixels green = Draw(200, 200);
    EXPECT_EQ(Share(green, {}, Reddish), 0.0f);
    EXPECT_NEAR(Share(green, {}, Greenish), Share(img, {}, Reddish), 0.01f);
}

TEST_F(SpriteRenderTest, FilledSpritesShowTheFilledPartOfTheirShape) {
    Image* star = AddFullFrameImage("star");
    // Measured while the image is still unfilled, as the reference for the half below.
    const float whole = Share(Draw(200, 200), {}, Reddish);
    star->type = ImageType::Filled;
    star->fillMethod = ImageFillMethod::Horizontal;
    star->SetFillAmount(0.5f);
    Pixels half = Draw(200, 200);
    Keep(half, "sprite-star-half");
    // Starts two pixels right of the cut at x 0.5, so that a blended cut edge does not break the
    // exact zero.
    EXPECT_EQ(Share(half, {0.51f, 0.0f, 1.0f, 1.0f}, Reddish), 0.0f);
    EXPECT_NEAR(Share(half, {}, Reddish), whole * 0.5f, 0.02f)
        << "the left half of the same star, not a squeezed one";
    // The middle of the full-size star lies at the cut. A star squeezed into the left half would
    // have its centre at x 0.25 instead.
    EXPECT_GT(Share(half, {0.45f, 0.45f, 0.5f, 0.55f}, Reddish), 0.9f);
}

}  // namespace
