#pragma once
// The asset check behind `sudsrun --validate`: every JSON file under an asset
// folder, each by its kind (build list, scenes, templates and levels; other
// kinds, such as level files, register their own check). No hook of any component runs.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/LoadContext.h"

namespace eng {

// A check for files under one folder of the assets (e.g. "materials", or a
// deeper one such as "levels/src"); the deepest registered folder holding a
// file checks it.
void RegisterAssetValidator(const std::string& topFolder,
                            std::function<void(const std::string& path, LoadContext&)> check);

// A file the game cannot start without (build.json always): its absence is an
// error of the folder.
void RequireAsset(const std::string& path);

// Checks every asset under the database's current root; returns the errors.
std::vector<std::string> ValidateAssets();

}  // namespace eng
