#pragma once
// A linked GLSL ES 3.00 program built from vertex and fragment source, with its
// uniform locations looked up once by name. A prepared program is compiled on
// its first use, so that a variant a run never draws with costs neither the
// time nor the driver's memory for it (a few hundred KB to a megabyte each on
// a software GL). A shell whose driver compiles beside the program (a browser's
// GPU process) may start every prepared program's compile early instead, and
// the first use then only waits for what is left of it.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GlHandle.h"

namespace eng {

class ShaderProgram {
  public:
    // A sampler uniform and the texture unit it reads, set once when linked.
    struct Sampler {
        const char* uniform;
        GLint unit;
    };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Names the sources without compiling them; the first Use() builds the
    // program. The texts are kept by pointer: they must outlive the program
    // (string literals do). `defines` (lines such as "#define CLIP 1\n") go in
    // after each source's #version line, so that one source serves several
    // variants.
    void Prepare(const char* name, const char* vertexSource, const char* fragmentSource,
                 const char* defines = "", std::vector<Sampler> samplers = {});
    // Hands the prepared program's compile and link to the driver without
    // waiting for either; the next Build or Use finishes it. Nothing if it is
    // built or started already.
    void Start();
    // Builds the prepared program now if it is not yet; on failure returns
    // false with the driver's log in *error.
    bool Build(std::string* error);
    // Prepare and Build at once.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string* error, const char* defines = "");
    // Frees the program; a prepared one is built again on its next use.
    void Release();
    // Binds the program, building it first if it is not yet. False if it
    // cannot be built (the driver's log is written to the log once): the
    // caller leaves its draw out.
    bool Use();
    bool built() const { return linked_; }
    // -1 for a uniform the program does not have (the driver may drop unused
    // ones) and for a program not built yet.
    GLint Uniform(const char* uniformName);
    // The GL program once built (or started); 0 before.
    GLuint id() const { return program_.id(); }

    // Starts every prepared program of this process that is not built yet and
    // has not failed (Start on each), in the order they were prepared.
    static void StartPrepared();
    // Builds every prepared program of this process that is not built yet, as
    // a first Use would (a failure is logged once and its draws left out), and
    // binds none.
    static void BuildPrepared();

    // Programs linked so far by any ShaderProgram in this process.
    static long LinkCount();
    // Lets the driver free its compiler (its built-in functions alone are
    // megabytes) if a program was linked since the last call; a later build
    // brings it back. Called once a frame's programs are built.
    static void ReleaseCompiler();

  private:
    // Deletes the shaders of a started program (their logs are read first).
    void DropShaders();
    // Build, with a failure logged once and not tried again.
    bool BuildOnce();

    GlProgram program_;
    GLuint vertexShader_ = 0, fragmentShader_ = 0;  // started, not yet built
    bool linked_ = false;
    std::unordered_map<std::string, GLint> uniforms_;
    const char* name_ = nullptr;
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    const char* defines_ = "";
    std::vector<Sampler> samplers_;
    bool failed_ = false;  // built and failed: not tried again until prepared anew
};

}  // namespace eng
