// `--validate` on level sources: each source under levels/src must build, and
// the committed track template must be exactly what it builds, so that the
// two never drift apart.
#include "tools/LevelSourceCheck.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Validate.h"
#include "platform/core/WholeFile.h"
#include "tools/LevelBuilder.h"

namespace sudsrun {

namespace {

// What the check compares is a few kilobytes: anything past a megabyte is no
// file of ours and is not read.
constexpr size_t kMostBytes = 1 << 20;

void CheckLevelSource(const std::string& path, eng::LoadContext& ctx) {
    eng::AssetDatabase& db = eng::AssetDatabase::Get();
    std::string text;
    if (!eng::ReadWholeFile(db.FullPath(path), kMostBytes, text).empty()) {
        ctx.FailAt(path, "/", "cannot be read");
        return;
    }
    LevelSource source;
    std::vector<eng::Error> errors;
    if (!ParseLevelSource(path, text, source, errors)) {
        // "path: segment N (kind): what" reads as the JSON path /track/N-1.
        const std::string prefix = path + ": ";
        for (const std::string& e : errors) {
            std::string what = e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e;
            std::string at = "/";
            if (what.rfind("segment ", 0) == 0)
                at = "/track/" + std::to_string(std::stoi(what.substr(8)) - 1);
            ctx.FailAt(path, at, what);
        }
        return;
    }
    const std::string theme = "themes/" + source.theme + ".json";
    std::string themeText;
    if (!eng::ReadWholeFile(db.FullPath(theme), kMostBytes, themeText).empty())
        ctx.FailAt(path, "/theme", "no theme \"" + source.theme + "\" (" + theme + ")");
    const std::pair<std::string, std::string> built[] = {
        {TrackTemplatePathFor(path), BuildTrackTemplate(source)},
        {LevelAssetPathFor(path), BuildLevelAsset(source)}};
    for (const auto& [file, text] : built) {
        std::string committed;
        if (!eng::ReadWholeFile(db.FullPath(file), kMostBytes, committed).empty())
            ctx.FailAt(file, "/", "missing: build it from " + path + " (scripts/levels)");
        else if (committed != text)
            ctx.FailAt(file, "/",
                       "differs from what " + path + " builds (scripts/levels rebuilds it)");
    }
}

}  // namespace

void AddLevelSourceCheck() {
    eng::RegisterAssetValidator("levels/src", CheckLevelSource);
}

}  // namespace sudsrun
