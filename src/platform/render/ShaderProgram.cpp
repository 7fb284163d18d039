#include "platform/render/ShaderProgram.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

namespace {
GLuint Compile(GLenum kind, const char* source, const char* defines, std::string& log) {
    // The #version line must stay first.
    const std::string text(source);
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
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

long linkCount = 0, linksAtRelease = 0;
}  // namespace

ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::Release() {
    program_.Reset();
    uniforms_.clear();
}

void ShaderProgram::Prepare(const char* name, const char* vertexSource, const char* fragmentSource,
                            const char* defines, std::vector<Sampler> samplers) {
    Release();
    name_ = name;
    vertex_ = vertexSource;
    fragment_ = fragmentSource;
    defines_ = defines ? defines : "";
    samplers_ = std::move(samplers);
    failed_ = false;
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string* error, const char* defines) {
    Prepare(name, vertexSource, fragmentSource, defines);
    return Build(error);
}

bool ShaderProgram::Build(std::string* error) {
    if (built()) return true;
    if (!vertex_ || !fragment_) {
        if (error) *error = "a shader program used before its sources were named";
        return false;
    }
    const std::string name = name_ ? name_ : "shader";
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex_, defines_, log);
    if (!vs) {
        if (error) *error = name + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment_, defines_, log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = name + " fragment shader: " + log;
        return false;
    }
    program_ = GlProgram::Create();
    const GLuint p = program_.id();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the shaders go at once with their compiled forms; attached,
    // the driver would keep them as long as the program.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(len) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        if (error) *error = name + " link: " + text.data();
        Release();
        return false;
    }
    ++linkCount;
    if (!samplers_.empty()) {
        glUseProgram(p);
        for (const Sampler& s : samplers_) glUniform1i(Uniform(s.uniform), s.unit);
    }
    return true;
}

bool ShaderProgram::Use() {
    if (!built()) {
        if (failed_) return false;
        std::string error;
        if (!Build(&error)) {
            failed_ = true;
            Log::Error("renderer: " + error);
            return false;
        }
    }
    glUseProgram(program_.id());
    return true;
}

GLint ShaderProgram::Uniform(const char* uniformName) {
    if (!built()) return -1;
    auto it = uniforms_.find(uniformName);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_.id(), uniformName);
    uniforms_.emplace(uniformName, loc);
    return loc;
}

long ShaderProgram::LinkCount() {
    return linkCount;
}

void ShaderProgram::ReleaseCompiler() {
    if (linkCount == linksAtRelease) return;
    linksAtRelease = linkCount;
    glReleaseShaderCompiler();
#if defined(__GLIBC__)
    // Freed, the compiler's megabytes still count as the process's until handed
    // back; the next allocations then start below the peak the build reached.
    malloc_trim(0);
#endif
}

}  // namespace eng
