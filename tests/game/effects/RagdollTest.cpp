/*
 * Checks how switching a character between animation and physics flips the kinematic flags of its
 * bodies and its animator. The fixture builds a chain of root, hips and arm with a body on each,
 * all kinematic at first. Tests switch it through the game manager or call the ragdoll code
 * directly, and the root's body is expected to end up opposite to the limbs.
 */
#include "../framework/SpineFixture.h"
#include "effects/Ragdoll.h"
#include "framework/EX_GameManager.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"

using eng::Engine;
using eng::Rigidbody;

namespace {

class RagdollTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        Engine& e = Engine::Get();
        root = e.CreateObject("Character");
        rootBody = root->AddComponent<Rigidbody>();
        animator = root->AddComponent<eng::Animator>();
        eng::GameObject* hips = e.CreateObject("Hips", &root->transform());
        hipsBody = hips->AddComponent<Rigidbody>();
        eng::GameObject* arm = e.CreateObject("Arm", &hips->transform());
        // An inactive limb shows that the switch reaches disabled objects too; a search through
        // active children alone would leave this body kinematic.
        arm->SetActive(false);
        armBody = arm->AddComponent<Rigidbody>();
        for (Rigidbody* b : {rootBody, hipsBody, armBody}) b->isKinematic = true;
        gm = e.CreateObject("Game")->AddComponent<EX_GameManager>();
    }
    eng::GameObject* root = nullptr;
    Rigidbody *rootBody = nullptr, *hipsBody = nullptr, *armBody = nullptr;
    eng::Animator* animator = nullptr;
    EX_GameManager* gm = nullptr;
};

TEST_F(RagdollTest, RagdollHandsTheLimbsToPhysicsAndKeepsTheRootKinematic) {
    gm->CharacterRagdoll(&root->transform());
    EXPECT_FALSE(hipsBody->isKinematic);
    EXPECT_FALSE(armBody->isKinematic);
    EXPECT_TRUE(rootBody->isKinematic);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(RagdollTest, UnRagdollIsTheMirrorImage) {
    // Ragdolling first frees the limbs and turns the animator off, so the checks on them below
    // cannot pass on the starting state.
    gm->CharacterRagdoll(&root->transform());
    gm->CharacterUnRagdoll(&root->transform());
    EXPECT_TRUE(hipsBody->isKinematic);
    EXPECT_TRUE(armBody->isKinematic);
    EXPECT_FALSE(rootBody->isKinematic);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(RagdollTest, ARootWithoutBodyOrAnimatorOnlySwitchesItsChildren) {
    eng::GameObject* rig = Engine::Get().CreateObject("Rig");
    // Below Rig the character is an ordinary child: its body is released like a limb's.
    root->transform().SetParent(&rig->transform());
    Ragdoll::Enable(&rig->transform());
    EXPECT_FALSE(rootBody->isKinematic);
    EXPECT_FALSE(hipsBody->isKinematic);
    EXPECT_TRUE(animator->enabled()) << "only the root's own animator is switched";
}

}  // namespace
