#pragma once
// Files read and written whole. A read takes only a plain file (never a folder,
// a FIFO or a device, which would block or never end) no larger than its
// caller can use. A write goes to a temporary file beside the target, reaches
// the disk, and replaces the target in one rename: a write stopped at any
// moment leaves the old file or the new one, never part of either.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Error.h"

namespace eng {

// Each returns "" on success, else what went wrong, naming the path.
[[nodiscard]] Error ReadWholeFile(const std::string& path, size_t mostBytes, std::string& out);
[[nodiscard]] Error WriteWholeFile(const std::string& path, std::string_view text);
// Writes in place (a device such as /dev/null is a target too): every byte is
// written and the file closed without an error, or the error is returned.
// A new file gets `mode` (less the umask).
[[nodiscard]] Error WriteFileInPlace(const std::string& path, std::string_view text, unsigned mode);

// Whether `path` can take a file written later: an existing plain file or
// device that may be written, or a new name in a folder that may be written.
// Folders and FIFOs are refused. `what` names the file in the message
// ("cannot write the state dump \"x\": it is a folder").
[[nodiscard]] Error CheckWritableTarget(const std::string& path, const std::string& what = "");

}  // namespace eng
