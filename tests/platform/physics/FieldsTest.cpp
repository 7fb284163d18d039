/*
 * Checks how physics settings are read from JSON, for good values and for ones that must be
 * rejected. Component fields go through Read, which looks up the type and field in the registry,
 * runs the field's reader and returns its errors, so an empty list means success. The tests then
 * look at the component itself, or cast rays, to see that the value took effect. Layer masks are
 * read directly through their codec.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/assets/Registry.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/Primitives.h"
#include "platform/physics/LayerMask.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

class FieldsTest : public PhysicsTest {
  protected:
    // Reads one designer field of a registered component type; returns the errors.
    std::vector<std::string> Read(Component& c, const char* type, const char* field,
                                  const char* json) {
        // The type is looked up by name and not taken from the component, so the name must match
        // its real class.
        const ComponentType* t = Registry::Get().Find(type);
        EXPECT_NE(t, nullptr) << type;
        // ASSERT_NE cannot be used in a function that returns a value, so the lookup is checked
        // again by hand. The returned list is not empty, so a caller that expects success fails as
        // well.
        if (!t) return {"no type"};
        const FieldInfo* f = t->FindField(field);
        EXPECT_NE(f, nullptr) << field;
        if (!f) return {"no field"};
        LoadContext ctx("test.json");
        f->read(&c, Json::parse(json), ctx);
        return ctx.errors();
    }
};

TEST_F(FieldsTest, ColliderFieldsReadThroughTheirSetters) {
    GameObject* go = Make("gate", {0, 0, 0});
    auto* box = go->AddComponent<BoxCollider>();
    EXPECT_TRUE(Read(*box, "BoxCollider", "isTrigger", "true").empty());
    EXPECT_TRUE(Read(*box, "BoxCollider", "size", "[2, 4, 6]").empty());
    EXPECT_TRUE(Read(*box, "BoxCollider", "center", "[0, 1, 0]").empty());
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size(), glm::vec3(2, 4, 6));
    // The bounds follow from the fields read above: the center moves up by 1, and a height of 4
    // gives an extent of 2.
    EXPECT_NEAR(box->bounds().center.y, 1.0f, 1e-6f);
    EXPECT_NEAR(box->bounds().extents.y, 2.0f, 1e-6f);
    EXPECT_FALSE(Read(*box, "BoxCollider", "size", "[1, \"x\", 1]").empty());

    auto* sphere = go->AddComponent<SphereCollider>();
    EXPECT_TRUE(Read(*sphere, "SphereCollider", "radius", "0.25").empty());
    EXPECT_EQ(sphere->radius(), 0.25f);

    auto* cap = go->AddComponent<CapsuleCollider>();
    EXPECT_TRUE(Read(*cap, "CapsuleCollider", "direction", "\"Z\"").empty());
    EXPECT_TRUE(Read(*cap, "CapsuleCollider", "height", "3").empty());
    EXPECT_EQ(cap->direction(), CapsuleDirection::Z);
    // A height of 3 along Z gives half of it, 1.5, as the extent on that axis.
    EXPECT_NEAR(cap->bounds().extents.z, 1.5f, 1e-6f);
    EXPECT_FALSE(Read(*cap, "CapsuleCollider", "direction", "\"W\"").empty());
}

TEST_F(FieldsTest, MeshColliderTakesMeshAssetsOrInlineMeshes) {
    GameObject* go = Make("ground", {0, 0, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    EXPECT_TRUE(Read(*mc, "MeshCollider", "mesh", "\"builtin:plane\"").empty());
    // The ray starts 1 above the plane and is 2 long, so it passes through y = 0. The point 4.9,
    // 4.9 lies near a corner of the plane, far outside the small triangle used next.
    EXPECT_TRUE(Physics::Raycast({4.9f, 1, 4.9f}, {0, -1, 0}, 2));
    EXPECT_TRUE(Read(*mc, "MeshCollider", "mesh",
                     R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})")
                    .empty());
    // Inside the triangle, since 0.2 + 0.2 is less than 1. The miss at 4.9 then shows that the new
    // mesh replaced the plane and was not added to it.
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 2));
    EXPECT_FALSE(Physics::Raycast({4.9f, 1, 4.9f}, {0, -1, 0}, 2));
    // The only vertex has index 0, so the index 3 is out of range and the mesh must be refused.
    EXPECT_FALSE(
        Read(*mc, "MeshCollider", "mesh", R"({"vertices": [[0,0,0]], "triangles": [0, 0, 3]})")
            .empty());
}

TEST_F(FieldsTest, MeshColliderWithoutAMeshTakesItsObjectsMesh) {
    GameObject* go = Make("patch", {0, 0, 0});
    // The mesh is set before the collider is added, so it is there for the collider to pick up.
    // Both then share the same mesh object.
    go->AddComponent<MeshFilter>()->SetSharedMesh(MakePrimitive("plane"));
    auto* mc = go->AddComponent<MeshCollider>();
    ASSERT_NE(mc->mesh(), nullptr);
    EXPECT_EQ(mc->mesh(), go->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_TRUE(Physics::Raycast({1, 1, 1}, {0, -1, 0}, 2));
}

TEST_F(FieldsTest, RigidbodyConstraintsByNamesOrBits) {
    GameObject* go = Make("player", {0, 0, 0});
    auto* body = go->AddComponent<Rigidbody>();
    struct Case {
        const char* json;
        bool ok;
        RigidbodyConstraints expect;
    };
    // A number is taken as bits, and 126 is 2 + 4 + 8 + 16 + 32 + 64, all six constraints. Bit 1
    // belongs to none of them and is an error. A list may hold only names, so [4] fails although 4
    // alone is a valid bit.
    for (const Case& c :
         {Case{R"("FreezeRotation")", true, RigidbodyConstraints::FreezeRotation},
          Case{R"(["FreezeRotation", "FreezePositionY"])", true,
               RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY},
          Case{"126", true, RigidbodyConstraints::FreezeAll},
          Case{"0", true, RigidbodyConstraints::None}, Case{"1", false, RigidbodyConstraints::None},
          Case{R"("FreezeTime")", false, RigidbodyConstraints::None},
          Case{R"([4])", false, RigidbodyConstraints::None}}) {
        // Cleared for each row, so that flags from the row before cannot make this one pass.
        body->constraints = RigidbodyConstraints::None;
        EXPECT_EQ(Read(*body, "Rigidbody", "constraints", c.json).empty(), c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(body->constraints, c.expect) << c.json;
        }
    }
    EXPECT_TRUE(Read(*body, "Rigidbody", "isKinematic", "true").empty());
    EXPECT_TRUE(Read(*body, "Rigidbody", "velocity", "[0, 0, 3]").empty());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->velocity, glm::vec3(0, 0, 3));
}

TEST_F(FieldsTest, LayerMasksAsBitsOrLayerLists) {
    struct Case {
        const char* json;
        bool ok;
        uint32_t bits;
    };
    // Layers run from 0 to 31, so 32 is refused. The list [3, 8] gives 8 + 256 = 264. Of the
    // negative numbers tried here, -1 stands for all layers and -2 is an error.
    for (const Case& c : {Case{"256", true, 256u}, Case{"[3, 8]", true, (1u << 3) | (1u << 8)},
                          Case{"-1", true, ~0u}, Case{"[]", true, 0u}, Case{"[32]", false, 0},
                          Case{"-2", false, 0}, Case{"\"Ground\"", false, 0}}) {
        LayerMask m;
        LoadContext ctx("test.json");
        EXPECT_EQ(FieldCodec<LayerMask>::Read(Json::parse(c.json), m, ctx), c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(uint32_t(m), c.bits) << c.json;
        }
    }
    EXPECT_TRUE(LayerMask::Layer(8).Contains(8));
    EXPECT_FALSE(LayerMask::Layer(8).Contains(7));
    // Even the full mask must answer false for 32: shifting a 32-bit value by 32 is undefined in
    // C++, so the range has to be checked first.
    EXPECT_FALSE(LayerMask::All().Contains(32));
}

}  // namespace
