#pragma once
// Where the save file lives: the shell's --save path, else the XDG data folder,
// else ~/.local/share; and the creation of the folders on the way to it.
#include <string>
#include <string_view>

namespace eng {

struct StorePath {
    // The save file for this run. `savePath` is the shell's --save value (empty
    // when not given); the other two are $XDG_DATA_HOME and $HOME (null when
    // unset). A relative or empty XDG_DATA_HOME is ignored, as the XDG rules say.
    // Empty only when there is no home folder at all.
    static std::string Resolve(std::string_view savePath, const char* xdgDataHome,
                               const char* home);
    // The same, reading the environment (and the password database when HOME is unset).
    static std::string Resolve(std::string_view savePath);

    // Creates every missing folder above `file` (mode 0700, private like the save
    // itself). On failure returns false with a message naming the folder.
    static bool MakeParentFolders(const std::string& file, std::string* error);
};

}  // namespace eng
