/*
 * Gathers errors and pending object references while JSON is read, then binds the references once
 * the objects exist. AddFixup copies the current file and JSON path, since the inner scopes have
 * closed by the time the reference is resolved. The builder sets `roots` first and then calls
 * ResolveFixups.
 */
#include "platform/assets/LoadContext.h"

#include "platform/core/GameObject.h"

namespace eng {

std::string LoadContext::JsonPath() const {
    if (path_.empty()) return "/";
    // A first pass sums the length so that the string is allocated once: segments "objects" and
    // "2" need 8 + 2 characters for "/objects/2".
    size_t size = 0;
    for (auto& p : path_) size += 1 + p.size();
    std::string s;
    s.reserve(size);
    for (auto& p : path_) {
        s += '/';
        s += p;
    }
    return s;
}

void LoadContext::Fail(const std::string& what) {
    errors_.push_back(file_ + ": " + JsonPath() + ": " + what);
}

void LoadContext::FailAt(const std::string& file, const std::string& jsonPath,
                         const std::string& what) {
    errors_.push_back(file + ": " + jsonPath + ": " + what);
}

void LoadContext::TakeErrors(const LoadContext& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

void LoadContext::AddFixup(std::string objectPath, std::function<std::string(GameObject&)> bind) {
    fixups_.push_back({std::move(objectPath), file_, JsonPath(), std::move(bind)});
}

namespace {
GameObject* Resolve(const std::vector<GameObject*>& roots, const std::string& path) {
    if (roots.empty()) return nullptr;
    if (path.empty() || path == ".") return roots.front();
    if (Transform* t = roots.front()->transform().Find(path)) return &t->gameObject();
    // In scenes the first segment may name a root object.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* r : roots)
        if (r->name == first) {
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}
}  // namespace

void LoadContext::ResolveFixups() {
    // The list is taken out first, so a bind that adds a fixup does not change the vector being
    // walked; the new one waits for the next call.
    auto list = std::move(fixups_);
    fixups_.clear();
    for (auto& f : list) {
        GameObject* go = Resolve(roots, f.objectPath);
        if (!go) {
            FailAt(f.file, f.jsonPath, "no object at path \"" + f.objectPath + "\"");
            continue;
        }
        std::string err = f.bind(*go);
        if (!err.empty()) FailAt(f.file, f.jsonPath, err);
    }
}

}  // namespace eng
