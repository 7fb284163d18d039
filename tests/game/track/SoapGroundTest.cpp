/*
 * Checks how a soap ground dresses itself for its kind, by two routes. A tick of the engine runs
 * its start, which sets the sign but leaves the patch's material alone; SetGround(), called
 * without a tick, also sets the patch, the sign's visibility, the bubbles and the collider. The
 * grounds come from the size template with Type overwritten by Make, so what is left unchanged
 * still shows the size look. A last test reads a soap piece's amount from JSON.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "track/SoapGround.h"
#include "track/SoapPiece.h"

namespace {

class SoapGroundTest : public EngineFixture {
  protected:
    // Type has to be set before the first tick, since the sign is chosen then.
    SoapGround* Make(SoapGroundType type) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate("templates/soap_ground_size.json", ctx);
        eng::GameObject* go = eng::Instantiate(tpl, nullptr, ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        SoapGround* g = go->GetComponent<SoapGround>();
        g->Type = type;
        return g;
    }
    static eng::MaterialPtr SignMaterial(SoapGround& g, int piece) {
        return g._signPieces[piece]->GetComponent<eng::Renderer>()->sharedMaterial();
    }
    static eng::MaterialPtr OwnMaterial(SoapGround& g) {
        return g.GetComponent<eng::Renderer>()->sharedMaterial();
    }
};

struct StartCase {
    SoapGroundType type;
    const char* caption;  // nullptr: the caption is hidden
    int signMaterial;     // -1: unchanged
};
class GroundStart : public SoapGroundTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GroundStart, SignFollowsTheKind) {
    const StartCase c = GetParam();
    SoapGround* g = Make(c.type);
    // Text and materials are taken before the tick, as the Null kind is expected to keep them.
    const std::string before = g->_signText->text;
    const eng::MaterialPtr patch = OwnMaterial(*g);
    // Piece 1 stands for both pieces in the unchanged case, which relies on the template giving
    // the two the same material.
    const eng::MaterialPtr sign = SignMaterial(*g, 1);
    eng::Engine::Get().Tick(1.0f / 60);
    if (c.caption) {
        EXPECT_TRUE(g->_signText->gameObject().activeSelf());
        EXPECT_EQ(g->_signText->text, c.caption);
    } else {
        EXPECT_FALSE(g->_signText->gameObject().activeSelf());
        EXPECT_TRUE(g->_moneyIcon->gameObject().activeSelf());
    }
    if (c.type == SoapGroundType::Null) {
        EXPECT_EQ(g->_signText->text, before);
    }
    for (int piece = 0; piece < 2; ++piece)
        EXPECT_EQ(SignMaterial(*g, piece),
                  c.signMaterial < 0 ? sign : g->_signMaterials[c.signMaterial]);
    EXPECT_EQ(OwnMaterial(*g), patch);  // start never changes the patch's material
    EXPECT_TRUE(g->_bubblesParticle->gameObject().activeSelf());
}

// Null expects the size caption because the template already carries it, not because start writes
// it. Dirt has no caption and shows the money icon instead.
INSTANTIATE_TEST_SUITE_P(Table, GroundStart,
                         ::testing::Values(StartCase{SoapGroundType::Size, "尺寸", 0},
                                           StartCase{SoapGroundType::Strength, "力量", 1},
                                           StartCase{SoapGroundType::Dirt, nullptr, 2},
                                           StartCase{SoapGroundType::Null, "尺寸", -1}));

TEST_F(SoapGroundTest, SetGroundOnDirtHidesCaptionAndBubblesAndUsesTheDirtLook) {
    SoapGround* g = Make(SoapGroundType::Dirt);
    g->_sign = false;
    // Marks the old collider: its replacement starts with isTrigger false, so the flag tells the
    // two apart.
    g->GetComponent<eng::MeshCollider>()->isTrigger = true;
    g->SetGround();
    EXPECT_FALSE(g->_signText->gameObject().activeSelf());
    EXPECT_TRUE(g->_moneyIcon->gameObject().activeSelf());
    EXPECT_EQ(OwnMaterial(*g), g->_dirtMaterial);
    EXPECT_EQ(SignMaterial(*g, 0), g->_signMaterials[2]);
    EXPECT_FALSE(g->_signObject->activeSelf());
    EXPECT_FALSE(g->_bubblesParticle->gameObject().activeSelf());
    eng::MeshCollider* fresh = g->GetComponent<eng::MeshCollider>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isTrigger);  // a new collider, not the old one
    EXPECT_EQ(fresh->mesh(), g->GetComponent<eng::MeshFilter>()->sharedMesh());
    // No tick has run since SetGround, so the old collider must be gone at once and not at the end
    // of a frame.
    EXPECT_EQ(g->gameObject().GetComponents<eng::MeshCollider>().size(), 1u);
}

// The bubbles are switched off beforehand so that seeing them active proves SetGround did it. The
// scale differs on each axis, so a swapped or uniform scale would fail.
TEST_F(SoapGroundTest, SetGroundOnSoapSpreadsTheBubblesOverThePatch) {
    SoapGround* g = Make(SoapGroundType::Strength);
    g->transform().localScale = {1.5f, 1.0f, 3.0f};
    g->_bubblesParticle->gameObject().SetActive(false);
    g->SetGround();
    EXPECT_EQ(g->_signText->text, "力量");
    EXPECT_EQ(OwnMaterial(*g), g->_soapGroundMaterials[1]);
    EXPECT_TRUE(g->_signObject->activeSelf());
    EXPECT_TRUE(g->_bubblesParticle->gameObject().activeSelf());
    EXPECT_EQ(g->_bubblesParticle->shape.mesh, g->GetComponent<eng::MeshFilter>()->sharedMesh());
    EXPECT_EQ(g->_bubblesParticle->shape.scale, glm::vec3(1.5f, 1.0f, 3.0f));
}

// With Null the patch keeps its material, but the steps that don't depend on the kind still run:
// _sign false hides the sign, the bubbles come on and the collider is replaced.
TEST_F(SoapGroundTest, SetGroundOnNullStillAppliesSignBubblesAndCollider) {
    SoapGround* g = Make(SoapGroundType::Null);
    g->_sign = false;
    const eng::MaterialPtr patch = OwnMaterial(*g);
    g->GetComponent<eng::MeshCollider>()->isTrigger = true;
    g->SetGround();
    EXPECT_EQ(OwnMaterial(*g), patch);
    EXPECT_FALSE(g->_signObject->activeSelf());
    EXPECT_TRUE(g->_bubblesParticle->gameObject().activeSelf());
    EXPECT_FALSE(g->GetComponent<eng::MeshCollider>()->isTrigger);
    EXPECT_EQ(g->GetComponent<eng::MeshCollider>()->mesh(),
              g->GetComponent<eng::MeshFilter>()->sharedMesh());
}

TEST_F(SoapGroundTest, NoSignPiecesChangeNoSignMaterial) {
    SoapGround* g = Make(SoapGroundType::Strength);
    g->_signPieces.clear();
    const eng::MaterialPtr sign = SignMaterial(*g, 0);
    eng::Engine::Get().Tick(1.0f / 60);
    g->SetGround();
    EXPECT_EQ(g->gameObject()
                  .transform()
                  .Find("Sign/Post")
                  ->gameObject()
                  .GetComponent<eng::Renderer>()
                  ->sharedMaterial(),
              sign);
}

TEST_F(SoapGroundTest, SoapPieceCarriesItsAmountFromTheAsset) {
    eng::LoadContext ctx("test");
    // The extra braces round the component make "components" an array holding one object; without
    // them it would be the object itself.
    nlohmann::json node = {{"name", "Piece"},
                           {"tag", "SoapPiece"},
                           {"components", {{{"type", "SoapPiece"}, {"SoapAmount", 0.75}}}}};
    // The object is built between BeginCreate and EndCreate, and its component is read after the
    // pair has closed.
    eng::Engine::Get().BeginCreate();
    eng::GameObject* go = eng::BuildObject(node, nullptr, ctx);
    eng::Engine::Get().EndCreate();
    ASSERT_TRUE(ctx.ok());
    EXPECT_FLOAT_EQ(go->GetComponent<SoapPiece>()->SoapAmount, 0.75f);
}

}  // namespace
