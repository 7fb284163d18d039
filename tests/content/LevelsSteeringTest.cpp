// The player's steering as the levels are laid out for it: on a phone in
// portrait a full-width drag takes about a second and carries the player from
// one edge of the track to the other; a small flick moves it a little.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/PlayerFixture.h"

namespace {

class LevelsSteering : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_NE(MakePlayer(), nullptr);
        Manager(STATE::Play);
        Frame();
    }
    // Drags from screen fraction `from` to `to` (x; y stays) over `frames` frames, then lets go.
    void Drag(float from, float to, int frames) {
        eng::Input::QueuePointerDown(Px(from, 0.3f));
        Frame();
        for (int i = 1; i <= frames; ++i) {
            eng::Input::QueuePointerMove(Px(from + (to - from) * float(i) / float(frames), 0.3f));
            Frame();
        }
        eng::Input::QueuePointerUp(Px(to, 0.3f));
        Frame();
    }
    float X() const { return player->transform().position().x; }
    // The yaw either side of straight ahead, in degrees.
    float Yaw() const {
        float y = player->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(LevelsSteering, FullWidthDragInOneSecondCrossesTheTrack) {
    Drag(0.5f, 0.0f, 30);  // over to the left edge first
    ASSERT_NEAR(X(), -player->_xPosClamp, 0.2f);

    eng::Input::QueuePointerDown(Px(0.0f, 0.3f));
    Frame();
    float halfway = 0.0f, yawMid = 0.0f;
    for (int i = 1; i <= 60; ++i) {
        eng::Input::QueuePointerMove(Px(float(i) / 60.0f, 0.3f));
        Frame();
        if (i == 30) {
            halfway = X();
            yawMid = Yaw();
        }
    }
    // Half the drag, half the way: steering follows the finger, it does not snap.
    EXPECT_LT(std::fabs(halfway), 1.0f);
    EXPECT_GT(X(), player->_xPosClamp - 0.5f);
    // The character leans into the turn without pinning at its limit.
    EXPECT_GT(yawMid, 5.0f);
    EXPECT_LT(yawMid, player->_yRotClamp);
}

TEST_F(LevelsSteering, FlickMovesOnlyALittle) {
    Drag(0.5f, 0.55f, 3);  // a twentieth of the screen in 50 ms
    EXPECT_GT(X(), 0.2f);
    EXPECT_LT(X(), 1.0f);
}

TEST_F(LevelsSteering, SoapSlowsSteeringButAFullDragStillCrossesMostOfTheTrack) {
    // The sideways gain on soap, against the track's width, for the same drag.
    const float perScreen = player->_onSoapSpeedSideways * 1000.0f / 60.0f;
    EXPECT_LT(player->_onSoapSpeedSideways, player->_speedSideways);
    EXPECT_GT(perScreen, 1.5f * player->_xPosClamp);
}

}  // namespace
