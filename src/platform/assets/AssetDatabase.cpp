#include "platform/assets/AssetDatabase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/assets/JsonText.h"
#include "platform/assets/LoadContext.h"

namespace eng {

namespace fs = std::filesystem;

struct AssetDatabase::Cache {
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::map<std::string, std::shared_ptr<void>> objects;
    // Where the root and each folder asked for really are, symlinks followed:
    // found once, since a path check is a walk of system calls and assets do
    // not move while the game runs.
    std::optional<fs::path> root;
    struct Folder {
        std::string real;
        bool inside = false;
        // What it holds, by name, with the type the listing gives (DT_UNKNOWN
        // where the file system does not say): one listing instead of a look
        // at each file.
        std::map<std::string, unsigned char, std::less<>> entries;
    };
    // The folder of a relative path (made and listed on first use) and the
    // path's last part.
    const Folder& FolderOf(const std::string& rootDir, const std::string& path,
                           std::string_view* name);
    std::map<std::string, Folder> folders;
    // Each path's verdict, for the same reason.
    std::map<std::string, std::string> checked;
};

std::shared_ptr<void> AssetDatabase::FindCached(const std::string& key) const {
    auto it = cache_->objects.find(key);
    return it == cache_->objects.end() ? nullptr : it->second;
}

void AssetDatabase::StoreCached(const std::string& key, std::shared_ptr<void> object) {
    cache_->objects[key] = std::move(object);
}

AssetDatabase& AssetDatabase::Get() {
    static AssetDatabase db;
    if (db.root_.empty()) db.SetRoot(std::string(SUDSRUN_ASSETS_DIR));
    return db;
}

void AssetDatabase::SetRoot(const std::string& root) {
    root_ = root;
    cache_ = std::make_shared<Cache>();
}

void AssetDatabase::ClearCache() {
    cache_ = std::make_shared<Cache>();
}

void AssetDatabase::ClearObjects() {
    cache_->objects.clear();
}

const AssetDatabase::Cache::Folder& AssetDatabase::Cache::FolderOf(const std::string& rootDir,
                                                                   const std::string& path,
                                                                   std::string_view* name) {
    std::error_code ec;
    if (!root) root = fs::weakly_canonical(rootDir, ec);
    const size_t slash = path.find_last_of('/');
    *name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    auto known = folders.find(folder);
    if (known != folders.end()) return known->second;
    Folder f;
    f.real = fs::weakly_canonical(fs::path(rootDir) / folder, ec).string();
    const fs::path rel = fs::path(f.real).lexically_relative(*root);
    f.inside = !rel.empty() && *rel.begin() != "..";
    if (DIR* dir = ::opendir(f.real.c_str())) {
        while (const dirent* e = ::readdir(dir)) f.entries.emplace(e->d_name, e->d_type);
        ::closedir(dir);
    }
    return folders.emplace(folder, std::move(f)).first->second;
}

std::string AssetDatabase::CheckPath(const std::string& path) const {
    if (path.empty()) return "empty asset path";
    if (path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return "asset path \"" + path + "\" must be relative to the asset folder";
    auto leaves = [&path] { return "asset path \"" + path + "\" leaves the asset folder"; };
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return leaves();
        start = end + 1;
    }
    // A symlink inside the folder must not lead out of it either.
    Cache& cache = *cache_;
    if (auto known = cache.checked.find(path); known != cache.checked.end()) return known->second;
    std::string_view name;
    const Cache::Folder& folder = cache.FolderOf(root_, path, &name);
    bool inside = folder.inside;
    const std::string full = folder.real + "/" + std::string(name);
    const auto entry = folder.entries.find(name);
    const unsigned char type =
        entry == folder.entries.end() ? (unsigned char)DT_REG : entry->second;
    struct stat st {};
    if (type == DT_LNK ||
        (type == DT_UNKNOWN && ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) {
        std::error_code ec;
        const fs::path rel = fs::weakly_canonical(full, ec).lexically_relative(*cache.root);
        inside = !rel.empty() && *rel.begin() != "..";
    }
    return cache.checked.emplace(path, inside ? std::string() : leaves()).first->second;
}

bool AssetDatabase::IsFile(const std::string& path) const {
    if (!CheckPath(path).empty()) return false;
    std::string_view name;
    const Cache::Folder& folder = cache_->FolderOf(root_, path, &name);
    const auto entry = folder.entries.find(name);
    if (entry == folder.entries.end()) return false;
    if (entry->second == DT_REG) return true;
    if (entry->second != DT_LNK && entry->second != DT_UNKNOWN) return false;
    struct stat st {};
    return ::stat((folder.real + "/" + std::string(name)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AssetDatabase::FullPath(const std::string& path) const {
    // As the root joined to the path by std::filesystem, without building paths.
    if (!path.empty() && path.front() == '/') return path;
    std::string out = root_;
    if (!out.empty() && out.back() != '/') out += '/';
    out += path;
    return out;
}

bool AssetDatabase::ReadText(const std::string& path, std::string& out, LoadContext& ctx) {
    if (std::string err = CheckPath(path); !err.empty()) {
        ctx.Fail(err);
        return false;
    }
    // One open, one size, one read: a file is read whole, and a folder or a
    // file that changes size while read is an error.
    const int fd = ::open(FullPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    out.clear();
    if (ok) {
        // One byte more than the size: a read that fills it means the file grew.
        out.resize(size_t(st.st_size) + 1);
        size_t got = 0;
        // A read that comes back short of what was asked has met the end.
        for (;;) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += size_t(n);
            if (got >= size_t(st.st_size)) {
                ok = got == size_t(st.st_size);
                break;
            }
        }
        ok = ok && got == size_t(st.st_size);
        out.resize(got);
    }
    if (fd >= 0) ::close(fd);
    if (!ok) {
        out.clear();
        ctx.Fail("cannot read asset \"" + path + "\"");
        return false;
    }
    return true;
}

std::shared_ptr<const nlohmann::json> AssetDatabase::LoadJson(const std::string& path,
                                                              LoadContext& ctx) {
    auto it = cache_->json.find(path);
    if (it != cache_->json.end()) return it->second;
    std::string text;
    if (!ReadText(path, text, ctx)) return nullptr;
    auto j = ParseJsonText(text);
    if (j.is_discarded()) {
        ctx.FailAt(path, "/", "not valid JSON");
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(j));
    cache_->json[path] = shared;
    return shared;
}

}  // namespace eng
