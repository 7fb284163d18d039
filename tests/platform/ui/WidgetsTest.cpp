/*
 * Loads UI components from JSON by field name and checks the values, the error messages and the
 * slider's link to its fill. The loading helper looks up the registered type, reads the fields
 * into a new component, attaches it and then resolves its references. Tests pass in the load
 * context and read the errors from it afterwards.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using namespace eng;

namespace {

// Builds a component of a registered type from JSON fields, as the loader does.
Component* Load(GameObject* go, const std::string& type, const std::string& json,
                LoadContext& ctx) {
    const ComponentType* t = Registry::Get().Find(type);
    // An unregistered type gives null and records no error, so callers must name a type that
    // exists.
    if (!t) return nullptr;
    auto c = t->create();
    const Json j = Json::parse(json);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // While the scope lives, its key is part of the error path, which is how messages come to
        // start with "/pivot" or "/alignment". A bad field does not end the loop, so the remaining
        // keys are still read.
        LoadContext::Scope scope(ctx, it.key());
        const FieldInfo* f = t->FindField(it.key());
        if (!f)
            ctx.Fail("unknown field");
        else
            f->read(c.get(), it.value(), ctx);
    }
    // Object paths are resolved from here, so "Fill" means a child of the object being loaded.
    ctx.roots = {go};
    // Creation hooks run once references are resolved, as in a scene load.
    Engine::Get().BeginCreate();
    // Ownership passes to the object, so the raw pointer is valid only while the object keeps the
    // component.
    Component* raw = go->AddComponentRaw(std::move(c), t->hooks);
    ctx.ResolveFixups();
    // Creation ends after the references are resolved; closing it earlier would run the hooks with
    // references such as fillRect still unset.
    Engine::Get().EndCreate();
    return raw;
}

class WidgetsTest : public EngineFixture {
  protected:
};

TEST_F(WidgetsTest, FieldsLoadByTheirNames) {
    GameObject* go = Engine::Get().CreateObject("w");
    LoadContext ctx("ui.json");
    // The four loads share one context, so a single check after them covers them all before the
    // pointers are used.
    auto* text = static_cast<Text*>(Load(
        go, "Text",
        R"({"text": "关卡 1", "color": [1, 0, 0, 0.5], "fontSize": 48, "alignment": "UpperRight"})",
        ctx));
    auto* image = static_cast<Image*>(Load(
        go, "Image",
        R"({"color": "#31496080", "sprite": "star", "type": "Filled", "fillAmount": 1.5, "raycastTarget": false})",
        ctx));
    auto* canvas = static_cast<Canvas*>(
        Load(go, "Canvas",
             R"({"renderMode": "WorldSpace", "referenceResolution": [720, 1280], "sortOrder": 2})",
             ctx));
    auto* rect = static_cast<UIRect*>(Load(
        go, "UIRect",
        R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [0, 80]})",
        ctx));
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    EXPECT_EQ(text->text, "关卡 1");
    EXPECT_FLOAT_EQ(text->alpha(), 0.5f);
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAlignment::UpperRight);
    // Hex pairs are divided by 255: 31 is 49 for red, and the fourth pair, 80, is 128 for alpha.
    EXPECT_NEAR(image->color.x, 49 / 255.0f, 1e-6f);
    EXPECT_NEAR(image->alpha(), 128 / 255.0f, 1e-6f);
    EXPECT_EQ(image->sprite, "star");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);  // clamped
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(canvas->IsScreenSpace());
    EXPECT_EQ(canvas->sortOrder, 2);
    EXPECT_EQ(rect->pivot, glm::vec2(0.5f, 1));

    struct Bad {
        const char* type;
        const char* json;
        const char* error;
    };
    const Bad bad[] = {
        {"Text", R"({"alignment": "Middle"})", "/alignment: unknown value \"Middle\""},
        {"Image", R"({"fillAmount": "full"})", "/fillAmount: expected a number"},
        {"Canvas", R"({"renderMode": "Overlay"})", "/renderMode: unknown value"},
        {"UIRect", R"({"pivot": [0.5]})", "/pivot: expected an array of 2 numbers"},
        {"Slider", R"({"fillRect": 3})", "/fillRect: expected an object path"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        // Each row needs its own context, since exactly one error is expected from it.
        LoadContext bctx("ui.json");
        Load(go, b.type, b.json, bctx);
        ASSERT_EQ(bctx.errors().size(), 1u);
        EXPECT_NE(bctx.errors()[0].find(b.error), std::string::npos) << bctx.errors()[0];
    }
}

TEST_F(WidgetsTest, SliderKeepsItsValueBetweenTheLimitsAndDrivesItsFill) {
    GameObject* go = Engine::Get().CreateObject("Progress");
    GameObject* fill = Engine::Get().CreateObject("Fill", &go->transform());
    auto* fillRect = fill->AddComponent<UIRect>();
    LoadContext ctx("ui.json");
    auto* s = static_cast<Slider*>(Load(
        go, "Slider", R"({"value": 5, "minValue": 0, "maxValue": 2, "fillRect": "Fill"})", ctx));
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    // The loaded value 5 is cut to the limit of 2, so the fill already reaches its full width.
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 1.0f);
    struct Case {
        float set, value, normalized;
    };
    // With limits 0 and 2, a value of 0.5 fills a quarter, and -3 is raised to 0. The last row
    // depends on the one before it: NaN is ignored and 1.5 stays.
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f}, {-3, 0, 0}, {1.5f, 1.5f, 0.75f}, {std::nanf(""), 1.5f, 0.75f}};
    for (const Case& c : cases) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.value);
        EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fillRect->anchorMax.x, c.normalized);
    }
    s->minValue = 0;
    s->maxValue = 100;
    // Limits written directly to the fields are used by the next SetValue: 25 of 100 gives 0.25.
    s->SetValue(25.0f / 100.0f * 100.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    s->wholeNumbers = true;
    // With wholeNumbers on, the value is rounded to the nearest whole number and not cut down to
    // 2.
    s->SetValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
}

}  // namespace
