// The level catalogue as the game scene holds it: the scene's managers, player,
// camera and interface; every level loads and starts without a complaint; the
// mechanics come in one by one and then mix; every road ends in the finish,
// the soap debris and a run-out of money pickups closed by the final pickup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/CameraFollow.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "framework/EX_TimeManager.h"
#include "framework/GroundScaler.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "player/PlayerController.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/Money.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"
#include "track/SoapGround.h"
#include "track/Traps.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"
#include "ui/StageUIManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The per-level suite runs over indices 0 to 29. The scene may hold more levels than this; those
// are checked for a track of their own but not by the per-level tests.
constexpr int kCatalogueSize = 30;
// The first levels teach one mechanic at a time, each road longer than the last.
constexpr int kTeachingLevels = 12;

// The kinds of thing a level can put on its road.
enum class Piece {
    SizeSoap,
    StrengthSoap,
    Bucket,
    SizeGate,
    StrengthGate,
    // Counted on top of the gate's own kind: a Size gate with an increase of -10 adds both
    // SizeGate and CutGate.
    CutGate,
    // An obstacle counts as exactly one of the next three kinds; Survey tests for movement first,
    // then for a trap above it.
    Obstacle,
    MovingObstacle,
    Trap,
    Dirt,
    Wall
};

// Needs an entry for each key of kIntroducedAt: the names are looked up with at(), which throws on
// a missing one.
const std::map<Piece, const char*> kPieceNames = {{Piece::SizeSoap, "Size soap"},
                                                  {Piece::StrengthSoap, "Strength soap"},
                                                  {Piece::Bucket, "bucket"},
                                                  {Piece::SizeGate, "Size gate"},
                                                  {Piece::StrengthGate, "Strength gate"},
                                                  {Piece::CutGate, "negative gate"},
                                                  {Piece::Obstacle, "obstacle"},
                                                  {Piece::MovingObstacle, "moving obstacle"},
                                                  {Piece::Trap, "trap"},
                                                  {Piece::Dirt, "dirt"},
                                                  {Piece::Wall, "second-phase wall"}};

// The catalogue index at which each piece first appears; none appears earlier.
const std::map<Piece, int> kIntroducedAt = {{Piece::SizeSoap, 0},     {Piece::StrengthSoap, 0},
                                            {Piece::Bucket, 0},       {Piece::SizeGate, 2},
                                            {Piece::StrengthGate, 2}, {Piece::CutGate, 3},
                                            {Piece::Obstacle, 4},     {Piece::MovingObstacle, 5},
                                            {Piece::Trap, 5},         {Piece::Dirt, 6},
                                            {Piece::Wall, 7}};

// From this index on the levels mix what came before.
constexpr int kFirstMix = 8;

// What Survey finds on one track, in plain pointers to objects that the scene owns. Loading
// another level destroys them, so take any number needed from a Road before the next load.
struct Road {
    eng::GameObject* root = nullptr;
    std::multiset<Piece> pieces;
    std::vector<SoapGround*> grounds;
    std::vector<Bucket*> buckets;
    std::vector<SecondPhaseController*> walls;
    std::vector<Finish*> finishes;
    std::vector<Money*> pickups;
    std::vector<eng::GameObject*> strips;  // direct children drawn with the track's ground material
    std::vector<eng::GameObject*> placed;  // everything the player meets, for the reach checks
};

// Visits an object before its children, depth first and including the start. The callback must not
// add or remove children, since the loop goes by index.
void Walk(eng::Transform& t, const std::function<void(eng::GameObject&)>& visit) {
    visit(t.gameObject());
    for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), visit);
}

