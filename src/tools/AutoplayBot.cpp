#include "tools/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "framework/EX_GameManager.h"
#include "phases/SecondPhaseHint.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"
#include "ui/StartControl.h"

namespace sudsrun {

namespace {

// A person looks before pressing: frames between a control showing and the press.
constexpr int kStartDelayFrames = 20;
constexpr int kTapDelayFrames = 12;
// Fastest drag the bot makes, in screen widths per frame (the game clamps at 0.05).
constexpr float kMaxDrag = 0.03f;
// The finger stays inside this band of the screen's width; beyond it, it re-grips.
constexpr float kGripMin = 0.12f, kGripMax = 0.88f;
constexpr float kSteerHeight = 0.3f;
// Yaw eases back a tenth per frame: a yaw keeps drifting the player for about
// nine more frames' worth of its sideways speed.
constexpr float kYawDriftFrames = 9.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

glm::vec2 ToPixels(glm::vec2 fraction) {
    return fraction * eng::Input::ScreenSize();
}

}  // namespace

AutoplayBot::AutoplayBot(Mode mode, float frameSeconds) : mode_(mode), dt_(frameSeconds) {}

void AutoplayBot::Pointer(bool held, glm::vec2 fraction) {
    held_ = held;
    pointer_ = fraction;
    eng::Input::SetPointer(held, ToPixels(fraction));
}

void AutoplayBot::NewScene() {
    phase_ = Phase::WaitStart;
    framesInScene_ = 0;
    waitFrames_ = kStartDelayFrames;
    regrip_ = false;
    tap_ = {};
    wallClock_ = 0.0;
    if (held_) Pointer(false, pointer_);
    view_.Scan();
    hints_.clear();
}

void AutoplayBot::BeforeFrame() {
    eng::Engine& engine = eng::Engine::Get();
    if (engine.SceneLoadCount() != sceneLoads_) {
        sceneLoads_ = engine.SceneLoadCount();
        NewScene();
    }
    ++framesInScene_;
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm) return;

    if (StepTap()) return;

    switch (phase_) {
        case Phase::WaitStart:
            if (gm->state != STATE::Pause) break;
            if (--waitFrames_ > 0) break;
            if (Shopping()) {
                // Look at the refreshed prices before the next press.
                waitFrames_ = kTapDelayFrames;
                break;
            }
            if (PressStart()) {
                ++startPresses_;
                phase_ = Phase::Run;
                // The level's objects have all started by now.
                view_.Scan();
                hints_.clear();
                for (SecondPhaseHint* hint : engine.FindAllActive<SecondPhaseHint>())
                    hints_.push_back(hint);
            }
            break;
        case Phase::Run: {
            if (gm->state == STATE::Win) {
                if (held_) Pointer(false, pointer_);
                phase_ = Phase::Done;
                waitFrames_ = kTapDelayFrames;
                break;
            }
            if (mode_ == Mode::NoSteer && held_) Pointer(false, pointer_);
            // A wall's hint waits for its tap before the descent.
            for (const eng::Ref<SecondPhaseHint>& hint : hints_) {
                eng::GameObject* panel = hint ? hint->_hint.Get() : nullptr;
                if (!panel || !panel->activeInHierarchy()) continue;
                eng::Button* button = panel->GetComponentInChildren<eng::Button>();
                if (!button) continue;
                if (--waitFrames_ > 0) return;
                BeginTap(button, &hintTaps_);
                StepTap();
                return;
            }
            waitFrames_ = kTapDelayFrames;
            if (gm->state != STATE::Play || mode_ == Mode::NoSteer) break;
            PlayerController* player = gm->PlayerController.Get();
            if (!player) break;
            if (player->Phase().OnWall())
                ScrubWall();
            else
                Steer();
            break;
        }
        case Phase::Done: {
            if (!goOn_) break;
            EX_UIManager* ui = EX_UIManager::Instance();
            eng::GameObject* next = ui ? ui->nextLevelButton.Get() : nullptr;
            if (!next || !next->activeInHierarchy()) break;
            if (--waitFrames_ > 0) break;
            if (eng::Button* button = next->GetComponent<eng::Button>()) {
                BeginTap(button, &nextLevelPresses_);
                StepTap();
                waitFrames_ = 1 << 30;  // once per level
            }
            break;
        }
    }
}

bool AutoplayBot::PressStart() {
    StartControl* start = eng::Engine::Get().FindFirstActive<StartControl>();
    if (!start) return false;
    // The first free spot of the start area, low on the screen where a thumb
    // rests, clear of the shop and the other controls above it.
    static constexpr float kXs[] = {0.5f, 0.4f, 0.6f, 0.3f, 0.7f};
    static constexpr float kYs[] = {0.3f, 0.4f, 0.5f, 0.25f, 0.6f, 0.2f};
    for (float y : kYs)
        for (float x : kXs) {
            if (eng::UI::ElementAt(ToPixels({x, y})) != &start->gameObject()) continue;
            Pointer(true, {x, y});
            return true;
        }
    return false;
}

bool AutoplayBot::Shopping() {
    if (shop_ != Shop::Cheapest) return false;
    EX_UIManager* ui = EX_UIManager::Instance();
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!ui || !gm || !ui->IncrementalsPanel() || !ui->IncrementalsPanel()->activeInHierarchy())
        return false;
    const float money = gm->Money();
    const EX_UIManager::IncsInfo* pick = nullptr;
    for (const EX_UIManager::IncsInfo& inc : ui->Incrementals()) {
        if (inc.Level >= inc.MaxLevel || inc.Cost > money || !inc.IncButton) continue;
        if (!pick || inc.Cost < pick->Cost) pick = &inc;
    }
    if (!pick) return false;
    BeginTap(pick->IncButton.Get(), &purchases_);
    StepTap();
    return true;
}

