#pragma once
// The autoplay bot: plays the running level through the pointer alone, as a
// person would. It presses the start control, drags to steer along the line
// its planner picks, taps a wall's hint to begin the descent and scrubs the wall,
// and taps the next-level button when told to go on. In no-steer mode it only
// starts the level and taps the hints. Call BeforeFrame before every engine
// tick; its input takes effect in that tick. Deterministic: it reads only the
// game's state and the fixed frame time.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "tools/BotPlanner.h"
#include "tools/BotTrackView.h"
#include "ui/GameSettings.h"

class SecondPhaseHint;
namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace sudsrun {

class AutoplayBot {
  public:
    enum class Mode { Play, NoSteer };
    // What the bot buys in the shop before it starts a level: nothing, or
    // again and again the cheapest upgrade it can afford (the first listed of
    // equal prices) until it can afford none.
    enum class Shop { None, Cheapest };

    explicit AutoplayBot(Mode mode, float frameSeconds = 1.0f / 60.0f);

    // Decides this frame's pointer input from the state the last tick left.
    void BeforeFrame();
    // Whether to press the next-level button once it shows (off by default).
    void SetGoOn(bool goOn) { goOn_ = goOn; }
    void SetShop(Shop shop) { shop_ = shop; }
    // Upgrades bought, over every level played.
    int Purchases() const { return purchases_; }
    // Times the bot pressed the next-level button.
    int NextLevelPresses() const { return nextLevelPresses_; }
    int StartPresses() const { return startPresses_; }
    int HintTaps() const { return hintTaps_; }
    // Presses made by a control's name because no spot on screen reached it.
    int NamedPresses() const { return namedPresses_; }

    const BotTrackView& View() const { return view_; }
    const BotPlanner& Planner() const { return planner_; }

  private:
    enum class Phase { WaitStart, Run, Done };
    // A tap in progress: down on one frame, up on the next, over one button.
    struct Tap {
        int step = 0;  // 0 none, 1 release first, 2 down, 3 up
        glm::vec2 at{0.0f};
        std::string name;  // pressed by name when no point on screen reaches it
        int* counter = nullptr;
    };

    void NewScene();
    bool PressStart();
    // Starts a tap on the buy button of the upgrade to buy now; false if none.
    bool Shopping();
    void Steer();
    void ScrubWall();
    bool StepTap();
    void BeginTap(eng::Button* button, int* counter);
    // Moves the held pointer by dx screen widths, lifting and re-gripping the
    // finger when it would leave the screen's comfortable middle.
    void Drag(float dx);
    void Pointer(bool held, glm::vec2 fraction);

    Mode mode_;
    float dt_;
    bool goOn_ = false;
    Shop shop_ = Shop::None;
    int sceneLoads_ = -1;
    Phase phase_ = Phase::WaitStart;
    int framesInScene_ = 0;
    int waitFrames_ = 0;
    bool held_ = false;
    glm::vec2 pointer_{0.5f, 0.3f};  // screen fractions, y up
    bool regrip_ = false;
    Tap tap_;
    double wallClock_ = 0.0;
    int startPresses_ = 0, hintTaps_ = 0, nextLevelPresses_ = 0, namedPresses_ = 0;
    int purchases_ = 0;
    BotTrackView view_;
    BotPlanner planner_;
    std::vector<eng::Ref<SecondPhaseHint>> hints_;  // the level's walls' hints
    // The planner models the unscaled drag: while the bot lives, the player's
    // steering sensitivity does not scale the pointer it drives.
    GameSettings::BotSteering steering_;
};

}  // namespace sudsrun
