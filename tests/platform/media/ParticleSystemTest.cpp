/*
 * Drives ParticleSystem and checks its playback state, its count of emitted particles and the
 * reading of its fields. Some tests run engine frames, which also covers awakening, activation and
 * destruction; others call Simulate directly to control the exact steps. Simulate scales the step
 * by the simulation speed, splits it where a cycle ends, and pays out rate and bursts on the way.
 * Stopping ends emission first, and the effect counts as playing until a lifetime has passed,
 * unless it is cleared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "MediaTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/media/ParticleSystem.h"

using namespace eng;

namespace {

class ParticleSystemTest : public media_test::EngineTest {
  protected:
    // Makes an effect that emits nothing by itself, so a count comes from what the test adds.
    // AddComponent and the field writes sit between BeginCreate and EndCreate because playOnAwake
    // is acted on when creation ends; set later, it would come too late.
    ParticleSystem* MakeEffect(bool playOnAwake = false) {
        GameObject* go = Make("fx");
        // Fields first, as the loader does, then the creation hook.
        Engine::Get().BeginCreate();
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->emission.rateOverTime = MinMaxCurve(0.0f);
        Engine::Get().EndCreate();
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstIsAValueCopiedOutAndWrittenBack) {
    ParticleSystem* ps = MakeEffect();
    ps->SetBursts({ParticleBurst{0.2f, MinMaxCurve::Range(5, 8), 3, 0.5f, 0.75f}});
    ParticleBurst b = ps->GetBurst(0);
    // A range read as one constant gives its upper end: 5 to 8 reads as 8, and half of it is the 4
    // expected below. SetConstant also turns the copy's curve into a plain constant.
    b.count.SetConstant(b.count.AsConstant() * 0.5f);
    EXPECT_EQ(ps->GetBurst(0).count.mode(), CurveMode::TwoConstants) << "the copy is not the burst";
    ps->SetBurst(0, b);
    const ParticleBurst now = ps->GetBurst(0);
    EXPECT_EQ(now.count.mode(), CurveMode::Constant);
    EXPECT_FLOAT_EQ(now.count.AsConstant(), 4.0f);
    EXPECT_FLOAT_EQ(now.time, 0.2f);
    EXPECT_EQ(now.cycleCount, 3);
    EXPECT_FLOAT_EQ(now.repeatInterval, 0.5f);
    EXPECT_FLOAT_EQ(now.probability, 0.75f);
}

TEST_F(ParticleSystemTest, MissingBurstLogsAndChangesNothing) {
    ParticleSystem* ps = MakeEffect();
    // Asking for a burst that does not exist still returns a value, with an error in the log.
    // Writing to a missing index must not lengthen the list.
    ParticleBurst b = ps->GetBurst(0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no burst 0"));
    ps->SetBurst(2, b);
    EXPECT_EQ(ps->burstCount(), 0);
}

TEST_F(ParticleSystemTest, PlaybackStates) {
    ParticleSystem* ps = MakeEffect();
    // The lifetime sets how long the effect goes on after Stop, so the frames further down are
    // measured against this one second.
    ps->main.startLifetime = MinMaxCurve(1.0f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    Frame(0.5f);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f) << "paused time stands";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frame(0.25f);
    EXPECT_NEAR(ps->time(), 0.25f, 1e-5);
    ps->Stop();
    // Nothing has been emitted here, as the rate is 0, yet the effect still plays on. The wait
    // follows the start lifetime, not a count of living particles.
    EXPECT_TRUE(ps->isPlaying()) << "particles still live out their lifetime";
    EXPECT_FALSE(ps->isEmitting());
    // Four frames of 0.3 s make 1.2 s, past the 1 s lifetime.
    for (int i = 0; i < 4; ++i) Frame(0.3f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    // Two and not three: the Play that resumed from the pause is not counted as a new start.
    EXPECT_EQ(ps->playCount(), 2u);
    // Clearing drops the remaining lifetime as well, so the effect is stopped at once, without
    // another frame.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, EmitsFromRateAndBursts) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float speed;
        float seconds;
        uint64_t expected;
    };
    // Expected counts follow from the firing times. Three cycles from 0.1 s at 0.2 s intervals
    // fire at 0.1, 0.3 and 0.5: 3 * 5 = 15. A cycle count of 0 repeats without end, at 0, 0.25,
    // 0.5, 0.75 and 1.0: 5 * 2 = 10, which is why that case runs to 1.01 s. In the looping case
    // three cycle starts fall within 11 s: 3 * 4 = 12.
    const Case cases[] = {
        {"rate only", 10, {}, 1, 1.0f, 10},
        {"simulation speed doubles the rate", 10, {}, 2, 1.0f, 20},
        {"simulation speed 0 freezes", 10, {}, 0, 1.0f, 0},
        {"burst at 0 fires once",
         0,
         {ParticleBurst{0.0f, MinMaxCurve(30), 1, 0.01f, 1}},
         1,
         1.0f,
         30},
        {"later burst not reached",
         0,
         {ParticleBurst{2.0f, MinMaxCurve(30), 1, 0.01f, 1}},
         1,
         1.0f,
         0},
        {"three cycles", 0, {ParticleBurst{0.1f, MinMaxCurve(5), 3, 0.2f, 1}}, 1, 1.0f, 15},
        {"endless cycles", 0, {ParticleBurst{0.0f, MinMaxCurve(2), 0, 0.25f, 1}}, 1, 1.01f, 10},
        {"probability 0 never fires",
         0,
         {ParticleBurst{0.0f, MinMaxCurve(30), 1, 0.01f, 0}},
         1,
         1.0f,
         0},
        {"loop repeats bursts",
         0,
         {ParticleBurst{0.0f, MinMaxCurve(4), 1, 0.01f, 1}},
         1,
         11.0f,
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty engine, so the effect of the case before is gone.
        Engine::Get().Clear();
        ParticleSystem* ps = MakeEffect();
        ps->emission.rateOverTime = MinMaxCurve(c.rate);
        ps->SetBursts(c.bursts);
        ps->main.simulationSpeed = c.speed;
        ps->Play();
        // Steps of 0.01 s (100 per second of game time).
        const int steps = int(std::lround(c.seconds * 100));
        // Simulate is called directly, so the effect advances by exactly these steps and no engine
        // frame adds time.
        for (int i = 0; i < steps; ++i) ps->Simulate(0.01f);
        EXPECT_EQ(ps->emittedCount(), c.expected);
    }
}

TEST_F(ParticleSystemTest, EachStepWalksOnlyTheSegmentsItCovers) {
    // Frame steps that float time cannot add exactly: the rest left over after a
    // segment once rounded to a sliver that no longer moved the time, and the loop
    // spun to its bound on most frames.
    struct Case {
        const char* name;
        float duration, speed, dt;
        int frames;
    };
    // In each case a scaled step is shorter than the duration, so a step can cross at most one
    // cycle end.
    const Case cases[] = {
        {"sixtieths on a five second cycle", 5.0f, 1.0f, 1.0f / 60.0f, 1200},
        {"odd speed on an odd cycle", 1.3f, 0.37f, 1.0f / 60.0f, 1200},
        {"fast effect, many wraps", 0.25f, 3.0f, 1.0f / 30.0f, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Clear();
        ParticleSystem* ps = MakeEffect();
        ps->main.duration = c.duration;
        ps->main.simulationSpeed = c.speed;
        ps->emission.rateOverTime = MinMaxCurve(10.0f);
        ps->Play();
        // Summed in double, so the expected total does not pick up the float drift the test is
        // about.
        double covered = 0.0;
        for (int i = 0; i < c.frames; ++i) {
            const float before = ps->time();
            ps->Simulate(c.dt);
            // The wrap is judged in the effect's own time, with the speed applied. In the fast
            // case a step is 0.1 s: from 0.2 it reaches 0.3, past the 0.25 s cycle, so it walks
            // 0.05 s to the end and 0.05 s into the next cycle, two segments.
            const float step = c.dt * c.speed;
            const bool wraps = before + step >= c.duration;
            ASSERT_EQ(ps->lastSimulateSegments(), wraps ? 2 : 1)
                << "frame " << i << " from " << before;
            covered += double(step);
        }
        // The rate is paid in full over the whole run, none lost to the segments.
        EXPECT_NEAR(double(ps->emittedCount()), 10.0 * covered, 1.0);
    }
}

TEST_F(ParticleSystemTest, NonLoopingEffectStopsAfterItsDurationAndLifetime) {
    ParticleSystem* ps = MakeEffect();
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = MinMaxCurve::Range(0.2f, 0.5f);
    ps->Play();
    // 1.1 s is past the duration, so emission has ended, but particles may live until 1.0 + 0.5 =
    // 1.5 s at the longest. The 50 further steps reach 1.6 s.
    for (int i = 0; i < 110; ++i) ps->Simulate(0.01f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, UnseenEffectsPlayOnAndCountNothing) {
    // The same short effect twice, seen and unseen: its playback goes step for
    // step the same, its count stands still while unseen and goes on after.
    struct Seen {
        bool playing, emitting;
        float time;
        uint64_t emitted;
    };
    // 70 steps of 0.0125 s make 0.875 s, past the 0.5 s duration plus the 0.25 s lifetime, so the
    // whole playback is covered. The seen run owes 40 * 0.5 = 20 particles from the rate and 5
    // from the burst.
    auto run = [&](bool unseen) {
        ParticleSystem* ps = MakeEffect();
        ps->main.loop = false;
        ps->main.duration = 0.5f;
        ps->main.startLifetime = MinMaxCurve(0.25f);
        ps->emission.rateOverTime = MinMaxCurve(40.0f);
        ps->SetBursts({ParticleBurst{0.1f, MinMaxCurve(5.0f), 1, 0.0f, 1.0f}});
        ps->Play();
        std::vector<Seen> seen;
        {
            // Unseen works by scope: effects simulated while the object exists count nothing. The
            // optional lets one piece of code run with or without it, and the inner block ends it
            // before the effect is used again.
            std::optional<ParticleSystem::Unseen> scope;
            if (unseen) scope.emplace();
            for (int i = 0; i < 70; ++i) {
                ps->Simulate(0.0125f);
                seen.push_back({ps->isPlaying(), ps->isEmitting(), ps->time(), ps->emittedCount()});
            }
        }
        return std::pair{ps, seen};
    };
    const auto [shown, seen] = run(false);
    const auto [hidden, unseen] = run(true);
    ASSERT_EQ(seen.size(), unseen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(unseen[i].playing, seen[i].playing) << "step " << i;
        EXPECT_EQ(unseen[i].emitting, seen[i].emitting) << "step " << i;
        // Times are compared exactly, since both runs have to take the same arithmetic path, not
        // merely a similar one.
        EXPECT_EQ(unseen[i].time, seen[i].time) << "step " << i;
        EXPECT_EQ(unseen[i].emitted, 0u) << "step " << i;
    }
    EXPECT_GE(seen.back().emitted, 25u) << "the seen one counted its rate and burst";
    EXPECT_TRUE(seen.front().playing && !seen.back().playing) << "the run covers its whole life";
    // Seen again, a restarted effect counts as before.
    hidden->Play();
    // 0.2 s is enough for the rate, and it passes the burst at 0.1 s. The Unseen scope ended
    // inside the run, so this counts.
    hidden->Simulate(0.2f);
    EXPECT_GT(hidden->emittedCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndReactivation) {
    ParticleSystem* ps = MakeEffect(true);
    // Playing begins with the end of creation, before a frame has run.
    EXPECT_TRUE(ps->isPlaying());
    Frame();
    ps->gameObject().SetActive(false);
    // A frame is run after each change of activity before the state is read. Coming back counts as
    // a fresh start, which makes the play count 2.
    Frame();
    EXPECT_TRUE(ps->isStopped()) << "an inactive effect loses its particles";
    ps->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->playCount(), 2u);
}

TEST_F(ParticleSystemTest, ChildrenFollowPlayAndStop) {
    ParticleSystem* parent = MakeEffect();
    // Standing under the parent's transform is what lets the parent's Play and Stop reach this
    // effect.
    GameObject* child = Engine::Get().CreateObject("child", &parent->transform());
    auto* kid = child->AddComponent<ParticleSystem>();
    kid->Stop();
    parent->Play();
    EXPECT_TRUE(kid->isPlaying());
    // The first argument says whether children are included. Play without arguments includes them,
    // as the check above shows.
    parent->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(kid->isPlaying()) << "without children only the effect itself stops";
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(kid->isStopped());
}

TEST_F(ParticleSystemTest, DestroyedEffectReadsAsNone) {
    ParticleSystem* ps = MakeEffect(true);
    Ref<ParticleSystem> ref(ps);
    Engine::Get().Destroy(&ps->gameObject(), 2.0f);
    // The 2 s delay is 120 frames of 1/60 s. After 119 the object must still be there; three more
    // leave a margin for the rounding of the summed frame times.
    for (int i = 0; i < 119; ++i) Frame();
    EXPECT_TRUE(ref);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(ref);
    Frame();  // the frame system no longer visits it
}

TEST_F(ParticleSystemTest, LoadsItsModulesFromFields) {
    GameObject* go = Make();
    // The creation hook waits until the fields are read, or playOnAwake false would arrive after
    // the effect had begun to play.
    Engine::Get().BeginCreate();
    auto* ps = go->AddComponent<ParticleSystem>();
    // The form of the JSON value chooses the curve mode: a pair such as [10, 20] becomes two
    // constants, an object with "curve" becomes a curve. The last two digits of the colour are its
    // alpha: hex 80 is 128, so 128 / 255.
    auto ctx = media_test::ReadFields(*ps, "ParticleSystem", nlohmann::json::parse(R"({
        "main": {"simulationSpeed": 0.5, "startColor": "#FF000080", "playOnAwake": false},
        "emission": {"rateOverTime": {"curve": [[0, 0], [1, 1]], "multiplier": 8},
                     "bursts": [{"time": 0, "count": [10, 20], "cycleCount": 2, "repeatInterval": 0.1}]},
        "shape": {"shapeType": "Box", "scale": [2, 1, 3], "mesh": "builtin:sphere"}
    })"));
    Engine::Get().EndCreate();
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    EXPECT_FLOAT_EQ(ps->main.simulationSpeed, 0.5f);
    EXPECT_NEAR(ps->main.startColor.w, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->emission.rateOverTime.mode(), CurveMode::Curve);
    ASSERT_EQ(ps->burstCount(), 1);
    EXPECT_EQ(ps->GetBurst(0).count.mode(), CurveMode::TwoConstants);
    EXPECT_EQ(ps->GetBurst(0).cycleCount, 2);
    EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Box);
    EXPECT_EQ(ps->shape.scale, glm::vec3(2, 1, 3));
    // The mesh is loaded even though the shape type is Box and does not ask for one.
    ASSERT_TRUE(ps->shape.mesh);
    EXPECT_GT(ps->shape.mesh->vertexCount(), 0);

    // An error inside a list must name the entry by its index, so a designer can find the burst at
    // fault.
    auto bad = media_test::ReadFields(
        *ps, "ParticleSystem",
        nlohmann::json::parse(R"({"emission": {"bursts": [{"count": "many"}]}})"));
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(media_test::Joined(bad).find("/emission/bursts/0/count"), std::string::npos)
        << media_test::Joined(bad);
}

}  // namespace
