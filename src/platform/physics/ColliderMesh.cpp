/*
 * Produces the mesh for a mesh collider, either generated from a built-in name or read from inline
 * JSON. The reader accepts null, a string or an object, and sets the output only once the whole
 * value has passed its checks, so a failed read leaves the previous mesh in place.
 */
#include "platform/physics/ColliderMesh.h"

namespace eng {

MeshPtr BuiltinColliderMesh(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Splits along the a-c diagonal, so the corners must be given in order around the edge;
        // that order also decides which way the face points.
        m->triangles.insert(m->triangles.end(), {a, b, c, a, c, d});
    };
    if (name == "Cube") {
        // The low three bits of i pick the side on x, y and z: i = 5 (binary 101) is (0.5, -0.5,
        // 0.5).
        for (int i = 0; i < 8; ++i) m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        quad(0, 2, 3, 1);  // -z
        quad(4, 5, 7, 6);  // +z
        quad(0, 4, 6, 2);  // -x
        quad(1, 3, 7, 5);  // +x
        quad(0, 1, 5, 4);  // -y
        quad(2, 6, 7, 3);  // +y
    } else if (name == "Plane") {
        for (int z = 0; z <= 10; ++z)
            for (int x = 0; x <= 10; ++x) m->vertices.push_back({float(x) - 5.0f, 0.0f, float(z) - 5.0f});
        // Rows are 11 vertices long for 10 cells: cell x = 2, z = 1 uses corners 13, 24, 25 and
        // 14.
        for (uint32_t z = 0; z < 10; ++z)
            for (uint32_t x = 0; x < 10; ++x) quad(z * 11 + x, (z + 1) * 11 + x, (z + 1) * 11 + x + 1, z * 11 + x + 1);
    } else if (name == "Quad") {
        m->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
        quad(0, 3, 2, 1);
    } else {
        return nullptr;
    }
    m->RecalculateBounds();
    return m;
}

bool FieldCodec<ColliderMesh>::Read(const Json& v, ColliderMesh& out, LoadContext& ctx) {
    if (v.is_null()) {
        out.mesh = nullptr;
        return true;
    }
    if (v.is_string()) {
        MeshPtr m = BuiltinColliderMesh(v.get<std::string>());
        if (!m) {
            ctx.Fail("unknown built-in mesh \"" + v.get<std::string>() + "\" (expected Cube, Plane or Quad)");
            return false;
        }
        out.mesh = std::move(m);
        return true;
    }
    if (!v.is_object()) {
        ctx.Fail("expected a built-in mesh name or an object with vertices and triangles");
        return false;
    }
    auto m = std::make_shared<Mesh>();
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        LoadContext::Scope s(ctx, it.key());
        if (it.key() == "name") {
            // Read stands before "&& ok" so that later fields are still read, and their errors
            // reported, after one has failed.
            ok = FieldCodec<std::string>::Read(it.value(), m->name, ctx) && ok;
        } else if (it.key() == "vertices") {
            ok = FieldCodec<std::vector<glm::vec3>>::Read(it.value(), m->vertices, ctx) && ok;
        } else if (it.key() == "triangles") {
            ok = FieldCodec<std::vector<uint32_t>>::Read(it.value(), m->triangles, ctx) && ok;
        } else {
            ctx.Fail("unknown field");
            ok = false;
        }
    }
    if (!ok) return false;
    if (m->triangles.size() % 3 != 0) {
        LoadContext::Scope s(ctx, "triangles");
        ctx.Fail("the triangle list needs three indices per triangle");
        return false;
    }
    // Indices are checked after the loop because "triangles" may come before "vertices" in the
    // object. Four vertices allow indices 0 to 3.
    for (size_t i = 0; i < m->triangles.size(); ++i)
        if (m->triangles[i] >= m->vertices.size()) {
            LoadContext::Scope s(ctx, "triangles");
            LoadContext::Scope si(ctx, std::to_string(i));
            ctx.Fail("vertex index out of range");
            return false;
        }
    m->RecalculateBounds();
    out.mesh = std::move(m);
    return true;
}

}  // namespace eng
