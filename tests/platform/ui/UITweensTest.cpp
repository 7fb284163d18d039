/*
 * Runs the tween shortcuts on UI components in fixed time steps and compares the values halfway,
 * at the end and after an early stop. The fixture puts the animated components on one object, and
 * its frame helper ticks the engine, which advances the tweens.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITweens.h"

using namespace eng;

namespace {

class UITweensTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go_ = Engine::Get().CreateObject("w");
        text_ = go_->AddComponent<Text>();
        image_ = go_->AddComponent<Image>();
        rect_ = go_->AddComponent<UIRect>();
        slider_ = go_->AddComponent<Slider>();
    }
    void TearDown() override {
        // The tween list is shared state outside the fixture, so unfinished tweens are dropped
        // before the base class tears the engine down.
        Tweens::KillAll();
        EngineFixture::TearDown();
    }
    // Frames of 0.05 s; the tween starts at the first update after creation.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Get().Tick(0.05f);
    }
    GameObject* go_ = nullptr;
    Text* text_ = nullptr;
    Image* image_ = nullptr;
    UIRect* rect_ = nullptr;
    Slider* slider_ = nullptr;
};

TEST_F(UITweensTest, ShortcutsReachTheirEndValuesLinearly) {
    text_->color = {0, 0, 0, 1};
    image_->color = {1, 1, 1, 0};
    image_->SetFillAmount(0);
    // The upper limit is raised first so that the target of 8 lies within the slider's range.
    slider_->maxValue = 10;
    UITweens::Color(*text_, {1, 0, 0, 1}, 0.2f).SetEase(Ease::Linear);
    UITweens::Fade(*image_, 1.0f, 0.2f).SetEase(Ease::Linear);
    UITweens::FillAmount(*image_, 2.0f, 0.2f).SetEase(Ease::Linear);  // clamped on the way
    UITweens::AnchorPos(*rect_, {100, -40}, 0.2f).SetEase(Ease::Linear);
    UITweens::Value(*slider_, 8.0f, 0.2f).SetEase(Ease::Linear);
    Run(2);  // 0.1 s of 0.2 s
    EXPECT_NEAR(text_->color.x, 0.5f, 1e-4f);
    EXPECT_NEAR(image_->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image_->color.x, 1.0f, 1e-6f);  // fading leaves the colour alone
    // Halfway from 0 to 2 is already 1, the most the fill can hold, so the value stays there to
    // the end.
    EXPECT_NEAR(image_->fillAmount(), 1.0f, 1e-4f);
    EXPECT_NEAR(rect_->anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_NEAR(slider_->value(), 4.0f, 1e-3f);
    // Five frames make 0.25 s, past the 0.2 s duration, so the tweens land on their end values and
    // leave the list.
    Run(3);
    EXPECT_EQ(text_->color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(image_->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image_->fillAmount(), 1.0f);
    EXPECT_EQ(rect_->anchoredPosition, glm::vec2(100, -40));
    EXPECT_FLOAT_EQ(slider_->value(), 8.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(UITweensTest, TweensEndQuietlyWithTheirComponentAndStopByTarget) {
    bool completed = false;
    UITweens::Fade(*text_, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    UITweens::FillAmount(*image_, 0.0f, 1.0f);
    Run(1);
    // Only the image's tween matches this target; the text's fade keeps running and is not
    // counted.
    EXPECT_EQ(Tweens::Kill(image_), 1);
    const float fill = image_->fillAmount();
    Run(2);
    EXPECT_FLOAT_EQ(image_->fillAmount(), fill);
    Engine::Get().Destroy(text_);
    // These 1.5 s would outlast the fade, so a completion callback would show here had the tween
    // survived its component.
    Run(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::Count(), 0u);
}

}  // namespace