// Gathers in one walk over the whole tree what the level tests ask about, then takes the ground
// strips from the root's direct children. Things are sorted by the components they carry, not by
// name, so renaming an object doesn't change the result.
Road Survey(eng::GameObject* root) {
    Road road;
    road.root = root;
    // No track gives an empty Road, so callers see empty lists instead of a null being followed
    // here.
    if (!root) return road;
    Walk(root->transform(), [&](eng::GameObject& go) {
        if (auto* g = go.GetComponent<SoapGround>()) {
            road.grounds.push_back(g);
            road.placed.push_back(&go);
            if (g->Type == SoapGroundType::Size) road.pieces.insert(Piece::SizeSoap);
            if (g->Type == SoapGroundType::Strength) road.pieces.insert(Piece::StrengthSoap);
            if (g->Type == SoapGroundType::Dirt) road.pieces.insert(Piece::Dirt);
        }
        if (auto* b = go.GetComponent<Bucket>()) {
            road.buckets.push_back(b);
            road.placed.push_back(&go);
            road.pieces.insert(Piece::Bucket);
        }
        if (auto* gate = go.GetComponent<Gate>()) {
            road.placed.push_back(&go);
            road.pieces.insert(gate->_skill == GateSkills::Size ? Piece::SizeGate
                                                                : Piece::StrengthGate);
            if (gate->_increase < 0) road.pieces.insert(Piece::CutGate);
        }
        if (go.GetComponent<Obstacle>()) {
            road.placed.push_back(&go);
            // The order decides: a moving obstacle under a Traps parent counts as moving, not as a
            // trap.
            if (go.GetComponent<ObstacleMovement>())
                road.pieces.insert(Piece::MovingObstacle);
            else if (go.GetComponentInParent<Traps>())
                road.pieces.insert(Piece::Trap);
            else
                road.pieces.insert(Piece::Obstacle);
        }
        // Walls aren't put into placed, so the reach check passes over them; it tests the road 35
        // past each wall instead.
        if (auto* w = go.GetComponent<SecondPhaseController>()) {
            road.walls.push_back(w);
            road.pieces.insert(Piece::Wall);
        }
        if (auto* f = go.GetComponent<Finish>()) road.finishes.push_back(f);
        if (auto* m = go.GetComponent<Money>()) {
            road.pickups.push_back(m);
            road.placed.push_back(&go);
        }
    });
    // Looks at direct children alone: meshes nested deeper, as parts of other things, would
    // otherwise pass for road.
    for (int i = 0; i < root->transform().childCount(); ++i) {
        eng::GameObject& child = root->transform().GetChild(i)->gameObject();
        // Soap patches are left out because a patch counted as road would hold itself up in the
        // onGround check, even over a gap.
        if (child.GetComponent<eng::MeshRenderer>() && !child.GetComponent<SoapGround>())
            road.strips.push_back(&child);
    }
    return road;
}

// Distances along the road are world z, so things nested in groups, such as the run-out's pickups,
// compare directly with the rest.
float Z(const eng::GameObject* go) {
    return go->transform().position().z;
}
float Z(const eng::Component* c) {
    return c->transform().position().z;
}

// Runs the real game scene with one stored level at a time. Track and the managers need a loaded
// scene, so each test calls LoadWithLevel before it asks for them.
class LevelsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Keeps the settings in memory so that the level numbers stored by the tests don't reach a
        // saved file; an empty return means success.
        ASSERT_EQ(eng::Prefs::OpenInMemory(), "");
        // The build list has to be in place before LoadWithLevel loads scene 0 by its index.
        eng::LoadContext ctx("build list");
        ASSERT_TRUE(eng::InstallBuildList(ctx))
            << (ctx.errors().empty() ? "" : ctx.errors().front());
    }

    // Loads the game scene with `level` stored, as a reload does.
    bool LoadWithLevel(int level) {
        // Stored before the load because the scene takes its level from this value;
        // LoadsAndStartsWithoutComplaint checks that the index arrives.
        eng::Prefs::SetInt("level", level);
        const bool ok = eng::Engine::Get().LoadSceneNow(0);
        for (const auto& e : eng::LastSceneErrors()) ADD_FAILURE() << e;
        return ok;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(kDt);
    }
    // The running level's track, found by the name its template gives it.
    static eng::GameObject* Track() {
        // Each link from the manager to the template root may be absent; a gap gives null, which
        // Survey accepts.
        EX_LevelManager* levels = EX_LevelManager::Instance();
        if (!levels) return nullptr;
        auto level = levels->CurrentLevel();
        if (!level || !level->levelPrefab || !level->levelPrefab->root) return nullptr;
        return eng::Engine::Get().FindObject(level->levelPrefab->root->value("name", ""));
    }
    static std::string LogText() {
        std::string all;
        for (const auto& e : eng::Log::Entries()) all += e.text + "\n";
        return all;
    }
};

