#pragma once
// Starts a level that came by link (tools/LevelLink.h): read under the link's
// caps, built and validated as any level source, then played in place of the
// stored level (framework/SharedRun.h). A link that fails any step leaves the
// player's own game as it is and says why.
#include <string>

namespace sudsrun {

// --link ADDRESS (and the web page's #level=): call it between frames, after
// StartGame. Empty when the shared level is loaded, else why it was refused
// (the normal game goes on).
std::string StartSharedLevel(const std::string& address);

}  // namespace sudsrun
