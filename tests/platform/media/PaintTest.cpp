/*
 * Checks that a sphere brush marks the mask of every surface it cuts, and how much it marks. A
 * test places the brush, advances one step, and reads the mask through At, the running totals or a
 * full scan. PaintableTexture keeps its count and fraction up to date as paint lands, so they are
 * compared with a recount of the bytes. Other tests cover the mapping from world position to
 * texel, the spatial lookup that finds nearby surfaces, and the limits on mask size.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/PaintSphere.h"
#include "platform/media/PaintSystem.h"
#include "platform/media/PaintableTexture.h"

using namespace eng;

namespace {

// A 10 x 10 ground at the origin with a 100 x 100 mask: one texel is 0.1 x 0.1.
class PaintTest : public media_test::EngineTest {
  protected:
    // The base SetUp must run first, because the objects are created in the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        ground = MakeGround(glm::vec3(0.0f), {10, 10}, 100);
        brushObject = Make("brush");
        brush = brushObject->AddComponent<PaintSphere>();
    }
    // Size is the surface in local units along x and z, while texels is the mask resolution on
    // each side. A size of 1 with 8 texels makes each texel 0.125 wide.
    PaintableTexture* MakeGround(glm::vec3 at, glm::vec2 size, int texels) {
        GameObject* g = Make("ground");
        g->transform().localPosition = at;
        auto* t = g->AddComponent<PaintableTexture>();
        t->surfaceSize = size;
        t->SetMaskSize(texels, texels);
        return t;
    }
    // Recounts from the raw bytes, independent of the total the texture keeps, so the two can be
    // checked against each other. Any value above 0 counts as painted, however faint.
    static size_t ScanPainted(const PaintableTexture& t) {
        size_t n = 0;
        for (uint8_t v : t.mask()) n += v > 0;
        return n;
    }
    // The sum of all bytes over the largest possible sum, so a half-strength texel counts about
    // half, unlike in ScanPainted.
    static double ScanFraction(const PaintableTexture& t) {
        double s = 0;
        for (uint8_t v : t.mask()) s += v;
        return s / (255.0 * double(t.mask().size()));
    }
    // One fixed step of 0.02 s.
    static void Step() { Frame(0.02f); }

    // Raw pointers to objects created through the engine. A test that destroys the ground must not
    // touch it afterwards.
    PaintableTexture* ground = nullptr;
    GameObject* brushObject = nullptr;
    PaintSphere* brush = nullptr;
};

// The painted disc is the cut through the sphere at the surface, with radius sqrt(r^2 - h^2). For
// r = 0.5 and h = 0.3 either way that is sqrt(0.25 - 0.09) = 0.4.
TEST_F(PaintTest, PaintsTheCrossSectionWhereTheSphereCutsTheSurface) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float radius;
        bool groundOn, groundActive, brushOn;
        float alpha;
        size_t minTexels, maxTexels;
    };
    const float kPi = 3.14159265f;
    // A disc of r world units covers about pi (10 r)^2 texels.
    auto disc = [&](float r) { return kPi * 100.0f * r * r; };
    // The margins allow for a round disc on square texels: radius 0.5 covers about 78.5 texels and
    // may give 70 to 86. At x = 5.3 the brush still reaches in to 4.8, past the edge at 5, but at
    // 5.6 it stops at 5.1 and misses. The huge brush must fill all 100 x 100 texels, and the far
    // one must not upset the lookup.
    const Case cases[] = {
        {"centred on the surface",
         {0, 0, 0},
         0.5f,
         true,
         true,
         true,
         1,
         size_t(disc(0.5f) * 0.9f),
         size_t(disc(0.5f) * 1.1f)},
        {"above: smaller cut",
         {0, 0.3f, 0},
         0.5f,
         true,
         true,
         true,
         1,
         size_t(disc(0.4f) * 0.85f),
         size_t(disc(0.4f) * 1.15f)},
        {"below counts too",
         {0, -0.3f, 0},
         0.5f,
         true,
         true,
         true,
         1,
         size_t(disc(0.4f) * 0.85f),
         size_t(disc(0.4f) * 1.15f)},
        {"too high to touch", {0, 0.6f, 0}, 0.5f, true, true, true, 1, 0, 0},
        {"texture switched off", {0, 0, 0}, 0.5f, false, true, true, 1, 0, 0},
        {"ground object inactive", {0, 0, 0}, 0.5f, true, false, true, 1, 0, 0},
        {"brush switched off", {0, 0, 0}, 0.5f, true, true, false, 1, 0, 0},
        {"paint alpha 0", {0, 0, 0}, 0.5f, true, true, true, 0, 0, 0},
        {"corner: a quarter",
         {5, 0, 5},
         0.5f,
         true,
         true,
         true,
         1,
         size_t(disc(0.5f) / 4 * 0.8f),
         size_t(disc(0.5f) / 4 * 1.2f)},
        {"over the edge: a sliver",
         {5.3f, 0, 0},
         0.5f,
         true,
         true,
         true,
         1,
         1,
         size_t(disc(0.5f) / 2)},
        {"off the surface", {5.6f, 0, 0}, 0.5f, true, true, true, 1, 0, 0},
        {"far away", {1e7f, 0, -1e7f}, 0.5f, true, true, true, 1, 0, 0},
        {"a brush wider than the level", {0, 0, 0}, 1e6f, true, true, true, 1, 10000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case can change is set again here, including both switches and the mask, so
        // the order of the cases doesn't matter.
        ground->ClearMask();
        ground->SetEnabled(c.groundOn);
        ground->gameObject().SetActive(c.groundActive);
        brush->SetEnabled(c.brushOn);
        brush->radius = c.radius;
        brush->SetPaintColor({1, 1, 1, c.alpha});
        brushObject->transform().localPosition = c.at;
        Step();
        const size_t painted = ground->PaintedTexelCount();
        EXPECT_GE(painted, c.minTexels);
        EXPECT_LE(painted, c.maxTexels);
        EXPECT_EQ(painted, ScanPainted(*ground));
    }
}

// Column is (x + 5) / 0.1 and row is (z + 5) / 0.1, which puts this brush in column 0, row 20.
TEST_F(PaintTest, MaskOrientationAndDiscEdge) {
    brush->radius = 0.5f;
    brushObject->transform().localPosition = {-4.95f, 0, -3.0f};  // column 0, row 20
    Step();
    EXPECT_EQ(ground->At(0, 20), 255);
    EXPECT_EQ(ground->At(4, 20), 255) << "0.45 from the centre";
    EXPECT_EQ(ground->At(5, 20), 0) << "0.55 from the centre";
    EXPECT_EQ(ground->At(0, 24), 255);
    EXPECT_EQ(ground->At(0, 25), 0);
    // Row 79 is the mirror image of row 20 (99 - 20), so paint there would mean the z axis runs
    // backwards.
    EXPECT_EQ(ground->At(0, 79), 0) << "rows run along +z";
}

// The running total must add what each byte really gained, not what the brush offered, or it would
// drift once texels fill up.
TEST_F(PaintTest, PaintedFractionIsKeptAsPaintLands) {
    brush->radius = 1.0f;
    brush->SetPaintColor({1, 1, 1, 0.5f});
    brushObject->transform().localPosition = {0, 0, 0};
    Step();
    const size_t once = ground->PaintedTexelCount();
    // One mask level on one texel is 1 / (255 * 10000), about 4e-7, so this tolerance doesn't let
    // even a single level slip.
    EXPECT_NEAR(ground->PaintedFraction(), ScanFraction(*ground), 1e-12);
    EXPECT_NEAR(ground->PaintedFraction(), once * 128.0 / 255.0 / 10000.0, 1e-9)
        << "half strength: 128 of 255";
    // The brush moves 0.2 along x at a time with radius 1, so the discs overlap heavily and many
    // texels are hit again and again.
    for (int i = 0; i < 20; ++i) {
        brushObject->transform().localPosition = {float(i) * 0.2f - 2.0f, 0, float(i % 5) * 0.3f};
        Step();
    }
    EXPECT_NEAR(ground->PaintedFraction(), ScanFraction(*ground), 1e-12);
    EXPECT_EQ(ground->PaintedTexelCount(), ScanPainted(*ground));
    ground->ClearMask();
    EXPECT_EQ(ground->PaintedFraction(), 0.0);
    EXPECT_EQ(ground->PaintedTexelCount(), 0u);
    // Repeated half-strength paint saturates at 255, never wraps.
    brushObject->transform().localPosition = {0, 0, 0};
    // Two additions of 128 make 256, which would wrap to 0 in a byte.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(ground->At(50, 50), 255);
}

// The 100 columns now span 20 world units, 0.2 each, while rows stay 0.1 wide. Column 51 is
// centred 0.3 from the brush and gets paint; column 53 is centred 0.7 away, outside the radius of
// 0.5. Swapped axes or an ignored scale would fail one of these checks.
TEST_F(PaintTest, RotatedAndScaledGround) {
    ground->transform().SetLocalEulerAngles({0, 90, 0});  // local z turns to world +x
    ground->transform().localScale = {2, 1, 1};           // local x is 20 world units long
    ground->BoundsChanged();
    brush->radius = 0.5f;
    brushObject->transform().localPosition = {3, 0, 0};  // local z = 3: row 80, column 50
    Step();
    EXPECT_EQ(ground->At(50, 80), 255);
    EXPECT_EQ(ground->At(50, 84), 255);
    EXPECT_EQ(ground->At(50, 86), 0);
    EXPECT_EQ(ground->At(51, 80), 255) << "half as many texels per unit along the stretched x";
    EXPECT_EQ(ground->At(53, 80), 0);
}

// No surfaceSize is set, so the surface comes from the mesh: the top of the unit box at y = 0.5, 1
// x 1 in size. From the box centre a radius of 0.4 falls 0.1 short of it.
TEST_F(PaintTest, SurfaceFromMeshBoundsTopFace) {
    Engine::Get().DestroyImmediate(&ground->gameObject());
    GameObject* box = Make("box");
    LoadContext ctx;
    box->AddComponent<MeshFilter>()->SetSharedMesh(LoadMesh("builtin:box", ctx));
    auto* tex = box->AddComponent<PaintableTexture>();
    tex->SetMaskSize(10, 10);
    brush->radius = 0.4f;
    brushObject->transform().localPosition = {0, 0, 0};  // the top face is 0.5 up
    Step();
    EXPECT_EQ(tex->PaintedTexelCount(), 0u);
    brushObject->transform().localPosition = {0, 0.5f, 0};
    Step();
    EXPECT_EQ(tex->At(5, 5), 255);
    // The corner texel is centred about 0.64 from the middle (0.45 along both axes), beyond the
    // 0.4 radius.
    EXPECT_EQ(tex->At(0, 0), 0);
}

// Grounds stand 2 units apart along z, so the one at z = 1000 is number 500. Its neighbours begin
// 1.5 units from the brush, far beyond the radius of 0.3, and must stay clean.
TEST_F(PaintTest, FindsNearbyTexturesAmongMany) {
    std::vector<PaintableTexture*> row;
    for (int i = 0; i < 2000; ++i) row.push_back(MakeGround({0, 0, float(i) * 2.0f}, {1, 1}, 8));
    brush->radius = 0.3f;
    brushObject->transform().localPosition = {0, 0, 1000.0f};
    Step();
    // The lookup may return more than the brush touches, so the test bounds the number of
    // candidates and requires the right one among them, not an exact list.
    const auto near = PaintSystem::TexturesNear({0, 0, 1000.0f}, 0.3f);
    EXPECT_LE(near.size(), 10u) << "the grid hands out a few neighbours, not the whole level";
    EXPECT_NE(std::find(near.begin(), near.end(), row[500]), near.end());
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(row[size_t(i)]->PaintedTexelCount() > 0, i == 500) << "ground " << i;
    EXPECT_EQ(ground->PaintedTexelCount(), 0u);
}

TEST_F(PaintTest, MovedAndDestroyedGrounds) {
    brush->radius = 0.5f;
    Step();  // the ground is indexed at the origin
    // Only the position changes and nothing is told about it, so the step itself has to notice the
    // move before it looks for surfaces.
    ground->transform().localPosition = {100, 0, 0};
    brushObject->transform().localPosition = {100, 0, 0};
    Step();
    EXPECT_GT(ground->PaintedTexelCount(), 0u) << "a moved ground is found where it is now";
    Engine::Get().Destroy(&ground->gameObject());
    Step();
    Step();  // nothing left to paint, nothing dangling
    // Asks at the ground's last position, where a leftover entry in the index would turn up.
    EXPECT_TRUE(PaintSystem::TexturesNear({100, 0, 0}, 1.0f).empty());
}

// JSON and code treat bad sizes differently: a rejected field keeps its old value, while
// SetMaskSize logs an error and clamps to the range 1 to 8192.
TEST_F(PaintTest, FieldsFromJson) {
    auto* t = Make()->AddComponent<PaintableTexture>();
    auto ctx = media_test::ReadFields(
        *t, "PaintableTexture",
        nlohmann::json::parse(
            R"({"maskWidth": 64, "maskHeight": 32, "surfaceSize": [4, 2], "surfaceCenter": [0, 0.1, 0]})"));
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    EXPECT_EQ(t->mask().size(), 64u * 32u);
    EXPECT_EQ(t->LocalSurface().size, glm::vec2(4, 2));
    auto* s = Make()->AddComponent<PaintSphere>();
    auto ctx2 = media_test::ReadFields(
        *s, "PaintSphere",
        nlohmann::json::parse(R"({"paintColor": [1, 1, 1, 0.25], "radius": 0.2})"));
    ASSERT_TRUE(ctx2.ok()) << media_test::Joined(ctx2);
    EXPECT_FLOAT_EQ(s->GetPaintColor().w, 0.25f);
    s->transform().localScale = {2, 3, 1};
    // The largest scale axis counts: 0.2 * 3 = 0.6.
    EXPECT_FLOAT_EQ(s->WorldRadius(), 0.6f);
    // One value below the range, one above it and one that isn't a whole number.
    for (const char* bad :
         {R"({"maskWidth": 0})", R"({"maskHeight": 9000})", R"({"maskWidth": 1.5})"}) {
        auto c = media_test::ReadFields(*t, "PaintableTexture", nlohmann::json::parse(bad));
        EXPECT_FALSE(c.ok()) << bad;
    }
    EXPECT_EQ(t->maskWidth(), 64) << "a rejected value leaves the field alone";
    // Both arguments are out of range, one at each end, so a single call shows both clamps.
    t->SetMaskSize(0, 100000);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "out of range"));
    EXPECT_EQ(t->maskWidth(), 1);
    EXPECT_EQ(t->maskHeight(), 8192);
}

}  // namespace
