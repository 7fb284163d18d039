/*
 * Reads scene files and the build list, and builds a scene's objects into the engine.
 * InstallBuildList checks the list and gives the engine a callback that maps a scene index to
 * BuildScene, with a new LoadContext for each load. BuildScene and ValidateScene share BuildRoots,
 * which creates the root objects and then resolves the references; ValidateScene throws the
 * objects away afterwards.
 */
#include "platform/assets/Scenes.h"

#include <memory>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

namespace {
std::vector<std::string>& SceneErrors() {
    static std::vector<std::string> errors;
    return errors;
}

// Builds the scene's roots; returns them (fixups are left in ctx).
std::vector<GameObject*> BuildRoots(const std::string& scenePath, LoadContext& ctx, bool& ok) {
    std::vector<GameObject*> roots;
    auto json = AssetDatabase::Get().LoadJson(scenePath, ctx);
    ok = json != nullptr;
    if (!json) return roots;
    LoadContext::FileScope fs(ctx, scenePath);
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        ctx.Fail("a scene needs an \"objects\" array");
        ok = false;
        return roots;
    }
    // Extra keys are reported but do not stop the build, so one load can show more than its first
    // error.
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") {
            LoadContext::Scope s(ctx, it.key());
            ctx.Fail("unknown key \"" + it.key() + "\"");
        }
    LoadContext::Scope s(ctx, "objects");
    const auto& objects = (*json)["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        LoadContext::Scope is(ctx, std::to_string(i));
        if (GameObject* go = BuildObject(objects[i], nullptr, ctx)) roots.push_back(go);
    }
    // References wait until the last root exists, because an object may name one that comes later
    // in the array.
    ctx.roots = roots;
    ctx.ResolveFixups();
    return roots;
}
}  // namespace

bool BuildScene(const std::string& scenePath, LoadContext& ctx) {
    bool ok = true;
    BuildRoots(scenePath, ctx, ok);
    // `ok` covers only the file's own form; errors from inside objects show in ctx.ok(), which is
    // also false for errors ctx held before the call.
    return ok && ctx.ok();
}

const std::vector<std::string>& LastSceneErrors() {
    return SceneErrors();
}

void ValidateScene(const std::string& scenePath, LoadContext& ctx) {
    Engine& engine = Engine::Get();
    engine.BeginCreate();
    ctx.dryRun = true;
    bool ok = true;
    auto roots = BuildRoots(scenePath, ctx, ok);
    // Destroyed before EndCreate, so the objects are gone when the batch would run their creation
    // hooks.
    for (GameObject* r : roots) engine.DestroyImmediate(r);
    engine.EndCreate();
    ctx.dryRun = false;
}

bool InstallBuildList(LoadContext& ctx, const std::string& buildListPath) {
    auto json = AssetDatabase::Get().LoadJson(buildListPath, ctx);
    if (!json) return false;
    LoadContext::FileScope fs(ctx, buildListPath);
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array() ||
        (*json)["scenes"].empty()) {
        ctx.Fail("the build list needs a non-empty \"scenes\" array of scene paths");
        return false;
    }
    // Shared with the callback below, which outlives this function.
    auto scenes = std::make_shared<std::vector<std::string>>();
    LoadContext::Scope s(ctx, "scenes");
    for (size_t i = 0; i < (*json)["scenes"].size(); ++i) {
        const auto& p = (*json)["scenes"][i];
        LoadContext::Scope is(ctx, std::to_string(i));
        if (!p.is_string()) {
            ctx.Fail("expected a scene path");
            return false;
        }
        if (std::string err = AssetDatabase::Get().CheckPath(p.get<std::string>()); !err.empty()) {
            ctx.Fail(err);
            return false;
        }
        scenes->push_back(p.get<std::string>());
    }
    // Reached only when each path passed its check, so a bad list leaves the engine's builder as
    // it was.
    Engine::Get().SetSceneBuilder(
        [scenes](int index) {
            LoadContext ctx((*scenes)[index]);
            const bool ok = BuildScene((*scenes)[index], ctx);
            // Replaced rather than appended to, so a load without errors empties the list.
            SceneErrors() = ctx.errors();
            for (auto& e : ctx.errors()) Log::Error(e);
            return ok;
        },
        int(scenes->size()));
    return true;
}

}  // namespace eng
