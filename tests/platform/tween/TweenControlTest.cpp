// Ids, targets, kill, rewind, play and callbacks, including callbacks that change the tween list.
#include "TweenFixture.h"

using namespace eng;

// Controls running tweens by id, by target and by handle, from the test body and from inside their
// own callbacks. Killing drops a tween without its completion callback, while rewinding puts the
// start value back and leaves the tween in the list, paused. A finished tween has already left the
// list when its completion callback runs, so that callback can start or kill others. Most tests
// step in frames of 0.25 s, which makes delays and durations end exactly on a frame.
TEST_F(TweenTest, KillByIdStopsWithoutCompleting) {
    struct Case {
        TweenId kill;
        bool killed;
    };
    // An id must match in kind and in letter case, and an empty id matches nothing. Where nothing
    // matches, Kill returns 0 and the tween runs on to 10 and completes.
    const Case cases[] = {
        {TweenId("Fill"), true}, {TweenId(1), false}, {TweenId("fill"), false}, {TweenId(), false}};
    for (const auto& c : cases) {
        Engine::Get().Clear();
        float v = 0.0f;
        bool completed = false;
        Tweens::To(&v, 10.0f, 1.0f).SetId("Fill").SetEase(Ease::Linear).OnComplete([&] {
            completed = true;
        });
        Advance(0.5f);
        EXPECT_EQ(Tweens::Kill(c.kill), c.killed ? 1 : 0);
        Advance(1.0f);
        EXPECT_NEAR(v, c.killed ? 5.0f : 10.0f, 1e-4f);
        EXPECT_EQ(completed, !c.killed);
    }
}

TEST_F(TweenTest, IntAndStringIdsAreDistinct) {
    float a = 0.0f, b = 0.0f;
    Tweens::To(&a, 1.0f, 1.0f).SetId(1);
    Tweens::To(&b, 1.0f, 1.0f).SetId("1");
    EXPECT_TRUE(Tweens::IsTweening(1));
    EXPECT_TRUE(Tweens::IsTweening("1"));
    EXPECT_EQ(Tweens::Kill(1), 1);
    EXPECT_FALSE(Tweens::IsTweening(1));
    // The tween was tagged with a literal and is found through a separate std::string, so ids
    // match by their text and not by pointer.
    EXPECT_TRUE(Tweens::IsTweening(std::string("1")));
}

