#include "ui/FirstTimeHints.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "framework/EX_GameManager.h"
#include "phases/SecondPhaseHint.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "player/PlayerController.h"
#include "track/Bucket.h"
#include "ui/StartControl.h"

namespace {

using Gesture = FirstTimeHints::Gesture;

// Above the game's interface, beneath its menus (the pause panel covers them).
constexpr int kSortOrder = 5;
// Laid out as the game's interface is (its canvas's reference size, safe margins
// and least height, which keeps the gestures their size on wide screens).
constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};
constexpr float kSafeMargin = 110.0f;
constexpr float kMinHeight = 1440.0f;
// Where the gestures stand, as fractions of the screen (x, y from the bottom).
// The drag's track stands this many canvas units over the bottom: the hand hanging
// from it stays clear of the shop on the start screen, whatever the screen's shape.
constexpr float kDragRise = 576.0f;
constexpr glm::vec2 kTapAt{0.7f, 0.42f};  // beside the player on the wall
constexpr float kDragSwing = 270.0f;      // canvas units each side
constexpr float kDragPeriod = 1.8f;       // seconds a swing to and fro
constexpr float kTapPeriod = 1.1f;
constexpr float kFadeIn = 0.3f;
// The arrow's world-space canvas: units to metres, size and height over the bucket.
constexpr float kArrowScale = 0.01f;
constexpr glm::vec2 kArrowSize{200.0f, 250.0f};
// The arrow's middle over the bucket, a little to the camera's side: its tip bobs
// just over the near rim, clear of the bucket's label beyond it.
constexpr glm::vec3 kArrowOffset{0.0f, 2.0f, -0.8f};
constexpr glm::vec4 kHandColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kArrowColor{1.0f, 0.82f, 0.22f, 1.0f};

const char* Key(Gesture g) {
    return FirstTimeHints::kShownKeys[size_t(int(g) - 1)];
}

// The game's manager when a level is up (found, never made: between scene loads
// there is none).
EX_GameManager* Game() {
    return eng::Engine::Get().FindFirstActive<EX_GameManager>();
}

PlayerController* Player(EX_GameManager* gm) {
    return gm ? gm->PlayerController.Get() : nullptr;
}

eng::GameObject* Child(eng::GameObject* parent, const char* name) {
    return eng::Engine::Get().CreateObject(name, &parent->transform());
}

eng::UIRect* Place(eng::GameObject* go, glm::vec2 anchor, glm::vec2 size, glm::vec2 pivot) {
    auto* rect = go->AddComponent<eng::UIRect>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    return rect;
}

// A group that spans the whole canvas, so that its children anchor to the screen.
eng::GameObject* Group(eng::GameObject* parent, const char* name) {
    eng::GameObject* go = Child(parent, name);
    auto* rect = go->AddComponent<eng::UIRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return go;
}

eng::Image* Picture(eng::GameObject* go, const char* sprite, glm::vec4 color) {
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;  // never takes a press from the game
    return image;
}

// 0 to 1 over the fade-in, then 1.
float FadeIn(float t) {
    return std::clamp(t / kFadeIn, 0.0f, 1.0f);
}

// The nearest active bucket ahead of `z` within reach, or null.
Bucket* BucketAhead(float z) {
    Bucket* best = nullptr;
    float bestAhead = std::numeric_limits<float>::max();
    for (Bucket* bucket : eng::Engine::Get().FindAllActive<Bucket>()) {
        const float ahead = bucket->transform().position().z - z;
        if (ahead > 2.0f && ahead < FirstTimeHints::kBucketAhead && ahead < bestAhead) {
            best = bucket;
            bestAhead = ahead;
        }
    }
    return best;
}

// A wall is waiting for the tap that starts its scrub.
bool WallWaitsForTap() {
    for (SecondPhaseHint* hint : eng::Engine::Get().FindAllActive<SecondPhaseHint>())
        if (hint->_hint && hint->_hint->activeInHierarchy()) return true;
    return false;
}

}  // namespace

FirstTimeHints* FirstTimeHints::Attach() {
    eng::Engine& engine = eng::Engine::Get();
    if (auto* hints = engine.FindFirstActive<FirstTimeHints>()) return hints;
    eng::GameObject* root = engine.CreateObject("FirstTimeHints");
    engine.DontDestroyOnLoad(root);
    auto* hints = root->AddComponent<FirstTimeHints>();
    hints->Build();
    return hints;
}

