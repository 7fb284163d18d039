#include "platform/assets/Validate.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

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

namespace {
std::set<std::string>& RequiredAssets() {
    static std::set<std::string> required = {"build.json"};
    return required;
}
}  // namespace

void RequireAsset(const std::string& path) {
    RequiredAssets().insert(path);
}

std::vector<std::string> ValidateAssets() {
    AssetDatabase& db = AssetDatabase::Get();
    LoadContext ctx;
    std::error_code ec;
    if (!fs::is_directory(db.Root(), ec)) {
        ctx.FailAt(db.Root(), "/", "not an asset folder");
        return ctx.errors();
    }
    // A folder without the build list is no asset folder (the game refuses it):
    // say so at once rather than walk it (it may be the whole disk).
    if (!fs::is_regular_file(fs::path(db.Root()) / "build.json", ec)) {
        ctx.FailAt(db.Root(), "/", "not an asset folder: it has no build.json");
        return ctx.errors();
    }
    std::vector<std::string> files;
    // Every step takes an error code: a link loop or an unreadable folder is an
    // error of the folder, not an exception out of the check.
    auto it = fs::recursive_directory_iterator(db.Root(),
                                               fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code fileEc;
        const std::string path = fs::relative(it->path(), db.Root(), fileEc).generic_string();
        const bool plain = it->is_regular_file(fileEc);
        if (fileEc)
            ctx.FailAt(path.empty() ? it->path().string() : path, "/",
                       "cannot be read: " + fileEc.message());
        else if (plain)
            files.push_back(path);
    }
    if (ec) ctx.FailAt(db.Root(), "/", "cannot be listed whole: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const std::string& required : RequiredAssets())
        if (!std::binary_search(files.begin(), files.end(), required))
            ctx.FailAt(required, "/", "missing: the game needs it");
    for (const std::string& path : files) {
        LoadContext fileCtx(path);
        const std::string top =
            path.find('/') == std::string::npos ? "" : path.substr(0, path.find('/'));
        // The deepest registered folder that holds the file.
        auto checker = Validators().end();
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
