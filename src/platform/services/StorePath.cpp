/*
 * Chooses where the save file lives and makes the folders above it. The one-argument Resolve
 * gathers the environment and passes it to the three-argument one, which looks only at its
 * arguments. Resolving creates nothing on disk; MakeParentFolders is a separate step.
 */
#include "platform/services/StorePath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
constexpr const char* kSaveTail = "sudsrun/save.db";

// Adds a slash only where one is missing, so "/data" and "/data/" both give
// "/data/sudsrun/save.db".
std::string Join(std::string_view folder, std::string_view tail) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += tail;
    return path;
}
}  // namespace

std::string StorePath::Resolve(std::string_view savePath, const char* xdgDataHome,
                               const char* home) {
    if (!savePath.empty()) return std::string(savePath);
    if (xdgDataHome && xdgDataHome[0] == '/') return Join(xdgDataHome, kSaveTail);
    if (home && home[0] != '\0') return Join(Join(home, ".local/share"), kSaveTail);
    return {};
}

std::string StorePath::Resolve(std::string_view savePath) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        if (const passwd* user = getpwuid(getuid())) home = user->pw_dir;
    }
    return Resolve(savePath, std::getenv("XDG_DATA_HOME"), home);
}

bool StorePath::MakeParentFolders(const std::string& file, std::string* error) {
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;  // current folder or the root
    const std::string folder = file.substr(0, slash);
    // Walk down from the top so each missing level gets the private mode.
    for (size_t end = 1; end <= folder.size(); ++end) {
        // Stops only at a slash or the end: for "/a/b/save.db" the parts tried are "/a" and then
        // "/a/b".
        if (end != folder.size() && folder[end] != '/') continue;
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // Kept now because the stat below may overwrite errno.
        const int err = errno;
        struct stat info {};
        // mkdir can fail for other reasons on a folder that exists, for example on a read-only
        // file system, so stat decides.
        if (::stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        if (error) *error = "cannot create save folder '" + part + "': " + std::strerror(err);
        return false;
    }
    // EEXIST also comes back when a plain file has the name, so the last level still has to prove
    // it is a folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (error) *error = "save folder '" + folder + "' is not a folder";
        return false;
    }
    return true;
}

}  // namespace eng