TEST_F(LevelsTest, GameSceneHoldsManagersPlayerCameraAndInterface) {
    ASSERT_TRUE(LoadWithLevel(0));
    EX_GameManager* game = EX_GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->PlayerController.Get(), nullptr);
    EXPECT_EQ(game->stageCount, 1);
    ASSERT_NE(EX_LevelManager::Instance(), nullptr);
    EXPECT_NE(eng::Engine::Get().FindFirstActive<EX_TimeManager>(), nullptr);
    EXPECT_NE(EX_UIManager::Instance(), nullptr);
    EXPECT_NE(eng::Engine::Get().FindFirstActive<StageUIManager>(), nullptr);
    EXPECT_NE(eng::Engine::Get().FindFirstActive<CheatManager>(), nullptr);

    auto* follow = eng::Engine::Get().FindFirstActive<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.Get(), &game->PlayerController->gameObject());
    auto cameras = eng::Engine::Get().FindWithTag("MainCamera");
    ASSERT_EQ(cameras.size(), 1u);
    eng::Transform& camera = cameras[0]->transform();
    // The camera hangs under the follower, so its local position and rotation below are the fixed
    // view from the point that follows the player.
    EXPECT_EQ(camera.parent(), &follow->transform());
    const glm::vec3 view = camera.localPosition;
    EXPECT_NEAR(view.x, 2.03f, 1e-4f);
    EXPECT_NEAR(view.y, 7.65f, 1e-4f);
    EXPECT_NEAR(view.z, -6.14f, 1e-4f);
    const glm::vec3 angles = eng::QuatToEuler(camera.localRotation);
    EXPECT_NEAR(angles.x, 32.884f, 1e-2f);
    // This is -11.108 degrees, compared as 348.892 because QuatToEuler gives the angle in the
    // range 0 to 360.
    EXPECT_NEAR(angles.y, 360.0f - 11.108f, 1e-2f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-2f);

    // Paused with the shop open until the start control is pressed.
    Frames(2);
    EXPECT_EQ(game->state, STATE::Pause);
    // The press is queued and takes effect during a tick, so a frame has to pass before the state
    // is read.
    eng::Input::QueuePress("StartButton");
    Frames(1);
    EXPECT_EQ(game->state, STATE::Play);
    EXPECT_TRUE(game->PlayerController->Run().Running());
}

TEST_F(LevelsTest, CatalogueHoldsThirtyTrackTemplates) {
    ASSERT_TRUE(LoadWithLevel(0));
    EX_LevelManager* levels = EX_LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->LevelCount(), kCatalogueSize);
    std::set<std::string> tracks;
    for (int i = 0; i < levels->LevelCount(); ++i) {
        auto level = levels->LoadLevel(i);
        ASSERT_NE(level, nullptr) << i;
        ASSERT_NE(level->levelPrefab, nullptr) << i;
        EXPECT_EQ(level->levelPrefab->path.rfind("templates/tracks/", 0), 0u)
            << level->levelPrefab->path;
        tracks.insert(level->levelPrefab->path);
    }
    EXPECT_EQ(int(tracks.size()), levels->LevelCount()) << "every entry has a track of its own";
}

class EachLevel : public LevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachLevel, LoadsAndStartsWithoutComplaint) {
    ASSERT_TRUE(LoadWithLevel(GetParam()));
    ASSERT_NE(Track(), nullptr);
    Frames(30);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0) << LogText();
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0) << LogText();
    // A stored index that was changed on the way, by clamping or wrapping, would otherwise test
    // the wrong level unnoticed.
    EXPECT_EQ(EX_LevelManager::Instance()->CurrentLevelIndex(), GetParam());
}

TEST_P(EachLevel, BringsItsMechanicsInTurn) {
    const int index = GetParam();
    ASSERT_TRUE(LoadWithLevel(index));
    const Road road = Survey(Track());
    // Wall, at index 7, shows the rule: levels 0 to 6 must have none, level 7 must have at least
    // one, and from 8 on it is free.
    for (const auto& [piece, at] : kIntroducedAt) {
        const char* name = kPieceNames.at(piece);
        if (index < at) {
            EXPECT_EQ(road.pieces.count(piece), 0u) << name << " before its introduction";
        } else if (index == at) {
            EXPECT_GT(road.pieces.count(piece), 0u) << name << " is introduced here";
        }
    }
    if (index >= kFirstMix) {
        std::set<Piece> kinds(road.pieces.begin(), road.pieces.end());
        EXPECT_GE(kinds.size(), 8u) << "a mixed level holds most of the mechanics";
    }
}

