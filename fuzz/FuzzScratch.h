#pragma once
// A harness's scratch folder: in /dev/shm (memory, not the disk) where there is
// one, named by the harness and its process, and removed when the harness exits
// (a run's end, its time up, or its input count reached). A crash leaves it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

inline void RemoveFolder() {
    std::error_code ignored;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

// Makes the folder (empty) on the first call and returns it.
inline const std::string& Make(const std::string& name) {
    if (Folder().empty()) {
        namespace fs = std::filesystem;
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        Folder() = (base / ("sudsrun-fuzz-" + name + "-" + std::to_string(::getpid()))).string();
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        std::atexit(RemoveFolder);
    }
    return Folder();
}

}  // namespace fuzzscratch
