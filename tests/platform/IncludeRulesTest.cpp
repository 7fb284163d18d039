// The rooms' include rules, read from the sources: the engine layer never
// includes game or tool code, core includes nothing above itself, services only
// core, only the renderer and the shells touch SDL, GL or emscripten or include
// the renderer, and only the frame and the shells join several engine systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The slash at the end makes these match whole folder names, and since matches are tried only at
// the start of a path, "ui/" takes "ui/Panel.cpp" but not "platform/ui/Text.h". A new game folder
// must be added here, or its files escape the game rules.
const std::vector<std::string> kGameFolders = {"framework/", "player/",  "track/",     "phases/",
                                               "ui/",        "effects/", "analytics/", "template/"};

// Giving rfind position 0 makes it try the start of the string only, so a prefix found further
// along does not count.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool InGame(const std::string& path) {
    for (const auto& folder : kGameFolders)
        if (StartsWith(path, folder)) return true;
    return false;
}

// The engine system a platform path belongs to ("media" for "platform/media/Mesh.h"), or "" for
// core, the loader every component registers with (assets), and what is not an engine system.
std::string EngineSystem(const std::string& path) {
    // The slash added after the name stops a longer folder name from matching. The frame and the
    // shell are not in the list, so "platform/frame/Components.cpp" gives "".
    for (const char* system : {"tween", "physics", "media", "ui", "services", "audio", "render"})
        if (StartsWith(path, std::string("platform/") + system + "/")) return system;
    return "";
}

// SDL, OpenGL (ES), EGL and emscripten, whether named directly or through the renderer's GL header.
bool IsSystemGraphics(const std::string& include) {
    // "SDL" and "GLES" have no slash so that versioned folders match too, as in "SDL2/SDL.h" and
    // "GLES3/gl3.h".
    for (const char* p :
         {"SDL", "GL/", "GLES", "EGL", "KHR/", "emscripten", "platform/render/Gl.h"})
        if (StartsWith(include, p)) return true;
    return false;
}

