#include "platform/render/ShaderProgram.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

namespace {
// Hands one shader's source to the driver; its status is read when the program is built.
GLuint StartShader(GLenum kind, const char* source, const char* defines) {
    // The #version line must stay first.
    const std::string text(source);
    const size_t firstLine = text.find('\n') + 1;
    const std::string full = text.substr(0, firstLine) + defines + text.substr(firstLine);
    const char* src = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The compile log of a shader that failed, or "" if it compiled.
std::string CompileFailure(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(size_t(std::max(len, 0)) + 1, '\0');
    glGetShaderInfoLog(shader, len, nullptr, text.data());
    return text[0] ? std::string(text.data()) : std::string("compile failed");
}

long linkCount = 0, linksAtRelease = 0;

// Every prepared program of the process, in the order prepared (for StartPrepared).
// Never destroyed: a program held by another static may go after it at exit.
std::vector<ShaderProgram*>& Prepared() {
    static auto* programs = new std::vector<ShaderProgram*>();
    return *programs;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    DropShaders();
    auto& all = Prepared();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ShaderProgram::DropShaders() {
    if (vertexShader_) glDeleteShader(vertexShader_);
    if (fragmentShader_) glDeleteShader(fragmentShader_);
    vertexShader_ = fragmentShader_ = 0;
}

void ShaderProgram::Release() {
    DropShaders();
    program_.Reset();
    uniforms_.clear();
    linked_ = false;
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
    auto& all = Prepared();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string* error, const char* defines) {
    Prepare(name, vertexSource, fragmentSource, defines);
    return Build(error);
}

void ShaderProgram::Start() {
    if (linked_ || program_ || !vertex_ || !fragment_) return;
    vertexShader_ = StartShader(GL_VERTEX_SHADER, vertex_, defines_);
    fragmentShader_ = StartShader(GL_FRAGMENT_SHADER, fragment_, defines_);
    program_ = GlProgram::Create();
    const GLuint p = program_.id();
    glAttachShader(p, vertexShader_);
    glAttachShader(p, fragmentShader_);
    glLinkProgram(p);
    // Detached, the shaders go with their compiled forms once built; attached,
    // the driver would keep them as long as the program.
    glDetachShader(p, vertexShader_);
    glDetachShader(p, fragmentShader_);
}

bool ShaderProgram::Build(std::string* error) {
    if (built()) return true;
    if (!vertex_ || !fragment_) {
        if (error) *error = "a shader program used before its sources were named";
        return false;
    }
    Start();
    const std::string name = name_ ? name_ : "shader";
    const GLuint p = program_.id();
    // One wait for the driver: the link's status tells whether both compiled.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string message;
        if (std::string log = CompileFailure(vertexShader_); !log.empty())
            message = name + " vertex shader: " + log;
        else if (std::string log = CompileFailure(fragmentShader_); !log.empty())
            message = name + " fragment shader: " + log;
        else {
            GLint len = 0;
            glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> text(size_t(std::max(len, 0)) + 1, '\0');
            glGetProgramInfoLog(p, len, nullptr, text.data());
            message = name + " link: " + text.data();
        }
        if (error) *error = message;
        Release();
        return false;
    }
    DropShaders();
    linked_ = true;
    ++linkCount;
    if (!samplers_.empty()) {
        glUseProgram(p);
        for (const Sampler& s : samplers_) glUniform1i(Uniform(s.uniform), s.unit);
    }
    return true;
}

bool ShaderProgram::BuildOnce() {
    if (built()) return true;
    if (failed_) return false;
    std::string error;
    if (Build(&error)) return true;
    failed_ = true;
    Log::Error("renderer: " + error);
    return false;
}

bool ShaderProgram::Use() {
    if (!BuildOnce()) return false;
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

void ShaderProgram::StartPrepared() {
    for (ShaderProgram* program : Prepared())
        if (!program->failed_) program->Start();
}

void ShaderProgram::BuildPrepared() {
    for (ShaderProgram* program : Prepared()) program->BuildOnce();
    glUseProgram(0);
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
