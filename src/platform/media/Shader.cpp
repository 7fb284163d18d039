/*
 * Holds the table of built-in shaders and looks them up by exact name. The two lookups differ only
 * on a miss: TryFind returns null quietly, while Find logs an error and falls back to the default.
 */
#include "platform/media/Shader.h"

#include "platform/core/Log.h"

namespace eng {

const std::vector<Shader>& Shader::All() {
    // Built on the first call and not changed afterwards, so pointers to its entries stay valid
    // while the program runs.
    static const glm::vec4 white(1.0f);
    static const std::vector<Shader> table = {
        {"Standard", ShadingModel::Lit, false, {{"_Color", white}}},
        {"Unlit/Color", ShadingModel::Unlit, false, {{"_Color", white}}},
        {"Unlit/Texture", ShadingModel::Unlit, false, {{"_Color", white}}},
        {"Unlit/Transparent", ShadingModel::Unlit, true, {{"_Color", white}}},
        // The toon look of soap, buckets and liquids: a lit colour and a shade colour.
        {"Toon/Hybrid",
         ShadingModel::Toon,
         false,
         {{"_Color", white},
          {"_ColorDim", glm::vec4(0.6f, 0.6f, 0.7f, 1.0f)},
          {"_RimColor", white}}},
        {"Particles/Unlit", ShadingModel::Particle, true, {{"_Color", white}}},
        {"UI/Default", ShadingModel::Ui, true, {{"_Color", white}}},
    };
    return table;
}

const Shader* Shader::TryFind(const std::string& name) {
    for (const Shader& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

const Shader* Shader::Default() {
    // The default is simply the first row, so "Standard" has to stay at the top of the table.
    return &All().front();
}

const Shader* Shader::Find(const std::string& name) {
    if (const Shader* s = TryFind(name)) return s;
    Log::Error("Shader \"" + name + "\" not found; using \"" + Default()->name + "\"");
    return Default();
}

}  // namespace eng
