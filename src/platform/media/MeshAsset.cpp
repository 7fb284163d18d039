/*
 * Turns a JSON object or a "builtin:" name into a mesh. ReadMesh reads all the fields, checks that
 * the lists agree with one another, and only then derives bounds and any missing normals. LoadMesh
 * sends ordinary paths through the shared asset cache with ReadMesh as the parser, and makes
 * built-in shapes itself, caching them in the same database. The field codec accepts either form.
 */
#include "platform/media/MeshAsset.h"

#include "platform/assets/AssetCodec.h"
#include "platform/media/Primitives.h"

namespace eng {

namespace {

constexpr const char* kBuiltinPrefix = "builtin:";

}  // namespace

bool ReadMesh(const Json& v, Mesh& out, LoadContext& ctx) {
    if (!v.is_object()) {
        ctx.Fail("expected a mesh object");
        return false;
    }
    // Filled locally and moved out on success, so a failed read leaves the caller's mesh
    // untouched.
    Mesh m;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        LoadContext::Scope s(ctx, it.key());
        if (it.key() == "vertices")
            ok = FieldCodec<std::vector<glm::vec3>>::Read(it.value(), m.vertices, ctx) && ok;
        else if (it.key() == "normals")
            ok = FieldCodec<std::vector<glm::vec3>>::Read(it.value(), m.normals, ctx) && ok;
        else if (it.key() == "uv")
            ok = FieldCodec<std::vector<glm::vec2>>::Read(it.value(), m.uv, ctx) && ok;
        else if (it.key() == "triangles")
            ok = FieldCodec<std::vector<uint32_t>>::Read(it.value(), m.triangles, ctx) && ok;
        else if (it.key() == "name")
            ok = FieldCodec<std::string>::Read(it.value(), m.name, ctx) && ok;
        else if (it.key() != "comment") {
            ctx.Fail("unknown mesh field");
            ok = false;
        }
    }
    // The checks below compare lists with each other, which would mislead if one had been only
    // partly read.
    if (!ok) return false;
    if (m.triangles.size() % 3 != 0) {
        LoadContext::Scope s(ctx, "triangles");
        ctx.Fail("the triangle list needs three indices per triangle");
        return false;
    }
    // Every index must be below the vertex count: with 4 vertices, 3 is the highest allowed. The
    // nested scopes put the failing position in the error.
    for (size_t i = 0; i < m.triangles.size(); ++i)
        if (m.triangles[i] >= m.vertices.size()) {
            LoadContext::Scope s(ctx, "triangles");
            LoadContext::Scope si(ctx, std::to_string(i));
            ctx.Fail("vertex index " + std::to_string(m.triangles[i]) + " is past the " +
                     std::to_string(m.vertices.size()) + " vertices");
            return false;
        }
    if (!m.uv.empty() && m.uv.size() != m.vertices.size()) {
        LoadContext::Scope s(ctx, "uv");
        ctx.Fail("needs one uv per vertex");
        return false;
    }
    if (!m.normals.empty() && m.normals.size() != m.vertices.size()) {
        LoadContext::Scope s(ctx, "normals");
        ctx.Fail("needs one normal per vertex");
        return false;
    }
    m.RecalculateBounds();
    // Authored normals are kept; they are computed only when none were given.
    if (m.normals.empty()) m.RecalculateNormals();
    // The recalculations bumped the version, so it goes back to 0 for a newly loaded mesh.
    m.version = 0;
    out = std::move(m);
    return true;
}

MeshPtr LoadMesh(const std::string& path, LoadContext& ctx) {
    // Matches the prefix at position 0 only, so "builtin:" later in a path does not count.
    if (path.rfind(kBuiltinPrefix, 0) != 0)
        return LoadCachedAsset<Mesh>("mesh", path, ReadMesh, ctx);
    AssetDatabase& db = AssetDatabase::Get();
    const std::string key = "mesh:" + path;
    if (auto cached = db.FindCached(key)) return std::static_pointer_cast<Mesh>(cached);
    // "builtin:box" becomes "box", while the cache key stays "mesh:builtin:box".
    const std::string name = path.substr(std::string(kBuiltinPrefix).size());
    MeshPtr mesh = MakePrimitive(name);
    if (!mesh) {
        std::string known;
        for (auto& n : PrimitiveNames()) known += (known.empty() ? "" : ", ") + n;
        ctx.Fail("unknown built-in mesh \"" + name + "\" (known: " + known + ")");
        return nullptr;
    }
    // Reached only with a real mesh, so an unknown name is reported again on each load.
    db.StoreCached(key, mesh);
    return mesh;
}

bool FieldCodec<MeshPtr>::Read(const Json& v, MeshPtr& out, LoadContext& ctx) {
    return ReadAssetField(
        v, out, LoadMesh, ReadMesh,
        "expected a mesh path (\"builtin:box\", \"meshes/x.json\"), a mesh object or null", ctx);
}

}  // namespace eng
