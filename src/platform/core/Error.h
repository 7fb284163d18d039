#pragma once
// The one way a call tells its caller that it failed: an error text, in words
// (the file, where in it, what is wrong), empty when the call worked. A function
// that can fail returns it and is declared [[nodiscard]], so that no caller
// drops it unread; a reader that names every problem of a file at once adds its
// texts to the caller's list instead and returns [[nodiscard]] bool
// (docs/architecture.md, "Errors").
#include <string>

namespace eng {

using Error = std::string;

}  // namespace eng
