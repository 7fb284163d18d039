#pragma once
// Assets stored outside any scene (level catalogue entries and the like): a
// JSON file whose keys are the type's described fields. A field of type
// std::shared_ptr<T> (T a DataAsset with a Describe) names the file by its
// asset path; each file is read once per type and shared.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"

namespace eng {

class DataAsset {
  public:
    virtual ~DataAsset() = default;
    // The asset path it was read from ("" for one made in code).
    std::string assetPath;
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static bool Read(const Json& v, std::shared_ptr<T>& out, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return true;
        if (!v.is_string()) {
            ctx.Fail("expected a data asset path or null");
            return false;
        }
        const std::string path = v.get<std::string>();
        AssetDatabase& db = AssetDatabase::Get();
        const std::string key = std::string("data:") + typeid(T).name() + ":" + path;
        if (auto cached = db.FindCached(key)) {
            out = std::static_pointer_cast<T>(cached);
            return true;
        }
        auto json = db.LoadJson(path, ctx);
        if (!json) return false;
        auto asset = std::make_shared<T>();
        asset->assetPath = path;
        bool ok;
        {
            LoadContext::FileScope scope(ctx, path);
            ok = FieldCodec<T>::Read(*json, *asset, ctx);
        }
        if (!ok) return false;
        db.StoreCached(key, asset);
        out = std::move(asset);
        return true;
    }
};

}  // namespace eng
