#pragma once
// Shaders by name, from a small built-in table (the renderer has a program for
// each). A material's shader says how the renderer lights it and which colour
// properties it carries by default.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class ShadingModel { Lit, Unlit, Toon, Particle, Ui };

struct Shader {
    std::string name;
    ShadingModel model = ShadingModel::Lit;
    bool transparent = false;
    // Colour properties with their defaults, set on every new material of the shader.
    std::vector<std::pair<std::string, glm::vec4>> colors;

    // The shader called `name`, or nullptr (no log).
    static const Shader* TryFind(const std::string& name);
    // The shader called `name`; an unknown name logs an error and gives the default.
    static const Shader* Find(const std::string& name);
    // "Standard": what a material without a (known) shader uses.
    static const Shader* Default();
    static const std::vector<Shader>& All();
};

}  // namespace eng
