/*
 * Reads the skin files of the asset folder into one sorted list and looks skins up in it by id.
 * ReadFile does the parsing and all the checks for both the game's own loading and the validator,
 * so both judge a file by the same rules. Find and Default go through All, so the first lookup for
 * an asset root reads the disk. The skins they return belong to that list, which is rebuilt when
 * the root changes: do not keep a plain pointer or reference across such a change.
 */
#include "framework/SkinCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Validate.h"
#include "platform/core/Log.h"
#include "platform/ui/TextTable.h"

namespace fs = std::filesystem;

// These names are the keys in the JSON file. The id is not among them, since ReadFile takes it
// from the file's name.
void Skin::Describe(eng::Fields<Skin>& f) {
    f.Add("price", &Skin::price)
        .Add("body", &Skin::body)
        .Add("hair", &Skin::hair)
        .Add("trousers", &Skin::trousers)
        .Add("hat", &Skin::hat)
        .Add("hatColor", &Skin::hatColor)
        .Add("squeegee", &Skin::squeegee)
        .Add("handle", &Skin::handle)
        .Add("trail", &Skin::trail);
}

namespace SkinCatalogue {

namespace {

constexpr const char* kFolder = "skins";
// A price no balance of the game can reach stays out of the shop's arithmetic.
constexpr int kMostPrice = 1000000;
// The fields every skin file names: a look left to chance would be a mistake.
constexpr const char* kRequired[] = {"price",    "body",   "hair",  "trousers",
                                     "squeegee", "handle", "trail", "hat"};

}  // namespace

std::shared_ptr<const Skin> ReadFile(const std::string& path, eng::LoadContext& ctx) {
    const std::string id = fs::path(path).stem().string();
    // Checked before the file is opened, because the id also becomes part of store keys and text
    // keys.
    if (!IsIdText(id)) {
        ctx.FailAt(path, "/", "a skin's file name is its id: lower-case letters, digits and _");
        return nullptr;
    }
    auto json = eng::AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return nullptr;
    // The context may already hold errors from the caller, so only those added after this point
    // count against the skin.
    const size_t before = ctx.errors().size();
    if (!json->is_object()) {
        ctx.FailAt(path, "/", "expected a skin (an object)");
        return nullptr;
    }
    // Does not stop at the first gap, so one run reports all missing keys. Without this check the
    // defaults in the struct would silently fill them.
    for (const char* key : kRequired)
        if (!json->contains(key)) ctx.FailAt(path, std::string("/") + key, "missing");
    auto skin = std::make_shared<Skin>();
    {
        eng::LoadContext::FileScope scope(ctx, path);
        eng::FieldCodec<Skin>::Read(*json, *skin, ctx);
    }
    skin->id = id;
    skin->assetPath = path;
    // Both ends are allowed: 0 and 1000000 pass here, -1 and 1000001 fail.
    if (skin->price < 0 || skin->price > kMostPrice)
        ctx.FailAt(path, "/price", "a price from 0 to " + std::to_string(kMostPrice) + " coins");
    if (id == Skin::kDefaultId && skin->price != 0)
        ctx.FailAt(path, "/price", "the default skin is free");
    // With the check above, a price of 0 and the default id go together: a skin "red" at 0 fails,
    // at 1 it passes.
    if (id != Skin::kDefaultId && skin->price == 0)
        ctx.FailAt(path, "/price", "only the default skin is free");
    // Not in kRequired because a skin without a hat may leave it out; the colour then stays white,
    // which passes the range check below.
    if (skin->hat != HatKind::None && !json->contains("hatColor"))
        ctx.FailAt(path, "/hatColor", "a hat needs its colour");
    // Alpha must be at least 1 here and at most 1 by the range test, so exactly 1: an alpha of 0.9
    // fails even when the other parts are in range.
    for (const auto& [name, c] : {std::pair{"body", skin->body},
                                  {"hair", skin->hair},
                                  {"trousers", skin->trousers},
                                  {"hatColor", skin->hatColor},
                                  {"squeegee", skin->squeegee},
                                  {"handle", skin->handle},
                                  {"trail", skin->trail}})
        if (glm::any(glm::lessThan(c, glm::vec4(0.0f))) ||
            glm::any(glm::greaterThan(c, glm::vec4(1.0f))) || c.a < 1.0f)
            ctx.FailAt(path, std::string("/") + name,
                       "a colour's parts run from 0 to 1, and a skin is opaque");
    if (ctx.errors().size() != before) return nullptr;
    return skin;
}

namespace {

// The list and the asset root it was read from. `done` tells a folder that gave no skins from one
// not read yet.
struct Loaded {
    std::string root;
    bool done = false;
    std::vector<std::shared_ptr<const Skin>> skins;
};

Loaded& L() {
    static Loaded l;
    return l;
}

// Asset paths such as "skins/red.json", from the folder itself and not its subfolders. The
// error-code calls make a missing folder an empty list instead of an exception, and the sort is
// needed because directory order is unspecified.
std::vector<std::string> Files() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path top = fs::path(eng::AssetDatabase::Get().Root()) / kFolder;
    for (auto it = fs::directory_iterator(top, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            out.push_back(std::string(kFolder) + "/" + it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Plain range tests, so the result does not depend on the locale: "red_2" passes, "Red" and
// "red-2" do not.
bool IsIdText(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

const std::vector<std::shared_ptr<const Skin>>& All() {
    Loaded& l = L();
    const std::string& root = eng::AssetDatabase::Get().Root();
    if (l.done && l.root == root) return l.skins;
    // Marked done before reading, so bad files are not read and logged again on each call.
    l = Loaded{root, true, {}};
    for (const std::string& path : Files()) {
        // A fresh context per file keeps one file's errors out of another's log lines.
        eng::LoadContext ctx(path);
        if (auto skin = ReadFile(path, ctx))
            l.skins.push_back(std::move(skin));
        else
            for (const std::string& e : ctx.errors()) eng::Log::Error(e);
    }
    // Ids differ within a folder, so the order is total. With b at 400, z at 200 and a at 400 the
    // list runs default, z, a, b.
    std::sort(l.skins.begin(), l.skins.end(), [](const auto& a, const auto& b) {
        const bool ad = a->id == Skin::kDefaultId, bd = b->id == Skin::kDefaultId;
        if (ad != bd) return ad;
        return a->price != b->price ? a->price < b->price : a->id < b->id;
    });
    return l.skins;
}

const Skin* Find(const std::string& id) {
    for (const auto& skin : All())
        if (skin->id == id) return skin.get();
    return nullptr;
}

const Skin& Default() {
    // Static, so the returned reference stays valid; its colours are the struct's own defaults.
    static const Skin inCode = [] {
        Skin s;
        s.id = Skin::kDefaultId;
        return s;
    }();
    const Skin* found = Find(Skin::kDefaultId);
    return found ? *found : inCode;
}

std::string NameKey(const std::string& id) {
    return "skin." + id;
}

void AddSkinFileCheck() {
    // The skin itself is dropped: the validator needs only the errors left in ctx.
    eng::RegisterAssetValidator(
        kFolder, [](const std::string& path, eng::LoadContext& ctx) { ReadFile(path, ctx); });
    // A name for every skin file of the folder under check, whether or not it loads
    // (declared once, however often the game's parts are registered).
    static const bool declared = [] {
        eng::TextTable::DeclareCodeKeySource([](std::set<std::string>& keys) {
            std::error_code ec;
            const fs::path folder = fs::path(eng::AssetDatabase::Get().Root()) / kFolder;
            for (auto it = fs::directory_iterator(folder, ec);
                 !ec && it != fs::directory_iterator(); it.increment(ec)) {
                const std::string id = it->path().stem().string();
                // A file whose name is not an id gets no key, as ReadFile turns it away too.
                if (it->path().extension() == ".json" && IsIdText(id)) keys.insert(NameKey(id));
            }
        });
        return true;
    }();
    (void)declared;
}

}  // namespace SkinCatalogue
