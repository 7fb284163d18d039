#pragma once
// A linked GLSL ES 3.00 program built from vertex and fragment source, with its
// uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/render/GlHandle.h"

namespace eng {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in *error.
    // `defines` (lines such as "#define CLIP 1\n") go in after each source's
    // #version line, so that one source serves several variants.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string* error, const char* defines = "");
    void Release();
    void Use() const { glUseProgram(program_.id()); }
    // -1 for a uniform the program does not have (the driver may drop unused ones).
    GLint Uniform(const char* uniformName);
    GLuint id() const { return program_.id(); }

  private:
    GlProgram program_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace eng
