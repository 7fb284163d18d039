/*
 * Turns a vertex and a fragment source into one linked GL program. Build drops the earlier program
 * and its cached locations, compiles both stages with the same defines and links them; after a
 * failure the object holds no program. Uniform fills the cache as names are asked for.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace eng {

namespace {
GLuint Compile(GLenum kind, const char* source, const char* defines, std::string& log) {
    // The #version line must stay first.
    const std::string text(source);
    // The cut falls just behind the first newline. Without one, npos + 1 wraps to 0 and the
    // defines would land ahead of the whole source.
    const size_t firstLine = text.find('\n') + 1;
    const std::string full = text.substr(0, firstLine) + defines + text.substr(firstLine);
    const char* src = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the text terminated and data() usable even when the driver reports
        // a length of 0.
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::Release() {
    program_.Reset();
    // Locations hold for one linked program only; kept across a rebuild they could address other
    // uniforms.
    uniforms_.clear();
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string* error, const char* defines) {
    Release();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = GlProgram::Create();
    const GLuint p = program_.id();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // While attached, a shader is only marked for deletion; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        if (error) *error = std::string(name) + " link: " + text.data();
        Release();
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* uniformName) {
    auto it = uniforms_.find(uniformName);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_.id(), uniformName);
    // A result of -1 is cached too, so an absent uniform asks the driver once.
    uniforms_.emplace(uniformName, loc);
    return loc;
}

}  // namespace eng
