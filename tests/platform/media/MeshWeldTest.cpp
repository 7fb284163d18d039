/*
 * Checks that WeldEqualVertices joins vertices whose position, normal and uv all match, and
 * redirects the triangles to the ones kept. Most cases start from a square whose two triangles
 * share no vertex, change one value and count what is left. The drawn result must stay the same:
 * indices may change, the values they lead to may not.
 */
#include <gtest/gtest.h>

#include "platform/media/MeshWeld.h"
#include "platform/media/Primitives.h"

using namespace eng;

namespace {

// Two triangles of one square, each with its own three corners.
Mesh SplitSquare() {
    Mesh m;
    const glm::vec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Corners 0 and 2 appear in both triangles, so the six vertices hold two equal pairs and a
    // full weld leaves four.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m.vertices.push_back(p[i]);
        m.normals.emplace_back(0, 1, 0);
        m.uv.emplace_back(p[i].x, p[i].z);
        m.triangles.push_back(uint32_t(m.triangles.size()));
    }
    return m;
}

// Each triangle's corners, in order, as the mesh names them.
std::vector<glm::vec3> Corners(const Mesh& m) {
    std::vector<glm::vec3> out;
    for (uint32_t i : m.triangles) out.push_back(m.vertices[i]);
    return out;
}

TEST(MeshWeldTest, CornersEqualInEveryValueAreJoinedOthersKept) {
    struct Case {
        const char* what;
        void (*change)(Mesh&);  // applied to the first triangle's third corner
        int vertices;
    };
    // Vertex 2 has its twin at vertex 4. Changing one value of it leaves just the pair at corner 0
    // to join: 6 - 1 = 5. Minus zero counts as another value although == calls it equal to zero.
    const Case cases[] = {
        {"all equal", [](Mesh&) {}, 4},
        {"another normal", [](Mesh& m) { m.normals[2] = glm::vec3(0, -1, 0); }, 5},
        {"another uv", [](Mesh& m) { m.uv[2] = glm::vec2(0.5f); }, 5},
        {"minus zero", [](Mesh& m) { m.normals[2].x = -0.0f; }, 5},
    };
    for (const Case& c : cases) {
        Mesh m = SplitSquare();
        c.change(m);
        const Mesh before = m;
        const uint64_t version = m.version;
        WeldEqualVertices(m);
        EXPECT_EQ(m.vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << c.what;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << c.what;
        EXPECT_GT(m.version, version) << c.what << ": renderers upload it again";
        // Every triangle keeps its place and its corners' values.
        ASSERT_EQ(m.triangles.size(), before.triangles.size()) << c.what;
        // Indices are compared through the values they lead to, since the weld renumbers vertices.
        // These checks cannot tell -0 from 0; the vertex count does that.
        for (size_t t = 0; t < m.triangles.size(); ++t) {
            const uint32_t a = m.triangles[t], b = before.triangles[t];
            EXPECT_EQ(m.vertices[a], before.vertices[b]) << c.what << " corner " << t;
            EXPECT_EQ(m.normals[a], before.normals[b]) << c.what << " corner " << t;
            EXPECT_EQ(m.uv[a], before.uv[b]) << c.what << " corner " << t;
        }
    }
}

TEST(MeshWeldTest, ListsOfAnotherLengthLeaveTheMeshAlone) {
    Mesh m = SplitSquare();
    // Five uvs for six vertices cannot be matched up, so nothing is joined and the short list
    // stays as it is.
    m.uv.pop_back();
    WeldEqualVertices(m);
    EXPECT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.uv.size(), 5u);

    Mesh bare = SplitSquare();  // positions only: joined by position
    bare.normals.clear();
    bare.uv.clear();
    WeldEqualVertices(bare);
    EXPECT_EQ(bare.vertexCount(), 4);
    EXPECT_TRUE(bare.normals.empty() && bare.uv.empty());
}

TEST(MeshWeldTest, AGridMeshIsAlreadyShared) {
    MeshPtr box = MakePrimitive("box");
    // The corners are taken as positions in triangle order, which would show a moved or reordered
    // triangle even when the vertex count stays the same.
    const std::vector<glm::vec3> corners = Corners(*box);
    const int vertices = box->vertexCount();
    WeldEqualVertices(*box);
    EXPECT_EQ(box->vertexCount(), vertices) << "each face's corners differ in normal";
    EXPECT_EQ(Corners(*box), corners);
}

}  // namespace
