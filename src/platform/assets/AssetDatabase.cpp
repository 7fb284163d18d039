#include "platform/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/assets/LoadContext.h"

namespace eng {

namespace fs = std::filesystem;

struct AssetDatabase::Cache {
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::map<std::string, std::shared_ptr<void>> objects;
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
    if (db.root_.empty()) db.SetRoot(std::string(SUDSRUN_SOURCE_DIR) + "/assets");
    return db;
}

void AssetDatabase::SetRoot(const std::string& root) {
    root_ = root;
    cache_ = std::make_shared<Cache>();
}

void AssetDatabase::ClearCache() { cache_ = std::make_shared<Cache>(); }

void AssetDatabase::ClearObjects() { cache_->objects.clear(); }

std::string AssetDatabase::CheckPath(const std::string& path) const {
    if (path.empty()) return "empty asset path";
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return "asset path \"" + path + "\" must be relative to the asset folder";
    for (auto& part : fs::path(path))
        if (part == "..") return "asset path \"" + path + "\" leaves the asset folder";
    // A symlink inside the folder must not lead out of it either.
    std::error_code ec;
    fs::path root = fs::weakly_canonical(root_, ec);
    fs::path full = fs::weakly_canonical(fs::path(root_) / path, ec);
    auto rel = full.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return "asset path \"" + path + "\" leaves the asset folder";
    return {};
}

std::string AssetDatabase::FullPath(const std::string& path) const { return (fs::path(root_) / path).string(); }

bool AssetDatabase::ReadText(const std::string& path, std::string& out, LoadContext& ctx) {
    if (std::string err = CheckPath(path); !err.empty()) {
        ctx.Fail(err);
        return false;
    }
    std::ifstream in(FullPath(path), std::ios::binary);
    if (!in) {
        ctx.Fail("cannot read asset \"" + path + "\"");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::shared_ptr<const nlohmann::json> AssetDatabase::LoadJson(const std::string& path, LoadContext& ctx) {
    auto it = cache_->json.find(path);
    if (it != cache_->json.end()) return it->second;
    std::string text;
    if (!ReadText(path, text, ctx)) return nullptr;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        ctx.FailAt(path, "/", "not valid JSON");
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(j));
    cache_->json[path] = shared;
    return shared;
}

}  // namespace eng