void FirstTimeHints::OnCreate() {
    // The component lives as long as its object; so do its subscriptions.
    heard_ = {
        GameEvents::Listen<LevelStarted>(
            [this](const LevelStarted&) { levelOver_ = onWall_ = false; }),
        GameEvents::Listen<LevelWon>([this](const LevelWon&) { levelOver_ = true; }),
        GameEvents::Listen<LevelLost>([this](const LevelLost&) { levelOver_ = true; }),
        GameEvents::Listen<WallEntered>([this](const WallEntered&) { onWall_ = true; }),
        GameEvents::Listen<WallLeft>([this](const WallLeft&) { onWall_ = false; }),
        GameEvents::Listen<BucketFilled>([this](const BucketFilled&) { bucketFilled_ = true; }),
    };
}

bool FirstTimeHints::Shown(Gesture gesture) {
    return gesture != Gesture::None && eng::Prefs::IsOpen() &&
           eng::Prefs::GetInt(Key(gesture), 0) == 1;
}

void FirstTimeHints::Build() {
    eng::Engine& engine = eng::Engine::Get();
    eng::GameObject* root = &gameObject();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceResolution = kReferenceSize;
    canvas->safeMargin = kSafeMargin;
    canvas->minHeight = kMinHeight;
    canvas->sortOrder = kSortOrder;
    auto* rootRect = root->AddComponent<eng::UIRect>();
    rootRect->anchorMin = {0.0f, 0.0f};
    rootRect->anchorMax = {1.0f, 1.0f};
    rootRect->sizeDelta = {0.0f, 0.0f};

    // The drag: a faint track and a hand sliding along it, its fingertip on the track.
    eng::GameObject* drag = Group(root, "Drag");
    eng::GameObject* path = Child(drag, "Track");
    Place(path, {0.5f, 0.0f}, {2.0f * kDragSwing + 80.0f, 30.0f}, {0.5f, 0.5f})
        ->anchoredPosition = {0.0f, kDragRise};
    dragPathImage_ = Picture(path, "rounded", {1.0f, 1.0f, 1.0f, 0.35f});
    eng::GameObject* dragHand = Child(drag, "Hand");
    // The fingertip is near the top of the hand's box, a little left of its middle.
    dragHand_ = Place(dragHand, {0.5f, 0.0f}, {230.0f, 230.0f}, {0.44f, 0.95f});
    dragHandImage_ = Picture(dragHand, "hand", kHandColor);
    drag_ = drag;

    // The wall's tap: a ripple where the fingertip lands.
    eng::GameObject* tap = Group(root, "Tap");
    eng::GameObject* ripple = Child(tap, "Ripple");
    ripple_ = Place(ripple, kTapAt, {240.0f, 240.0f}, {0.5f, 0.5f});
    rippleImage_ = Picture(ripple, "circle", {1.0f, 1.0f, 1.0f, 0.5f});
    eng::GameObject* tapHand = Child(tap, "Hand");
    tapHand_ = Place(tapHand, kTapAt, {230.0f, 230.0f}, {0.44f, 0.95f});
    tapHandImage_ = Picture(tapHand, "hand", kHandColor);
    tap_ = tap;

    // The bucket's arrow: a world-space canvas of its own, kept across loads.
    eng::GameObject* arrow = engine.CreateObject("FirstTimeHints Arrow");
    engine.DontDestroyOnLoad(arrow);
    arrow->transform().localScale = glm::vec3(kArrowScale);
    auto* arrowRect = arrow->AddComponent<eng::UIRect>();
    arrowRect->sizeDelta = kArrowSize;
    arrow->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    arrowImage_ = Picture(arrow, "arrow-down", kArrowColor);
    arrow_ = arrow;

    drag->SetActive(false);
    tap->SetActive(false);
    arrow->SetActive(false);
}

// The gesture whose moment has come, if its player has not seen it yet.
Gesture FirstTimeHints::Next() {
    EX_GameManager* gm = Game();
    PlayerController* player = Player(gm);
    if (!gm || !player || levelOver_) return Gesture::None;
    const bool waiting =
        gm->state == STATE::Pause && eng::Engine::Get().FindFirstActive<StartControl>() != nullptr;
    const bool running = gm->state == STATE::Play;
    if ((waiting || running) && !Shown(Gesture::Drag)) return Gesture::Drag;
    if (!running) return Gesture::None;
    if (onWall_) {
        if (!Shown(Gesture::Wall) && WallWaitsForTap()) return Gesture::Wall;
        return Gesture::None;
    }
    if (!Shown(Gesture::Bucket)) {
        if (Bucket* bucket = BucketAhead(player->transform().position().z)) {
            bucket_ = bucket;
            return Gesture::Bucket;
        }
    }
    return Gesture::None;
}

