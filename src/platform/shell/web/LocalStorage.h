#pragma once
// The browser's localStorage as the store's text area (web build only).
#include <memory>

#include "platform/services/TextStorage.h"

namespace sudsrun {

// The page's localStorage. When the browser refuses storage altogether (private
// mode, switched off) the page shows its small "progress cannot be kept" banner
// once, and the game goes on with its values in memory.
std::unique_ptr<eng::TextStorage> MakeLocalStorage();

}  // namespace sudsrun