void AutoplayBot::BeginTap(eng::Button* button, int* counter) {
    tap_ = {};
    tap_.counter = counter;
    tap_.step = held_ ? 1 : 2;
    tap_.name = button->gameObject().name;
    // Aim at the middle of the button's area when a press there reaches it.
    if (auto* rect = button->GetComponent<eng::UIRect>()) {
        const glm::vec2 centre = rect->ScreenRect().center();
        if (eng::UI::ButtonAt(centre) == button) {
            tap_.at = centre / eng::Input::ScreenSize();
            tap_.name.clear();
        }
    }
}

bool AutoplayBot::StepTap() {
    switch (tap_.step) {
        case 1:
            Pointer(false, pointer_);
            tap_.step = 2;
            return true;
        case 2:
            if (!tap_.name.empty()) {
                // No spot on screen reaches it: press it by name, as a trace does.
                eng::Input::QueuePress(tap_.name);
                ++namedPresses_;
                if (tap_.counter) ++*tap_.counter;
                tap_ = {};
                return true;
            }
            Pointer(true, tap_.at);
            tap_.step = 3;
            return true;
        case 3:
            Pointer(false, tap_.at);
            if (tap_.counter) ++*tap_.counter;
            tap_ = {};
            return true;
        default:
            return false;
    }
}

void AutoplayBot::Drag(float dx) {
    if (regrip_) {
        // The finger comes down again on the side it has room to move from.
        Pointer(true, {dx >= 0.0f ? 0.3f : 0.7f, kSteerHeight});
        regrip_ = false;
        return;
    }
    if (!held_) {
        Pointer(true, {std::clamp(pointer_.x, kGripMin, kGripMax), kSteerHeight});
        return;
    }
    const float x = pointer_.x + dx;
    if (x < kGripMin || x > kGripMax) {
        Pointer(false, pointer_);
        regrip_ = true;
        return;
    }
    Pointer(true, {x, pointer_.y});
}

void AutoplayBot::Steer() {
    PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
    eng::Transform& root = player->transform();
    view_.Update();

    BotPlayerState s;
    const glm::vec3 pos = root.position();
    s.x = pos.x;
    s.z = pos.z;
    if (eng::GameObject* squeegee = player->CurrentSqueegee().Squeegee.Get())
        s.groundRayDz = squeegee->transform().position().z - pos.z;
    const float sideGain = player->SidewaysSpeed();
    const float speed = player->ForwardSpeed();
    s.forwardSpeed = speed;
    s.sideSpeed = 0.7f * kMaxDrag * std::abs(sideGain) * 1000.0f;
    s.xClamp = player->_xPosClamp;
    if (auto* c = player->GetComponent<eng::Collider>()) {
        const eng::Bounds b = c->bounds();
        s.halfSize = b.extents;
        s.triggerDz = b.center.z - pos.z;
    }
    s.strength = player->_carvingStrength;
    for (int i = 0; i < 2 && i < int(player->_soaps.size()); ++i) {
        s.soapAmounts[i] = player->_soaps[size_t(i)].SoapAmount;
        s.soapTypes[i] = player->_soaps[size_t(i)].SoapType;
    }
    const float target = planner_.Plan(s, view_.Things(), eng::Engine::Get().time.time);

    // Sideways move per screen width of drag this frame: the direct step, plus
    // the drift of the yaw the same drag adds.
    const float dt = dt_ * eng::Engine::Get().time.timeScale;
    const float yaw = WrapDegrees(root.localEulerAngles().y);
    const float drift = kYawDriftFrames * speed * dt * std::sin(yaw * kDegToRad);
    // In the player's own steering terms: the sideways step of a screen width's
    // drag, plus the drift of the yaw that drag turns (metres per degree of yaw).
    const float driftPerDegree = kYawDriftFrames * speed * dt * kDegToRad;
    const float gain = -PlayerController::SteerStep(1.0f, sideGain, dt) -
                       PlayerController::SteerStep(driftPerDegree, player->_rotationSens, dt);
    float dx = 0.0f;
    if (std::abs(gain) > 1e-6f)
        dx = std::clamp(0.5f * (target - (pos.x + drift)) / gain, -kMaxDrag, kMaxDrag);
    if (std::abs(dx) < 2e-4f) dx = 0.0f;
    Drag(dx);
}

void AutoplayBot::ScrubWall() {
    // Side to side along the wall, as the hint asks, within the stand point's reach.
    PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
    wallClock_ += dt_;
    const float target = player->SecondPhasePosZ() +
                         4.0f * float(std::sin(wallClock_ * 2.0 * 3.14159265358979 / 3.0));
    const float z = player->transform().position().z;
    const float dt = dt_ * eng::Engine::Get().time.timeScale;
    const float gain = -PlayerController::SteerStep(1.0f, player->_secondPhaseSpeedSideways, dt);
    float dx = 0.0f;
    if (std::abs(gain) > 1e-6f) dx = std::clamp(0.5f * (target - z) / gain, -kMaxDrag, kMaxDrag);
    Drag(dx);
}

}  // namespace sudsrun
