#pragma once
// Surface settings the renderer draws with: a shader, named colour properties
// ("_Color" is the main colour), named floats and the main texture with its
// tiling. Materials loaded from assets are shared; renderers hand out their own
// copies for changes (see Renderer).
//
// Material file (assets/materials/*.json):
//   {"shader": "Toon/Hybrid", "color": [r,g,b,a], "colors": {"_ColorDim": [..]},
//    "floats": {"_Glossiness": 0.5}, "texture": "name", "tiling": [x,y], "offset": [x,y]}
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/media/Shader.h"

namespace eng {

class Material {
  public:
    // A material of `shader` (the default shader if null) with its default colours.
    explicit Material(const Shader* shader = nullptr);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    const Shader* shader() const { return shader_; }
    // Changing the shader keeps the properties already set and adds the new one's defaults.
    void SetShader(const Shader* shader);

    // The main colour, "_Color".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }

    // A named colour; a name never set reads (0, 0, 0, 0) (HasColor tells them apart).
    // Setting an existing name allocates nothing.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& c);
    bool HasColor(std::string_view property) const;
    const std::vector<std::pair<std::string, glm::vec4>>& colors() const { return colors_; }

    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    bool HasFloat(std::string_view property) const;

    // Main texture: its asset name (empty for none), tiling and offset.
    std::string mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};

    // Bumped on every property change made through the setters.
    uint64_t version = 0;

  private:
    const Shader* shader_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

// The shared material of an asset file, loaded once per path until the engine is
// cleared; nullptr with an error in ctx.
MaterialPtr LoadMaterial(const std::string& path, LoadContext& ctx);
// Reads a material from its JSON description; false with errors in ctx (an
// unknown shader is an error; the material then keeps the default shader).
bool ReadMaterial(const Json& v, Material& out, LoadContext& ctx);

// A material field: an asset path ("materials/soap.json"), an inline material
// object (this field's own material) or null.
template <>
struct FieldCodec<MaterialPtr> {
    static bool Read(const Json& v, MaterialPtr& out, LoadContext& ctx);
};

}  // namespace eng
