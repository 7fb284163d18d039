/*
 * Walks the asset root for .json files, checks each in a load context of its own and gathers the
 * errors into one list, repeats merged. The kind is picked in a fixed order: build.json, then the
 * scenes and templates folders, then a registered check, and failing those a plain parse. A check
 * registered for a folder inside scenes or templates is therefore not reached. Registrations must
 * be made before the run that needs them.
 */
#include "platform/assets/Validate.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Held inside the function so that the map exists by the first registration, even one made during
// static initialisation.
std::map<std::string, std::function<void(const std::string&, LoadContext&)>>& Validators() {
    static std::map<std::string, std::function<void(const std::string&, LoadContext&)>> v;
    return v;
}

// A broken template is met once for each use of it: its error is said once,
// with how often it was met.
std::vector<std::string> Collapsed(const std::vector<std::string>& errors) {
    std::map<std::string, size_t> seen;
    for (const std::string& e : errors) ++seen[e];
    std::vector<std::string> out;
    // The second pass keeps the order of first meeting: a, b, a gives "a (met 2 times)", then b.
    // Zeroing the count marks an error as said.
    for (const std::string& e : errors) {
        auto it = seen.find(e);
        if (it->second == 0) continue;
        out.push_back(it->second == 1 ? e : e + " (met " + std::to_string(it->second) + " times)");
        it->second = 0;
    }
    return out;
}
}  // namespace

void RegisterAssetValidator(const std::string& topFolder,
                            std::function<void(const std::string& path, LoadContext&)> check) {
    // Folders are keyed without a trailing slash, as the lookup cuts them; registering one again
    // replaces its check.
    Validators()[topFolder] = std::move(check);
}

std::vector<std::string> ValidateAssets() {
    AssetDatabase& db = AssetDatabase::Get();
    LoadContext ctx;
    std::error_code ec;
    if (!fs::is_directory(db.Root(), ec)) {
        ctx.FailAt(db.Root(), "/", "not an asset folder");
        return ctx.errors();
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(db.Root(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(fs::relative(it->path(), db.Root()).generic_string());
    }
    // Directory order is unspecified; sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        LoadContext fileCtx(path);
        const std::string top =
            path.find('/') == std::string::npos ? "" : path.substr(0, path.find('/'));
        // The deepest registered folder that holds the file.
        auto checker = Validators().end();
        // For "levels/src/a.json" this tries "levels/src", then "levels". Stopping at slash 0
        // keeps slash - 1 from wrapping round.
        for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = path.rfind('/', slash - 1)) {
            checker = Validators().find(path.substr(0, slash));
            if (checker != Validators().end()) break;
        }
        if (path == "build.json") {
            if (InstallBuildList(fileCtx)) {
                auto json = db.LoadJson(path, fileCtx);
                for (auto& s : (*json)["scenes"]) {
                    std::error_code e;
                    if (!fs::is_regular_file(db.FullPath(s.get<std::string>()), e))
                        fileCtx.FailAt(path, "/scenes",
                                       "no scene file \"" + s.get<std::string>() + "\"");
                }
            }
        } else if (top == "scenes") {
            ValidateScene(path, fileCtx);
        } else if (top == "templates") {
            if (TemplateRef tpl = LoadTemplate(path, fileCtx)) ValidateTemplate(tpl, fileCtx);
        } else if (checker != Validators().end()) {
            checker->second(path, fileCtx);
        } else {
            db.LoadJson(path, fileCtx);  // at least well-formed
        }
        ctx.TakeErrors(fileCtx);
    }
    return Collapsed(ctx.errors());
}

}  // namespace eng
