/*
 * Stores parameters in three separate maps, so a bool, a float and a trigger may share a name. The
 * accessors go through Lookup and Store, and the codec fills the bools from an asset object.
 */
#include "platform/media/Animator.h"

#include "platform/assets/Registry.h"

namespace eng {

bool FieldCodec<AnimatorBools>::Read(const Json& v, AnimatorBools& out, LoadContext& ctx) {
    if (!v.is_object()) {
        ctx.Fail("expected an object of parameter names and true/false");
        return false;
    }
    AnimatorBools read;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        LoadContext::Scope s(ctx, it.key());
        bool b = false;
        if (FieldCodec<bool>::Read(it.value(), b, ctx))
            read.values[it.key()] = b;
        else
            ok = false;
    }
    // A bad entry does not stop the loop, so its neighbours are still checked, but out is then
    // left as it was.
    if (ok) out = std::move(read);
    return ok;
}

void Animator::Describe(Fields<Animator>& f) {
    f.Add("controller", &Animator::controller);
    f.Add("speed", &Animator::speed);
    f.Add("bools", &Animator::bools_);
}

// Uses find because operator[] would insert the missing name and could not run on a const map.
template <class M, class V>
static V Lookup(const M& map, std::string_view name, V none) {
    auto it = map.find(name);
    return it == map.end() ? none : it->second;
}

// Builds a std::string only when the name is new.
template <class M, class V>
static void Store(M& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it != map.end())
        it->second = value;
    else
        map.emplace(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    return Lookup(bools_.values, name, false);
}
void Animator::SetBool(std::string_view name, bool value) {
    Store(bools_.values, name, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Lookup(floats_, name, 0.0f);
}
void Animator::SetFloat(std::string_view name, float value) {
    Store(floats_, name, value);
}
void Animator::SetTrigger(std::string_view name) {
    Store(triggers_, name, true);
}
// Stores false rather than erasing, so setting the trigger again reuses its entry.
void Animator::ResetTrigger(std::string_view name) {
    Store(triggers_, name, false);
}
bool Animator::GetTrigger(std::string_view name) const {
    return Lookup(triggers_, name, false);
}

}  // namespace eng
