#pragma once
// The level builder: turns a level source (tools/LevelSource.h) into the
// level's track template, made of the same templates every level uses (soap
// grounds, gates, obstacles, traps, buckets, dirt, money, walls, finish) and
// ground strips under them. The text it writes is what the committed template
// must hold, byte for byte.
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "tools/LevelSource.h"

namespace sudsrun {

// The track template's text for a parsed source (JSON, two-space indents,
// ending in a line break).
std::string BuildTrackTemplate(const LevelSource& source);

// The level asset's text: the catalogue entry naming the track template and
// the theme ("themes/<theme>.json") the source chose.
std::string BuildLevelAsset(const LevelSource& source);

// Reads and builds the source at `sourcePath` (a file path); false with the
// reasons in `errors`, each naming the file and, where it applies, the segment.
[[nodiscard]] bool BuildLevelFile(const std::string& sourcePath, std::string& templateText,
                                  std::vector<eng::Error>& errors,
                                  std::string* levelAssetText = nullptr);

// Where a source's track template and level asset live, relative to the asset
// root: "levels/src/level_05.json" gives "templates/tracks/level_05.json" and
// "levels/level_05.json".
std::string TrackTemplatePathFor(const std::string& sourcePath);
std::string LevelAssetPathFor(const std::string& sourcePath);

// sudsrun --build-level SRC [OUT]: writes the track template to OUT ("-" for
// standard output); without OUT, writes the template and the level asset into
// the asset root that holds SRC. The exit code.
int RunBuildLevel(const std::string& sourcePath, const std::string& outPath);

}  // namespace sudsrun
