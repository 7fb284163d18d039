/*
 * Times a frame that lays one textured quad and nothing more, and finds the peak memory such a run
 * needs. Init builds the upscale pass and uploads a texture; Draw then lays the quad straight on
 * the output or through an intermediate texture and returns the seconds taken. RunFloorBenchmark
 * does this alone in an offscreen window and prints the results. FloorPeakResidentBytes starts a
 * child run of that benchmark, reads its output through a pipe and picks out the memory figure.
 * Parent and child agree through a printed prefix and two environment variables, so both sides
 * have to change together.
 */
#include "platform/shell/RenderFloor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/Window.h"

extern char** environ;

namespace sudsrun {

namespace {
// Printed by the child and searched for by the parent, which reads the number right after the
// trailing space.
constexpr const char* kPeakLine = "floor peak_rss_bytes ";
constexpr const char* kChildMark = "SUDSRUN_FLOOR_RUN";
// The floor run's quad goes through a texture of this size ("W H"), where set.
constexpr const char* kSceneMark = "SUDSRUN_FLOOR_SCENE";

// Both numbers have to parse and lie in 1 to 16384: "270 480" gives that size, while an unset,
// partial or out-of-range value gives 0 x 0, which Draw takes as the direct path.
glm::ivec2 SceneFromEnvironment() {
    const char* text = std::getenv(kSceneMark);
    int w = 0, h = 0;
    if (!text || std::sscanf(text, "%d %d", &w, &h) != 2 || w < 1 || h < 1 || w > 16384 ||
        h > 16384)
        return {};
    return {w, h};
}
}  // namespace

// Needs a current GL context.
std::string RenderFloor::Init(int sceneWidth, int sceneHeight) {
    std::string err;
    if (!pass_.Init(&err)) return err;
    // Built and the compiler let go before the first draw, as the game's
    // renderer does with its programs.
    pass_.Build(false);
    eng::ShaderProgram::ReleaseCompiler();
    // A pattern, so that the quad samples texels that differ as a scene's do.
    std::vector<uint8_t> px(size_t(sceneWidth) * size_t(sceneHeight) * 4);
    for (int y = 0; y < sceneHeight; ++y)
        for (int x = 0; x < sceneWidth; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(sceneWidth) + size_t(x)) * 4];
            // The casts keep the low eight bits, so the pattern wraps: at x = 100, y = 50 the red
            // sum 850 is stored as 82, green is 86 and blue 250.
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t(y * 5);
            p[3] = 255;
        }
    texture_ = eng::GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return {};
}

double RenderFloor::Draw(const eng::RenderTarget& target, glm::ivec2 scene) {
    using Clock = std::chrono::steady_clock;
    const bool viaTexture = scene.x > 0 && scene.y > 0;
    // Each axis grows on its own: a 600 x 400 scene after a 500 x 800 one gives a 600 x 800
    // texture.
    if (viaTexture && (scene_.width() < scene.x || scene_.height() < scene.y)) {
        // Made outside the timing, as the game's own target is made once; kept
        // for smaller scenes (the floor run makes the largest once: the same memory).
        // At the output's size with the output's depth, as the game's pass is.
        const int w = std::max(scene.x, scene_.width()), h = std::max(scene.y, scene_.height());
        std::string err;
        // On failure the frame is drawn with a zero scene, which takes the direct path, so this
        // call goes one level deep at most.
        if (!scene_.Create(w, h, &err, true, 0,
                           eng::RenderTarget::DepthOf(target.framebuffer(), w, h)))
            return Draw(target);
    }
    const auto t0 = Clock::now();
    if (viaTexture) {
        scene_.Bind();
        glViewport(0, 0, scene.x, scene.y);
        pass_.Draw(texture_.id());
    }
    target.Bind();
    glViewport(0, 0, target.width(), target.height());
    // The last argument is the share of the texture that was drawn: a 270 x 480 scene in a 540 x
    // 960 texture gives 0.5 on both axes, which keeps stale texels outside the scene out of the
    // picture.
    if (viaTexture)
        pass_.Draw(scene_.colorTexture(), false, {},
                   glm::vec2(scene) / glm::vec2(scene_.width(), scene_.height()));
    else
        pass_.Draw(texture_.id());
    // As the game's renderer does once its programs are built.
    eng::ShaderProgram::ReleaseCompiler();
    // Waits for the GPU; otherwise the clock would stop once the commands were queued, not when
    // they were drawn.
    glFinish();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The kernel gives the figure in kB after a six-character label: "VmHWM: 51200 kB" becomes
// 52428800 bytes.
long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024L;
    return 0;
}