TEST_P(EachLevel, EndsInFinishDebrisAndRunOutWithTheFinalPickupLast) {
    ASSERT_TRUE(LoadWithLevel(GetParam()));
    const Road road = Survey(Track());
    ASSERT_EQ(road.finishes.size(), 1u);
    Finish* finish = road.finishes[0];
    ASSERT_NE(finish->_soapDebris.Get(), nullptr);
    EXPECT_EQ(finish->_soapDebris->tag, "SoapDebris");
    const float debrisZ = Z(finish->_soapDebris.Get());
    ASSERT_GT(debrisZ, Z(finish));

    ASSERT_GE(road.pickups.size(), 3u);
    int finals = 0;
    Money* final = nullptr;
    for (Money* m : road.pickups) {
        EXPECT_EQ(m->gameObject().tag, "Money");
        EXPECT_FALSE(m->_moneys.empty());
        eng::Transform* parent = m->transform().parent();
        ASSERT_NE(parent, nullptr);
        // The final pickup is known by its place as last child of its parent. A road pickup that
        // came last in its own parent would count as a second one, so the track's root must not
        // end with a pickup; the run-out group as its last child sees to that.
        if (m->transform().GetSiblingIndex() == parent->childCount() - 1) {
            ++finals;
            final = m;
        }
    }
    // Must hold before the loop below, which follows final; with none found it is still null.
    ASSERT_EQ(finals, 1) << "exactly one final pickup";
    int runOut = 0;
    for (Money* m : road.pickups) {
        if (m != final) {
            EXPECT_LT(Z(m), Z(final)) << "the final pickup closes the run-out";
        }
        // The final pickup's group is the run-out, past the debris; pickups
        // elsewhere lie on the road before the finish.
        if (m->transform().parent() == final->transform().parent()) {
            ++runOut;
            EXPECT_GT(Z(m), debrisZ) << "run-out pickups lie past the debris";
        } else {
            EXPECT_LT(Z(m), Z(finish)) << "road pickups come before the finish";
        }
    }
    EXPECT_GE(runOut, 3);

    // The last stretch fills both columns again after the last pour or wall,
    // so the player meets the debris with a stack: a ground of each kind lies
    // between the last bucket or wall and the finish.
    float lastSpend = -1e9f;
    // Starting far below any road position, lastSpend ends at the furthest bucket or wall. Dirt is
    // left out of the set, so a size of 2 means that both Size and Strength are there; a ground
    // counts by its centre.
    for (Bucket* b : road.buckets) lastSpend = std::max(lastSpend, Z(b));
    for (SecondPhaseController* w : road.walls) lastSpend = std::max(lastSpend, Z(w));
    std::set<SoapGroundType> kinds;
    for (SoapGround* g : road.grounds)
        if (Z(g) > lastSpend && Z(g) < Z(finish) && g->Type != SoapGroundType::Dirt)
            kinds.insert(g->Type);
    EXPECT_EQ(kinds.size(), 2u) << "both kinds of soap before the finish";
}

TEST_P(EachLevel, GroundStripsCarryTheGroundScalerAndHoldTheRoad) {
    ASSERT_TRUE(LoadWithLevel(GetParam()));
    const Road road = Survey(Track());
    ASSERT_FALSE(road.strips.empty());
    std::vector<std::pair<float, float>> spans;
    for (eng::GameObject* strip : road.strips) {
        EXPECT_NE(strip->GetComponent<GroundScaler>(), nullptr) << strip->name;
        // The position is the strip's middle and the z scale its length: a strip at 20 with scale
        // 40 covers 0 to 40. lossyScale takes in the parents' scale, to match the world position.
        const float z = Z(strip), half = strip->transform().lossyScale().z * 0.5f;
        spans.push_back({z - half, z + half});
    }
    std::sort(spans.begin(), spans.end());
    // Both ends count as road; a z in a gap between strips gives false.
    const auto onGround = [&](float z) {
        for (auto [a, b] : spans)
            if (z >= a && z <= b) return true;
        return false;
    };
    EXPECT_TRUE(onGround(0.0f)) << "the player starts on the road";
    PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
    ASSERT_NE(player, nullptr);
    for (eng::GameObject* go : road.placed) {
        const glm::vec3 p = go->transform().position();
        EXPECT_TRUE(onGround(p.z)) << go->name << " at z " << p.z;
        EXPECT_LE(std::fabs(p.x), 5.5f) << go->name;
    }
    // Where walls hand the player back (35 past them) there is road again.
    for (SecondPhaseController* w : road.walls)
        EXPECT_TRUE(onGround(Z(w) + 35.0f)) << w->gameObject().name;
    // Tag and layer are separate settings, so each is checked: the ground's layer has to be in the
    // player's own mask, whatever its tag says.
    for (SoapGround* g : road.grounds) {
        EXPECT_EQ(g->gameObject().tag, "SoapGround");
        EXPECT_TRUE(player->SoapGroundLayer.Contains(g->gameObject().layer))
            << g->gameObject().name;
    }
}

