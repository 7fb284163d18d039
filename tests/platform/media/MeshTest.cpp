/*
 * Checks where meshes come from and what happens when they change. Built-in shapes and JSON files
 * both go through LoadMesh, which hands the same mesh to each caller asking for the same name. A
 * MeshFilter draws that shared mesh until mesh() is first called, and from then on a copy of its
 * own. Changing vertices is one step, and bounds and normals are then recalculated by explicit
 * calls, while tangents are brought up to date when read. Bad input must leave an error and no
 * mesh.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/Primitives.h"

using namespace eng;

namespace {

class MeshTest : public media_test::AssetTest {};

TEST_F(MeshTest, PrimitivesHaveTheirSizeAndOutwardNormals) {
    struct Case {
        const char* name;
        // Half sizes, measured from the centre: the plane's 5 means 10 units across, the
        // cylinder's 1.0 means 2 units tall.
        glm::vec3 extents;
    };
    const Case cases[] = {
        {"box", {0.5f, 0.5f, 0.5f}},      {"plane", {5.0f, 0.0f, 5.0f}},
        {"quad", {0.5f, 0.5f, 0.0f}},     {"sphere", {0.5f, 0.5f, 0.5f}},
        {"cylinder", {0.5f, 1.0f, 0.5f}}, {"capsule", {0.5f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadContext ctx;
        MeshPtr m = LoadMesh(std::string("builtin:") + c.name, ctx);
        ASSERT_TRUE(m) << media_test::Joined(ctx);
        // Comparing the pointers shows that the second load returns the same mesh, not an equal
        // one.
        EXPECT_EQ(m, LoadMesh(std::string("builtin:") + c.name, ctx)) << "shared per name";
        EXPECT_NEAR(glm::length(m->bounds.center), 0.0f, 1e-5);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->bounds.extents[i], c.extents[i], 1e-4) << "axis " << i;
        }
        ASSERT_GT(m->triangleCount(), 0);
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        EXPECT_EQ(m->tangents().size(), m->vertices.size());
        // Every face's winding normal points away from the centre (or along the
        // authored normal for flat shapes).
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            const glm::vec3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                            cc = m->vertices[m->triangles[t + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. A positive dot product with the first corner's normal means
            // winding and normal agree; a triangle without area gives 0 and fails too.
            const glm::vec3 face = glm::cross(b - a, cc - a);
            ASSERT_GT(glm::dot(face, m->normals[m->triangles[t]]), 0.0f) << "triangle " << t / 3;
        }
        if (std::string(c.name) == "plane") {
            EXPECT_EQ(m->vertexCount(), 121);
        }
    }
    // An unknown name gives a null mesh here; LoadMesh is the one that reports it to a context.
    EXPECT_EQ(MakePrimitive("torus"), nullptr);
}

TEST_F(MeshTest, RecalculatedNormalsOfTheBoxPointOutward) {
    MeshPtr box = MakePrimitive("box");
    box->RecalculateNormals();
    // The box is centred on the origin, so a vertex's position also points outward. For the corner
    // (0.5, 0.5, 0.5) on the +x face the dot product is 0.5.
    for (size_t i = 0; i < box->vertices.size(); ++i)
        EXPECT_GT(glm::dot(box->normals[i], box->vertices[i]), 0.0f) << "vertex " << i;
}

TEST_F(MeshTest, OwnCopyOnFirstUseLeavesTheSharedMeshAlone) {
    LoadContext ctx;
    MeshPtr shared = LoadMesh("builtin:plane", ctx);
    auto* fa = Make("a")->AddComponent<MeshFilter>();
    auto* fb = Make("b")->AddComponent<MeshFilter>();
    fa->SetSharedMesh(shared);
    fb->SetSharedMesh(shared);
    EXPECT_FALSE(fa->HasOwnMesh());
    // mesh() makes the copy, while sharedMesh() just reads what is drawn. Code that only wants to
    // look should use the latter, or each object ends up with its own mesh.
    MeshPtr own = fa->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(fa->mesh(), own) << "one copy, kept";
    EXPECT_EQ(fa->sharedMesh(), own) << "the object now draws its own";

    // Press vertex 0 down, as the soap-ground groove does, and recalculate.
    auto verts = own->vertices;
    // The version is how a holder of the mesh learns that it changed, so it has to grow with an
    // edit.
    const uint64_t v0 = own->version;
    verts[0].y = -1.0f;
    own->SetVertices(verts);
    own->RecalculateBounds();
    own->RecalculateNormals();
    EXPECT_GT(own->version, v0);
    EXPECT_FLOAT_EQ(own->bounds.min().y, -1.0f);
    EXPECT_FLOAT_EQ(own->bounds.max().y, 0.0f);
    EXPECT_NE(own->normals[0], glm::vec3(0, 1, 0)) << "the dent tilts its normal";
    // The other filter still draws the shared plane, so neither its vertices nor its bounds may
    // follow the dent.
    EXPECT_FLOAT_EQ(shared->vertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(shared->bounds.extents.y, 0.0f);
    EXPECT_EQ(fb->sharedMesh(), shared);
}

TEST_F(MeshTest, TangentsFollowTheLatestChange) {
    MeshPtr m = MakePrimitive("plane");
    // Held as a copy, since later calls to tangents() give new values and the flat ones are needed
    // for comparison.
    const std::vector<glm::vec4> flat = m->tangents();
    ASSERT_EQ(flat.size(), m->vertices.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(glm::length(glm::vec3(flat[i])), 1.0f, 1e-5) << "vertex " << i;
        EXPECT_NEAR(glm::dot(glm::vec3(flat[i]), m->normals[i]), 0.0f, 1e-5) << "vertex " << i;
        // The w part gives the side on which the bitangent lies; it is +1 for the plane's uv
        // layout.
        EXPECT_EQ(flat[i].w, 1.0f);
    }

    // A dent tilts the normal, and the tangent with it, once asked for again.
    auto verts = m->vertices;
    verts[0].y = -1.0f;
    m->SetVertices(verts);
    m->RecalculateNormals();
    EXPECT_NE(m->tangents()[0], flat[0]);
    EXPECT_NEAR(glm::dot(glm::vec3(m->tangents()[0]), m->normals[0]), 0.0f, 1e-5);

    m->uv.clear();
    // Clearing the uv list directly tells the mesh nothing, so MarkChanged has to follow for the
    // tangents to be worked out again. Without uvs there is no direction to derive, and each
    // vertex gets the fixed tangent along x.
    m->MarkChanged();
    for (const glm::vec4& t : m->tangents()) EXPECT_EQ(t, glm::vec4(1, 0, 0, 1));
}

TEST_F(MeshTest, EmptyFilterGivesAnEmptyOwnMesh) {
    auto* f = Make()->AddComponent<MeshFilter>();
    // Asking a filter without a mesh for its own gives an empty mesh instead of null, so a caller
    // can fill it straight away.
    ASSERT_TRUE(f->mesh());
    EXPECT_EQ(f->mesh()->vertexCount(), 0);
}

TEST_F(MeshTest, MeshFilesAndFields) {
    // The winding decides the normal: the edges (0,0,1) and (1,0,0) have the cross product
    // (0,1,0), so the triangle faces up. The file leaves the normals out to have them calculated.
    Write("meshes/tri.json", R"({"vertices": [[0,0,0], [0,0,1], [1,0,0]], "triangles": [0, 1, 2],
                                 "uv": [[0,0], [0,1], [1,0]]})");
    auto* f = Make()->AddComponent<MeshFilter>();
    auto ctx = media_test::ReadFields(*f, "MeshFilter",
                                      nlohmann::json::parse(R"({"mesh": "meshes/tri.json"})"));
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    const MeshPtr& m = f->sharedMesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->triangleCount(), 1);
    ASSERT_EQ(m->normals.size(), 3u);
    EXPECT_NEAR(m->normals[0].y, 1.0f, 1e-6) << "normals recalculated when absent";
    EXPECT_EQ(m->bounds.extents, glm::vec3(0.5f, 0.0f, 0.5f));
    // A direct load by path must give the very mesh the field reader put on the filter.
    LoadContext again;
    EXPECT_EQ(LoadMesh("meshes/tri.json", again), m);
}

TEST_F(MeshTest, BadMeshesAreRejected) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // Each text is a fragment of the expected error. Two indices do not make a triangle, index 3
    // lies past a single vertex, and a position with two numbers is reported by its path in the
    // JSON.
    const Case cases[] = {
        {R"({"mesh": "builtin:torus"})", "unknown built-in mesh \"torus\""},
        {R"({"mesh": {"vertices": [[0,0,0]], "triangles": [0, 0]}})", "three indices"},
        {R"({"mesh": {"vertices": [[0,0,0]], "triangles": [0, 0, 3]}})", "past the 1 vertices"},
        {R"({"mesh": {"vertices": [[0,0,0]], "uv": [[0,0],[1,1]]}})", "one uv per vertex"},
        {R"({"mesh": {"vertices": [[0,0]]}})", "/mesh/vertices/0"},
        {R"({"mesh": {"verts": []}})", "unknown mesh field"},
        {R"({"mesh": 3})", "expected a mesh path"},
        {R"({"mesh": "meshes/none.json"})", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto* f = Make()->AddComponent<MeshFilter>();
        auto ctx = media_test::ReadFields(*f, "MeshFilter", nlohmann::json::parse(c.json));
        EXPECT_FALSE(ctx.ok());
        EXPECT_NE(media_test::Joined(ctx).find(c.expect), std::string::npos)
            << media_test::Joined(ctx);
        // A failed read leaves the filter without a mesh, not with a partly read one.
        EXPECT_EQ(f->sharedMesh(), nullptr);
    }
}

}  // namespace