// Whether the showing gesture has been seen to its end.
bool FirstTimeHints::Finished() {
    EX_GameManager* gm = Game();
    PlayerController* player = Player(gm);
    switch (showing_) {
        case Gesture::Drag:
            return runAge_ >= kDragLongest || steered_ >= kDragTaught;
        case Gesture::Bucket: {
            const Bucket* bucket = bucket_.Get();
            return bucketFilled_ || !bucket || !player || age_ >= kBucketLongest ||
                   player->transform().position().z > bucket->transform().position().z;
        }
        case Gesture::Wall:
            return !onWall_ || !WallWaitsForTap();
        case Gesture::None:
            break;
    }
    return false;
}

void FirstTimeHints::Begin(Gesture gesture) {
    showing_ = gesture;
    age_ = runAge_ = steered_ = 0.0f;
    bucketFilled_ = false;
    lastPointerX_ = eng::Input::PointerPosition().x;
    if (drag_) drag_->SetActive(gesture == Gesture::Drag);
    if (tap_) tap_->SetActive(gesture == Gesture::Wall);
    if (arrow_) arrow_->SetActive(gesture == Gesture::Bucket);
}

void FirstTimeHints::End(bool seen) {
    if (seen && eng::Prefs::IsOpen()) eng::Prefs::SetInt(Key(showing_), 1);
    showing_ = Gesture::None;
    bucket_ = nullptr;
    if (drag_) drag_->SetActive(false);
    if (tap_) tap_->SetActive(false);
    if (arrow_) arrow_->SetActive(false);
}

void FirstTimeHints::OnFrame() {
    const float dt = eng::Time::unscaledDeltaTime();
    EX_GameManager* gm = Game();
    if (showing_ == Gesture::None) {
        if (const Gesture next = Next(); next != Gesture::None) Begin(next);
        if (showing_ == Gesture::None) return;
    } else if (!gm || levelOver_) {
        // The level is over (or gone) before the gesture was seen: it comes back next time.
        End(false);
        return;
    }
    age_ += dt;
    if (showing_ == Gesture::Drag && gm->state == STATE::Play) {
        runAge_ += dt;
        const float x = eng::Input::PointerPosition().x;
        if (eng::Input::PointerHeld())
            steered_ += std::abs(x - lastPointerX_) / float(std::max(1, eng::Input::ScreenWidth()));
        lastPointerX_ = x;
    }
    if (Finished()) {
        End(true);
        return;
    }
    Animate(age_);
}

void FirstTimeHints::Animate(float t) {
    const float fade = FadeIn(t);
    const float tau = glm::two_pi<float>();
    switch (showing_) {
        case Gesture::Drag: {
            if (!dragHand_) return;
            dragHand_->anchoredPosition = {kDragSwing * std::sin(tau * t / kDragPeriod), kDragRise};
            dragHandImage_->SetAlpha(fade);
            dragPathImage_->SetAlpha(0.35f * fade);
            break;
        }
        case Gesture::Wall: {
            if (!tapHand_ || !ripple_) return;
            // Down onto the screen in the first fifth of a beat, up again by half of it;
            // the ripple spreads from the touch.
            const float beat = std::fmod(t, kTapPeriod) / kTapPeriod;
            const float lift =
                beat < 0.2f ? 1.0f - beat / 0.2f : std::min(1.0f, (beat - 0.2f) / 0.3f);
            tapHand_->anchoredPosition = {0.0f, 60.0f * lift};
            const float spread = beat < 0.2f ? 0.0f : (beat - 0.2f) / 0.8f;
            ripple_->sizeDelta = glm::vec2(60.0f + 260.0f * spread);
            rippleImage_->SetAlpha(beat < 0.2f ? 0.0f : 0.55f * (1.0f - spread) * fade);
            tapHandImage_->SetAlpha(fade);
            break;
        }
        case Gesture::Bucket: {
            const Bucket* bucket = bucket_.Get();
            if (!bucket || !arrow_) return;
            const float bob = 0.25f * std::sin(tau * t / 0.8f);
            arrow_->transform().SetPosition(bucket->transform().position() + kArrowOffset +
                                            glm::vec3(0.0f, bob, 0.0f));
            // Faces the camera, upright.
            for (eng::GameObject* camera : eng::Engine::Get().FindWithTag("MainCamera"))
                if (camera->activeInHierarchy()) {
                    arrow_->transform().SetRotation(camera->transform().rotation());
                    break;
                }
            arrowImage_->SetAlpha(fade);
            break;
        }
        case Gesture::None:
            break;
    }
}
