#pragma once
// Assets that a field names by file or writes inline: materials, meshes,
// animation clips. One cache for all of them (the asset database's, keyed by
// kind and path) and one field reader: an asset path, an inline object, or null.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"

namespace eng {

// Reads one asset of type T from its JSON description; false with errors in ctx.
template <class T>
using AssetReader = bool (*)(const Json& v, T& out, LoadContext& ctx);

// The shared asset of `kind` at `path`: read once, then the same object until
// the asset cache is dropped (a new root, or the engine cleared). A nameless
// asset takes its path as its name. nullptr with an error in ctx (not cached).
template <class T>
std::shared_ptr<T> LoadCachedAsset(const char* kind, const std::string& path, AssetReader<T> read,
                                   LoadContext& ctx) {
    AssetDatabase& db = AssetDatabase::Get();
    const std::string key = std::string(kind) + ":" + path;
    if (auto cached = db.FindCached(key)) return std::static_pointer_cast<T>(cached);
    auto json = db.LoadJson(path, ctx);
    if (!json) return nullptr;
    auto asset = std::make_shared<T>();
    {
        LoadContext::FileScope scope(ctx, path);
        if (!read(*json, *asset, ctx)) return nullptr;
    }
    if (asset->name.empty()) asset->name = path;
    db.StoreCached(key, asset);
    return asset;
}

// A field holding such an asset: a path (the shared asset, through `load`), an
// inline object (the field's own, through `read`) or null. Anything else fails
// with `expected`, which says what the field takes.
template <class P>
bool ReadAssetField(const Json& v, P& out, P (*load)(const std::string&, LoadContext&),
                    AssetReader<std::remove_const_t<typename P::element_type>> read,
                    const char* expected, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (v.is_string()) {
        P asset = load(v.get<std::string>(), ctx);
        if (!asset) return false;
        out = std::move(asset);
        return true;
    }
    if (v.is_object()) {
        auto asset = std::make_shared<std::remove_const_t<typename P::element_type>>();
        if (!read(v, *asset, ctx)) return false;
        out = std::move(asset);
        return true;
    }
    ctx.Fail(expected);
    return false;
}

}  // namespace eng
