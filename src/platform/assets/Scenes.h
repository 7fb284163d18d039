#pragma once
// Scenes in JSON ({"objects": [node, ...]}) and the build list that numbers
// them (assets/build.json: {"scenes": ["scenes/game.json", ...]}).
#include <string>
#include <vector>

#include "platform/assets/LoadContext.h"

namespace eng {

// Reads the build list and hands the engine a builder for its scenes.
// Returns false (errors in ctx) if the list is unusable.
bool InstallBuildList(LoadContext& ctx, const std::string& buildListPath = "build.json");

// Builds a scene file's objects into the engine (inside the engine's creation batch).
bool BuildScene(const std::string& scenePath, LoadContext& ctx);

// Errors of the most recent scene load (the shell stops on them at start-up).
const std::vector<std::string>& LastSceneErrors();

// Checks a scene file without running any hook.
void ValidateScene(const std::string& scenePath, LoadContext& ctx);

}  // namespace eng