// The include targets of one file's text ("a/b.h" and <a/b.h> alike).
std::vector<std::string> Includes(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Blanks are allowed before the # and after it, so "  #  include" still counts. A line
        // that starts with // is passed over because its first character that is not blank is a
        // slash.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '#') continue;
        const size_t word = line.find_first_not_of(" \t", first + 1);
        // If fewer than 7 characters are left, compare uses what there is and finds it unequal, so
        // a short directive is skipped without reading past the end.
        if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
        // An include that names a macro has neither a quote nor a bracket and is skipped.
        const size_t open = line.find_first_of("\"<", word + 7);
        if (open == std::string::npos) continue;
        // The closing mark must be of the same kind as the opening one.
        const size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// What is wrong with `path` (relative to src/) including what `text` includes; empty if nothing.
std::vector<std::string> Violations(const std::string& path, const std::string& text) {
    // The rules are tested independently, so one include can add several entries.
    // "platform/physics/World.cpp" including "platform/render/Gl.h" adds two: it reaches into the
    // renderer, and that header counts as system graphics.
    std::vector<std::string> out;
    const bool platform = StartsWith(path, "platform/");
    const bool core = StartsWith(path, "platform/core/");
    const bool services = StartsWith(path, "platform/services/");
    const bool mayTouchSystem =
        StartsWith(path, "platform/render/") || StartsWith(path, "platform/shell/");
    // The renderer draws what every system holds: like the frame and the shells it may read
    // them all.
    const bool mayJoinSystems = mayTouchSystem || StartsWith(path, "platform/frame/");
    // Empty for a file outside the engine systems, such as one in platform/assets/, and then any
    // system it includes counts as another one.
    const std::string own = EngineSystem(path);
    // A set, so two headers of one system count once, and the names come out sorted in the
    // message.
    std::set<std::string> joined;
    for (const std::string& inc : Includes(text)) {
        const std::string where = path + " includes " + inc;
        if (platform && (InGame(inc) || StartsWith(inc, "tools/")))
            out.push_back(where + ": the engine layer never includes game or tool code");
        if (core && StartsWith(inc, "platform/") && !StartsWith(inc, "platform/core/"))
            out.push_back(where + ": core depends on nothing above it");
        if (services && StartsWith(inc, "platform/") && !StartsWith(inc, "platform/core/") &&
            !StartsWith(inc, "platform/services/"))
            out.push_back(where + ": services include only core");
        if (platform && !mayTouchSystem && StartsWith(inc, "platform/render/"))
            out.push_back(where +
                          ": in the engine layer only the renderer and the shells include it");
        // The file's own system is left out: "platform/ui/Text.cpp" including ui and media headers
        // joins only media, which is allowed.
        if (const std::string system = EngineSystem(inc); !system.empty() && system != own)
            joined.insert(system);
        // There is no test for the engine layer here, so game and tool files are held to this rule
        // as well.
        if (!mayTouchSystem && IsSystemGraphics(inc))
            out.push_back(where + ": only the renderer and the shells touch SDL, GL or emscripten");
        if (InGame(path) && (StartsWith(inc, "platform/render/") ||
                             StartsWith(inc, "platform/shell/") || StartsWith(inc, "tools/")))
            out.push_back(where + ": the game never reaches the renderer, the shells or the tools");
    }
    // This can only be judged after the loop, once the whole set is known. One other system is
    // fine; the second one breaks the rule.
    if (platform && !mayJoinSystems && joined.size() > 1) {
        std::string names;
        for (const std::string& s : joined) names += (names.empty() ? "" : ", ") + s;
        out.push_back(path + " includes " + names +
                      ": only the frame and the shells join more than one other engine system");
    }
    return out;
}

// Runs Violations on made-up paths and texts, so no such files need exist. Only the number of
// entries is compared, not their wording, and the rows with 0 guard against rules that are too
// strict.
TEST(IncludeRulesTest, CatchesEachKindOfBreak) {
    struct Case {
        const char* path;
        const char* text;
        size_t violations;
    };
    const Case cases[] = {
        {"platform/shell/Bot.cpp", "#include \"track/Gate.h\"\n", 1},
        {"platform/media/Mesh.cpp", "  #  include \"tools/PlayLevels.h\"\n", 1},
        {"platform/core/Engine.cpp", "#include \"platform/services/Log.h\"\n", 1},
        {"platform/core/Engine.cpp", "#include \"platform/core/Log.h\"\n#include <vector>\n", 0},
        {"track/Gate.cpp", "#include <SDL2/SDL.h>\n", 1},
        {"player/Squeegee.cpp", "#include <GLES3/gl3.h>\n", 1},
        {"ui/Panel.cpp", "#include <emscripten/html5.h>\n", 1},
        {"ui/Panel.cpp", "#include \"platform/render/Camera.h\"\n", 1},
        {"platform/physics/World.cpp", "#include \"platform/render/Gl.h\"\n", 2},
        {"platform/render/Mesh.cpp",
         "#include <GLES3/gl3.h>\n#include \"platform/core/Engine.h\"\n", 0},
        {"platform/shell/Window.cpp", "#include <SDL2/SDL.h>\n", 0},
        {"tools/PlayLevels.cpp",
         "#include \"track/Gate.h\"\n#include \"platform/shell/Options.h\"\n", 0},
        {"framework/Level.cpp", "// #include \"tools/x.h\" in a comment is not an include\n", 0},
        {"platform/services/Store.cpp", "#include \"platform/assets/Registry.h\"\n", 1},
        {"platform/services/Store.cpp",
         "#include \"platform/core/Log.h\"\n#include \"platform/services/Random.h\"\n", 0},
        {"platform/media/Theme.cpp", "#include \"platform/render/Camera.h\"\n", 1},
        {"platform/frame/Components.cpp", "#include \"platform/render/Camera.h\"\n", 1},
        {"platform/render/MeshPass.cpp", "#include \"platform/render/Gl.h\"\n", 0},
        {"platform/assets/Components.cpp",
         "#include \"platform/media/Mesh.h\"\n#include \"platform/ui/Text.h\"\n", 1},
        {"platform/ui/Text.cpp",
         "#include \"platform/ui/UI.h\"\n#include \"platform/media/Animation.h\"\n"
         "#include \"platform/assets/Registry.h\"\n",
         0},
        {"platform/frame/Components.cpp",
         "#include \"platform/media/Mesh.h\"\n#include \"platform/ui/Text.h\"\n", 0},
        {"platform/shell/Frame.cpp",
         "#include \"platform/render/GameRenderer.h\"\n#include \"platform/audio/Audio.h\"\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Violations(c.path, c.text).size(), c.violations) << c.path << ": " << c.text;
}

TEST(IncludeRulesTest, SourcesKeepTheRules) {
    // The build must define SUDSRUN_SOURCE_DIR as the folder that holds src.
    const fs::path src = fs::path(SUDSRUN_SOURCE_DIR) / "src";
    std::vector<std::string> broken;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The rules compare paths relative to src with forward slashes; generic_string gives those
        // on Windows too.
        for (auto& v : Violations(fs::relative(entry.path(), src).generic_string(), text.str()))
            broken.push_back(v);
    }
    // Without this, a folder with no sources in it would pass, since nothing would be found
    // broken.
    ASSERT_GT(files, 100u) << "the sources were not found under " << src;
    std::string report;
    // The entries are joined first so that one failed run lists all the breaks together.
    for (auto& b : broken) report += b + "\n";
    EXPECT_TRUE(broken.empty()) << report;
}

}  // namespace
