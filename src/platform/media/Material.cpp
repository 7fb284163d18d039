/*
 * Stores a material's named colours and floats in small lists searched from the front, and builds
 * materials from JSON. The setters overwrite an existing entry or append a new one, then bump the
 * version. ReadMaterial fills a local material through those same setters and copies it out at the
 * end. LoadMaterial and the field codec both hand ReadMaterial to the shared asset helpers, so a
 * material file and an inline object follow the same rules.
 */
#include "platform/media/Material.h"

#include "platform/assets/AssetCodec.h"

namespace eng {

namespace {

// Returns a pointer into the list, or null when the key is absent. Appending to the list may move
// its entries, so the pointer must not be kept across a setter that adds a name.
template <class V>
V* FindIn(std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}
template <class V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

// A null shader is replaced before its colours are copied, so the body can read shader_ without a
// check.
Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {
    colors_ = shader_->colors;
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : Shader::Default();
    // Only missing names are filled in. If "_Color" is already red, it stays red whatever the new
    // shader's default is, and colours that only the old shader had also stay.
    for (auto& [k, v] : shader_->colors)
        if (!HasColor(k)) colors_.emplace_back(k, v);
    ++version;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    const glm::vec4* c = FindIn(colors_, property);
    return c ? *c : glm::vec4(0.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& c) {
    if (glm::vec4* slot = FindIn(colors_, property))
        *slot = c;
    else
        colors_.emplace_back(std::string(property), c);
    ++version;
}

bool Material::HasColor(std::string_view property) const {
    return FindIn(colors_, property) != nullptr;
}

float Material::GetFloat(std::string_view property) const {
    const float* f = FindIn(floats_, property);
    return f ? *f : 0.0f;
}

void Material::SetFloat(std::string_view property, float v) {
    if (float* slot = FindIn(floats_, property))
        *slot = v;
    else
        floats_.emplace_back(std::string(property), v);
    ++version;
}

bool Material::HasFloat(std::string_view property) const {
    return FindIn(floats_, property) != nullptr;
}

bool ReadMaterial(const Json& v, Material& out, LoadContext& ctx) {
    if (!v.is_object()) {
        ctx.Fail("expected a material object");
        return false;
    }
    // Field errors clear this flag but do not stop the reading, so one pass reports every bad
    // field it meets.
    bool ok = true;
    Material m;
    // The shader is handled ahead of the other fields because assigning a fresh Material replaces
    // everything in m. Done inside the loop below, it would wipe any property visited earlier.
    if (auto it = v.find("shader"); it != v.end()) {
        LoadContext::Scope s(ctx, "shader");
        std::string shaderName;
        if (FieldCodec<std::string>::Read(*it, shaderName, ctx)) {
            if (const Shader* sh = Shader::TryFind(shaderName)) {
                m = Material(sh);
            } else {
                std::string known;
                // Lists the known shader names with ", " between them and none before the first.
                for (auto& sh2 : Shader::All()) known += (known.empty() ? "" : ", ") + sh2.name;
                ctx.Fail("unknown shader \"" + shaderName + "\" (known: " + known + ")");
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        LoadContext::Scope s(ctx, key);
        // The shader was dealt with above, and a comment is accepted without being read.
        if (key == "shader" || key == "comment") continue;
        if (key == "name") {
            // Read stands to the left of && so that it still runs, and reports its own errors,
            // after an earlier field has failed.
            ok = FieldCodec<std::string>::Read(it.value(), m.name, ctx) && ok;
        } else if (key == "color") {
            // Shorthand for "_Color". If "colors" names "_Color" as well, the one visited last
            // wins.
            glm::vec4 c;
            if (FieldCodec<glm::vec4>::Read(it.value(), c, ctx))
                m.SetColor(c);
            else
                ok = false;
        } else if (key == "colors" || key == "floats") {
            if (!it.value().is_object()) {
                ctx.Fail("expected an object of property names");
                ok = false;
                continue;
            }
            for (auto p = it.value().begin(); p != it.value().end(); ++p) {
                LoadContext::Scope ps(ctx, p.key());
                if (key == "colors") {
                    glm::vec4 c;
                    if (FieldCodec<glm::vec4>::Read(p.value(), c, ctx))
                        m.SetColor(p.key(), c);
                    else
                        ok = false;
                } else {
                    float f = 0;
                    if (FieldCodec<float>::Read(p.value(), f, ctx))
                        m.SetFloat(p.key(), f);
                    else
                        ok = false;
                }
            }
        } else if (key == "texture") {
            ok = FieldCodec<std::string>::Read(it.value(), m.mainTexture, ctx) && ok;
        } else if (key == "tiling") {
            ok = FieldCodec<glm::vec2>::Read(it.value(), m.mainTextureScale, ctx) && ok;
        } else if (key == "offset") {
            ok = FieldCodec<glm::vec2>::Read(it.value(), m.mainTextureOffset, ctx) && ok;
        } else {
            ctx.Fail("unknown material field");
            ok = false;
        }
    }
    // The setters above counted up the version, so loading is not left looking like a change: a
    // material with three properties would otherwise start at 3.
    m.version = 0;
    // Runs after errors too: out then holds the fields that could be read, and the false result
    // tells the caller that some could not.
    out = m;
    return ok;
}

MaterialPtr LoadMaterial(const std::string& path, LoadContext& ctx) {
    return LoadCachedAsset<Material>("material", path, ReadMaterial, ctx);
}

bool FieldCodec<MaterialPtr>::Read(const Json& v, MaterialPtr& out, LoadContext& ctx) {
    return ReadAssetField(v, out, LoadMaterial, ReadMaterial,
                          "expected a material path, a material object or null", ctx);
}

}  // namespace eng