int RunFloorBenchmark(const ShellOptions& o, const RenderOptions& r) {
    // Declared before the target and the floor so that it is destroyed after them, as their GL
    // objects need its context. Frames go to the target, so the window itself can be tiny.
    GlWindow window;
    if (std::string err = window.Open("Suds Run", 16, 16, true); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::RenderTarget target;
    std::string err;
    if (!target.Create(r.width, r.height, &err)) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    // The 3D pass's size at the asked scale's start (dynamic starts at its ceiling).
    eng::RenderScale scale = r.scale;
    // At 540 x 960 a scale of 0.5 gives the floor a 270 x 480 texture; the max below keeps tiny
    // results at one pixel.
    const float s = scale.mode == eng::RenderScale::Mode::Fixed ? scale.value
                    : scale.mode == eng::RenderScale::Mode::Auto
                        ? eng::RenderScale::AutoFor(r.width, r.height)
                        : scale.FullScale();
    RenderFloor floor;
    if (err =
            floor.Init(std::max(1, int(float(r.width) * s)), std::max(1, int(float(r.height) * s)));
        !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    ShellOptions timed = o;
    // Seconds become a count of frames in RunFrames, so ten seconds here sets how many are drawn,
    // not how long the run takes.
    if (!timed.frames && !timed.seconds) timed.seconds = 10.0;
    const long frames = RunFrames(timed);
    const glm::ivec2 scene = SceneFromEnvironment();
    double total = 0.0;
    for (long f = 0; f < frames; ++f) total += floor.Draw(target, scene);
    target.Release();
    const double ms = frames > 0 ? total * 1000.0 / double(frames) : 0.0;
    std::printf("floor: %ld frames at %d x %d, %.3f ms/frame\n", frames, r.width, r.height, ms);
    std::printf("%s%ld\n", kPeakLine, PeakResidentBytes());
    std::printf("fps %.1f\n", ms > 0.0 ? 1000.0 / ms : 0.0);
    return 0;
}

long FloorPeakResidentBytes(const RenderOptions& r, glm::ivec2 scene, float quadScale) {
    // The game's own program, by its path, with fixed arguments: no shell, no
    // search. A floor run never starts another.
    if (r.floorProgram.empty() || std::getenv(kChildMark)) return 0;
    std::string self = r.floorProgram;
    int out[2];
    if (pipe(out) != 0) return 0;
    std::string width = std::to_string(r.width), height = std::to_string(r.height);
    char scale[32];
    // Nine significant digits are enough to give back the same float when the child parses it.
    std::snprintf(scale, sizeof scale, "%.9g",
                  double(std::clamp(quadScale, eng::RenderScale::kMin, 1.0f)));
    std::vector<std::string> args = {
        self,  "--benchmark-render", "--floor", "--frames",       "30", "--width",
        width, "--height",           height,    "--render-scale", scale};
    // Holds pointers into the strings of args, which therefore must not change or go away before
    // the spawn; envp depends on env in the same way.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string(kChildMark) + "=1"};
    if (scene.x > 0 && scene.y > 0)
        env.push_back(std::string(kSceneMark) + "=" + std::to_string(scene.x) + " " +
                      std::to_string(scene.y));
    const std::string sceneName = std::string(kSceneMark) + "=";
    // An inherited scene size is dropped, or a child meant to draw directly would pick up a
    // leftover one.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(sceneName, 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the read loop, which would otherwise
    // never see the end of the output. Reading comes before waitpid because a child stuck on a
    // full pipe could not exit.
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(got));
    close(out[0]);
    // With no child started there is nothing to wait for; the loop above has already ended on the
    // empty pipe.
    if (spawned != 0) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    const size_t at = text.find(kPeakLine);
    return at == std::string::npos ? 0
                                   : std::atol(text.c_str() + at + std::string(kPeakLine).size());
}

}  // namespace sudsrun
