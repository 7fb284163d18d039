#pragma once
// The level builder: turns a level source (tools/LevelSource.h) into the
// level's track template, made of the same templates every level uses (soap
// grounds, gates, obstacles, traps, buckets, dirt, money, walls, finish) and
// ground strips under them. The text it writes is what the committed template
// must hold, byte for byte.
#include <string>
#include <vector>

#include "tools/LevelSource.h"

namespace sudsrun {

// The track template's text for a parsed source (JSON, two-space indents,
// ending in a line break).
std::string BuildTrackTemplate(const LevelSource& source);

// Reads and builds the source at `sourcePath` (a file path); false with the
// reasons in `errors`, each naming the file and, where it applies, the segment.
bool BuildLevelFile(const std::string& sourcePath, std::string& templateText,
                    std::vector<std::string>& errors);

// Where a source's template lives, relative to the asset root:
// "levels/src/level_05.json" gives "templates/tracks/level_05.json".
std::string TrackTemplatePathFor(const std::string& sourcePath);

// sudsrun --build-level SRC [OUT]: writes the template (to OUT, else beside
// the other tracks of the asset root that holds SRC); the exit code.
int RunBuildLevel(const std::string& sourcePath, const std::string& outPath);

}  // namespace sudsrun
