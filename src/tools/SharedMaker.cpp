/*
 * Takes an address through to a running level: the link is read into a source, the source is built
 * into a level, and SharedRun takes that level before scene 0 loads. A failed read or build leaves
 * the level pointer null, so one check refuses both with the gathered reasons.
 */
#include "tools/SharedMaker.h"

#include <vector>

#include "framework/EX_Level.h"
#include "framework/SharedRun.h"
#include "platform/core/Engine.h"
#include "tools/LevelLink.h"
#include "tools/LevelProof.h"

namespace sudsrun {

namespace {

// The first few reasons, one after another: enough to find the fault, short
// enough for a message on a phone.
std::string Reasons(const std::vector<std::string>& errors) {
    constexpr size_t kShown = 3;
    std::string text;
    for (size_t i = 0; i < errors.size() && i < kShown; ++i) text += (i ? "; " : "") + errors[i];
    // Five errors give the first three and " (and 2 more)".
    if (errors.size() > kShown)
        text += " (and " + std::to_string(errors.size() - kShown) + " more)";
    return text.empty() ? "the link's level does not build" : text;
}

}  // namespace

std::string StartSharedLevel(const std::string& address) {
    LevelSource source;
    std::vector<std::string> errors;
    std::string text;
    std::shared_ptr<EX_Level> level;
    if (ReadLevelLink(address, source, errors, &text)) level = MakeLevel(source, errors);
    if (!level) {
        std::string why = Reasons(errors);
        SharedRun::Refuse(why);
        return why;
    }
    SharedRun::Begin(std::move(level), source.name, LinkId(text));
    // The run has already begun, so a failed load must end it before the refusal is recorded.
    if (!eng::Engine::Get().LoadSceneNow(0)) {
        SharedRun::End();
        SharedRun::Refuse("the game's scene does not load");
        return SharedRun::Refused();
    }
    return {};
}

}  // namespace sudsrun
