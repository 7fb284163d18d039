#include "platform/render/ShaderProgram.h"

#include <vector>

namespace eng {

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    uniforms_.clear();
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    Release();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetProgramInfoLog(program_, len, nullptr, text.data());
        if (error) *error = std::string(name) + " link: " + text.data();
        Release();
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* uniformName) {
    auto it = uniforms_.find(uniformName);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, uniformName);
    uniforms_.emplace(uniformName, loc);
    return loc;
}

}  // namespace eng