TEST_F(TweenTest, KillByIdReachesTweensNotYetStepped) {
    // Two changes under one id in one frame: the first never writes, the second starts from the
    // untouched value.
    float v = 2.0f;
    // With zero duration this would write 10 at its first update if it were not killed.
    Tweens::To(&v, 10.0f, 0.0f).SetId("Rate");
    Tweens::Kill("Rate");
    Tweens::To(&v, 4.0f, 1.0f).SetId("Rate").SetEase(Ease::Linear);
    Advance(0.5f);
    // Starting from the untouched 2, halfway to 4 is 3. Had the first tween written its 10, this
    // would be 7.
    EXPECT_NEAR(v, 3.0f, 1e-4f);
    EXPECT_EQ(Tweens::Count(), 1u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    bool completed = false;
    Tweens::Move(a->transform(), glm::vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    Tweens::Scale(a->transform(), 3.0f, 1.0f);
    Tweens::Move(b->transform(), glm::vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    // Both tweens were started on the transform. Kill is given the transform and IsTweening the
    // object, and both reach the same tweens.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Advance(1.0f);
    EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->transform().position().x, 4.0f, 1e-4f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, RewindReturnsToStartAndWaitsTheDelayAgain) {
    float v = 1.0f;
    int completions = 0;
    Tweens::To(&v, 11.0f, 1.0f).SetId("R").SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    // 0.5 s of delay and 0.5 s of movement: halfway from 1 to 11.
    Advance(1.0f);
    EXPECT_NEAR(v, 6.0f, 1e-4f);
    EXPECT_EQ(Tweens::Rewind("R"), 1);
    EXPECT_EQ(v, 1.0f);  // at once
    Advance(2.0f);
    EXPECT_EQ(v, 1.0f);  // paused
    EXPECT_TRUE(Tweens::IsTweening("R"));
    EXPECT_EQ(Tweens::Play("R"), 1);
    Advance(0.5f);
    EXPECT_EQ(v, 1.0f);  // the delay again
    Advance(0.5f);
    EXPECT_NEAR(v, 6.0f, 1e-4f);  // same start and end as before
    Advance(0.5f);
    EXPECT_EQ(v, 11.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RewindOfATweenStillInItsDelayKeepsItWaiting) {
    float v = 0.0f;
    Tween t = Tweens::To(&v, 10.0f, 1.0f).SetDelay(1.0f).SetEase(Ease::Linear);
    Advance(0.75f);
    t.Rewind();
    t.Play();
    // The full 1 s delay starts over, so 0.75 s later the value is still 0, and another 0.5 s puts
    // it 0.25 s into the movement, at 2.5. Had the earlier wait counted, the value here would
    // already be 5.
    Advance(0.75f);
    EXPECT_EQ(v, 0.0f);
    Advance(0.5f);
    EXPECT_NEAR(v, 2.5f, 1e-4f);
}

TEST_F(TweenTest, RewindByTargetThenPunch) {
    // The pattern used for repeated button presses: old animations back to their start, then a
    // fresh one.
    GameObject* go = Make();
    Tweens::Scale(go->transform(), glm::vec3(0.15f), 0.1f)
        .SetRelative()
        .SetLoops(2, LoopType::Yoyo);
    Engine::Get().Tick(0.05f);
    EXPECT_GT(go->transform().localScale.x, 1.0f);
    // The scale has to be back at exactly 1 before the punch takes it as its base. Otherwise each
    // quick press would start from an enlarged object and leave it larger.
    EXPECT_EQ(Tweens::Rewind(go->transform()), 1);
    EXPECT_EQ(go->transform().localScale, glm::vec3(1.0f));
    Tweens::PunchScale(go->transform(), glm::vec3(0.1f), 0.5f, 10, 1.0f);
    Advance(0.5f, 0.05f);
    EXPECT_NEAR(go->transform().localScale.x, 1.0f, 1e-5f);
    EXPECT_EQ(Tweens::Count(), 1u);  // the rewound one stays, paused
}

TEST_F(TweenTest, RestartPlaysFromTheStart) {
    float v = 0.0f;
    Tween t = Tweens::To(&v, 10.0f, 1.0f).SetEase(Ease::Linear);
    Advance(0.75f);
    // Unlike Rewind, Restart keeps the tween playing; like Rewind, it writes the start value at
    // once.
    t.Restart();
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Advance(0.25f);
    EXPECT_NEAR(v, 2.5f, 1e-4f);
}

TEST_F(TweenTest, PauseAndPlayByHandle) {
    float v = 0.0f;
    Tween t = Tweens::To(&v, 10.0f, 1.0f).SetEase(Ease::Linear);
    Advance(0.25f);
    t.Pause();
    // Time spent paused is not caught up later: 0.25 s before the pause and 0.25 s after it give
    // 5.
    Advance(1.0f);
    EXPECT_NEAR(v, 2.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Advance(0.25f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject* go = Make();
    struct Holder {
        float value = 0.0f;
    } holder;
    int updates = 0, completions = 0;
    Tweens::Move(go->transform(), glm::vec3(1, 2, 3), 1.0f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completions; });
    // The value lives outside the object, but passing `go` as the target ties the tween's life to
    // it.
    Tweens::To(&holder.value, 5.0f, 1.0f, go).OnComplete([&] { ++completions; });
    Tweens::Jump(go->transform(), glm::vec3(5, 0, 0), 2.0f, 1, 1.0f).SetDelay(2.0f).OnComplete([&] {
        ++completions;
    });
    Advance(0.25f);
    EXPECT_EQ(updates, 1);
    const float held = holder.value;
    Engine::Get().DestroyImmediate(go);
    // All three tweens go with the object, including the jump still waiting in its delay. The 3 s
    // that follow would have been enough for each to finish.
    EXPECT_EQ(Tweens::Count(), 0u);
    Advance(3.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(holder.value, held);
}

TEST_F(TweenTest, DestroyAtEndOfFrameStopsBeforeTheNextWrite) {
    GameObject* go = Make();
    int updates = 0;
    Tweens::LocalMoveAxis(go->transform(), 1, 5.0f, 1.0f).OnUpdate([&] { ++updates; });
    Engine::Get().Destroy(go);
    Advance(1.0f);
    EXPECT_EQ(updates, 1);  // the frame of the destroy request still updates it
}

TEST_F(TweenTest, CallbacksRunInOrderAndOnce) {
    float v = 0.0f;
    std::vector<std::string> log;
    Tweens::To(&v, 1.0f, 0.5f)
        .SetDelay(0.25f)
        .OnUpdate([&] { log.push_back("u"); })
        .OnComplete([&] { log.push_back("c"); });
    Advance(2.0f);
    // Updates at 0.25 s (the delay just over), 0.5 s and 0.75 s, then the completion.
    EXPECT_EQ(log, (std::vector<std::string>{"u", "u", "u", "c"}));
}

TEST_F(TweenTest, CompletionMayStartAndKillTweens) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween other = Tweens::To(&c, 10.0f, 5.0f).SetId("other");
    // Declared before the assignment so that the callback can capture the handle by reference; the
    // callback runs only later, when the handle has been filled in.
    Tween first;
    first = Tweens::To(&a, 1.0f, 0.5f).SetId("chain").OnComplete([&] {
        EXPECT_FALSE(first.IsValid());
        EXPECT_FALSE(Tweens::IsTweening("chain"));
        Tweens::Kill("other");
        Tweens::Kill("chain");  // itself, already done: harmless
        Tweens::To(&b, 4.0f, 1.0f).SetId("chain").SetEase(Ease::Linear);
    });
    Advance(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);  // the new tween starts at the next update
    EXPECT_FALSE(other.IsValid());
    EXPECT_TRUE(Tweens::IsTweening("chain"));
    Advance(0.5f);
    EXPECT_NEAR(b, 2.0f, 1e-4f);
}

TEST_F(TweenTest, UpdateCallbackMayKillOrRewindItsOwnTween) {
    float v = 0.0f;
    int completions = 0;
    Tween self;
    // The duration is one frame, so the update callback runs on the very frame that would complete
    // the tween. Killing or rewinding there must still hold back the completion. The value is
    // written before the callback, so the killed tween leaves 1 behind, while the rewound one goes
    // back to 0.
    self = Tweens::To(&v, 1.0f, 0.25f).OnUpdate([&] { self.Kill(); }).OnComplete([&] {
        ++completions;
    });
    float w = 0.0f;
    Tween rewinder;
    rewinder = Tweens::To(&w, 1.0f, 0.25f).OnUpdate([&] { rewinder.Rewind(); }).OnComplete([&] {
        ++completions;
    });
    Advance(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(w, 0.0f);
    EXPECT_FALSE(self.IsValid());
    EXPECT_TRUE(rewinder.IsValid());
}

TEST_F(TweenTest, CallbackMayClearTheEngine) {
    float v = 0.0f, w = 0.0f;
    // The list is emptied while it is being stepped. The second tween must not be stepped
    // afterwards, so `w` stays 0.
    Tweens::To(&v, 1.0f, 0.25f).OnComplete([] { Engine::Get().Clear(); });
    Tweens::To(&w, 1.0f, 1.0f);
    Advance(0.25f);
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_EQ(w, 0.0f);
}

TEST_F(TweenTest, HandleOfAFinishedTweenDoesNothing) {
    float v = 0.0f;
    Tween t = Tweens::To(&v, 1.0f, 0.25f);
    Advance(0.25f);
    EXPECT_FALSE(t.IsValid());
    float w = 0.0f;
    Tween u = Tweens::To(&w, 1.0f, 1.0f);  // may reuse the slot
    t.Kill();
    // If the old handle reached a tween that took over its slot, this delay would keep `w` at 0
    // through the second that follows, and the Kill above would end it.
    t.SetDelay(5.0f);
    EXPECT_TRUE(u.IsValid());
    Advance(1.0f);
    EXPECT_EQ(w, 1.0f);
}