// Tracks without walls and tracks with them have different rules: in the first a bucket must lie
// within reach of the finish, in the second enough buckets must come before the first wall.
TEST_P(EachLevel, BucketsFeedTheFinishOrTheWalls) {
    ASSERT_TRUE(LoadWithLevel(GetParam()));
    const Road road = Survey(Track());
    ASSERT_FALSE(road.buckets.empty());
    ASSERT_EQ(road.finishes.size(), 1u);
    const float finishZ = Z(road.finishes[0]);
    if (road.walls.empty()) {
        // A spilled soap piece slides from 18 to 118 past its bucket; from a
        // bucket 45 or more before the finish it lands well before the player.
        bool feeds = false;
        // With the finish at 300, a bucket from 185 to 255 qualifies; one is enough, and the
        // others may lie elsewhere.
        for (Bucket* b : road.buckets)
            feeds = feeds || (finishZ - Z(b) >= 45.0f && finishZ - Z(b) <= 115.0f);
        EXPECT_TRUE(feeds) << "one bucket's soap reaches the finish bucket";
    } else {
        float firstWall = 1e9f;
        for (SecondPhaseController* w : road.walls) firstWall = std::min(firstWall, Z(w));
        int before = 0;
        // Buckets past the first wall don't count, since the player meets them too late to help
        // there.
        for (Bucket* b : road.buckets) before += Z(b) < firstWall ? 1 : 0;
        EXPECT_GE(before, 2) << "the first wall can reach its second tier";
    }
}

TEST_P(EachLevel, RoadLengthFitsItsPlaceInTheCatalogue) {
    // Running time to the soap debris at the running speed: the run-out, soap
    // grounds and walls add some ten seconds to it in play.
    ASSERT_TRUE(LoadWithLevel(GetParam()));
    const Road road = Survey(Track());
    ASSERT_EQ(road.finishes.size(), 1u);
    const float speed = EX_GameManager::Instance()->PlayerController->_speedForward;
    ASSERT_GT(speed, 0.0f);
    // Distance over speed, with the start at z 0. At a speed of 10, the 12 to 50 seconds would
    // allow debris from 120 to 500.
    const float seconds = Z(road.finishes[0]->_soapDebris.Get()) / speed;
    EXPECT_GE(seconds, 12.0f);
    EXPECT_LE(seconds, 50.0f);
    // Level 0 has nothing before it, and from index 12 on a level needn't be longer than the one
    // before.
    if (GetParam() > 0 && GetParam() < kTeachingLevels) {
        const float finishZ = Z(road.finishes[0]);  // the reload below destroys this road
        ASSERT_TRUE(LoadWithLevel(GetParam() - 1));
        const Road before = Survey(Track());
        ASSERT_EQ(before.finishes.size(), 1u);
        EXPECT_GT(finishZ, Z(before.finishes[0])) << "the roads grow longer along the catalogue";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EachLevel, ::testing::Range(0, kCatalogueSize));

// Goes over the whole catalogue in one test because the two results, how many levels have walls
// and whether some wall starts above tier 1, belong to no single level.
TEST_F(LevelsTest, WallsInAtLeastFourLevelsAndTiersWithinReach) {
    int withWalls = 0;
    bool startsUp = false;
    for (int i = 0; i < kCatalogueSize; ++i) {
        ASSERT_TRUE(LoadWithLevel(i));
        const Road road = Survey(Track());
        withWalls += road.walls.empty() ? 0 : 1;
        for (SecondPhaseController* w : road.walls) {
            EXPECT_GE(w->_squeegeesList.size(), 3u);
            EXPECT_GE(w->_squeegeeLevel, 1);
            startsUp = startsUp || w->_squeegeeLevel > 1;
        }
    }
    EXPECT_GE(withWalls, 4);
    EXPECT_TRUE(startsUp) << "a late wall starts a tier up";
}

}  // namespace
