/*
 * Turns a button's onClick data into bound calls and runs them when it is pressed. Reading checks
 * the fields, component type and method of a binding at once, but leaves the target object to a
 * fixup that later writes straight into the ButtonCall. Press runs the bound calls, then the
 * button's own listeners, then the press observers shared by all buttons, and finds each call's
 * component afresh every time.
 */
#include "platform/ui/Button.h"

#include "platform/assets/Registry.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// With several matching components the first one listed wins; null when none matches. The load
// check and Press both go through here, so they agree on what counts as a target.
Component* FindTarget(GameObject& go, const ComponentType& type) {
    for (Component* c : go.GetComponents<Component>())
        if (type.isInstance(*c)) return c;
    return nullptr;
}

// Keeps going after a bad field, so one load reports every faulty field of a binding, and looks up
// the type only once the fields are sound. `out` must stay at its address until the fixup has run.
bool ReadCall(const Json& v, ButtonCall& out, LoadContext& ctx) {
    if (!v.is_object()) {
        ctx.Fail("expected {\"object\", \"component\", \"method\", \"arg\"}");
        return false;
    }
    bool ok = true;
    auto text = [&](const char* key, std::string& into, bool required) {
        auto it = v.find(key);
        if (it == v.end()) {
            if (required) {
                ctx.Fail(std::string("missing \"") + key + "\"");
                ok = false;
            }
            return;
        }
        LoadContext::Scope scope(ctx, key);
        if (!it->is_string()) {
            ctx.Fail("expected a string");
            ok = false;
            return;
        }
        into = it->get<std::string>();
    };
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "method" &&
            it.key() != "arg") {
            LoadContext::Scope scope(ctx, it.key());
            ctx.Fail("unknown field");
            ok = false;
        }
    text("object", out.objectPath, true);
    text("component", out.component, true);
    text("method", out.method, true);
    text("arg", out.arg, false);
    if (!ok) return false;

    const ComponentType* type = Registry::Get().Find(out.component);
    if (!type) {
        LoadContext::Scope scope(ctx, "component");
        ctx.Fail("unknown component type \"" + out.component + "\"");
        return false;
    }
    if (!type->methods.count(out.method)) {
        LoadContext::Scope scope(ctx, "method");
        ctx.Fail("component type \"" + out.component + "\" has no operation \"" + out.method +
                 "\"");
        return false;
    }
    // The fixup runs after this function has returned, so it captures the element's address and
    // the type by value instead of referring to locals. A returned text is the error message; an
    // empty one means the object was bound.
    ButtonCall* slot = &out;
    LoadContext::Scope scope(ctx, "object");
    ctx.AddFixup(out.objectPath, [slot, type](GameObject& go) {
        if (!FindTarget(go, *type))
            return "object \"" + go.name + "\" has no " + type->name + " component";
        slot->object = &go;
        return std::string();
    });
    return true;
}

// Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a later
// observer.
struct PressObservers {
    std::vector<std::pair<int, std::function<void(const Button&)>>> list;
    int next = 1;
};

PressObservers& Observers() {
    static PressObservers observers;
    return observers;
}

}  // namespace

int Button::AddPressObserver(std::function<void(const Button&)> observer) {
    const int id = Observers().next++;
    Observers().list.emplace_back(id, std::move(observer));
    return id;
}

void Button::RemovePressObserver(int id) {
    // An unknown or already removed id matches nothing and is ignored.
    std::erase_if(Observers().list, [id](const auto& o) { return o.first == id; });
}

// Accepts null (no calls), one binding object or a list of them. Old calls are dropped first, so a
// failed read does not keep the previous bindings.
bool FieldCodec<ButtonOnClick>::Read(const Json& v, ButtonOnClick& out, LoadContext& ctx) {
    out.calls.clear();
    if (v.is_null()) return true;
    if (v.is_object()) {
        out.calls.resize(1);
        return ReadCall(v, out.calls[0], ctx);
    }
    if (!v.is_array()) {
        ctx.Fail("expected a binding object, a list of them, or null");
        return false;
    }
    // Sized first: the fixups hold the elements' addresses.
    out.calls.resize(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext::Scope scope(ctx, std::to_string(i));
        // ReadCall stands before `&& ok` so that it still runs after an earlier element failed;
        // swapped, the first error would hide the later ones.
        ok = ReadCall(v[i], out.calls[i], ctx) && ok;
    }
    return ok;
}

// Nothing is checked here: a null object, an unknown component or a missing method is logged by
// Press when the call comes up. The object's name stands in for the asset path in those messages.
// The push may move the stored calls, so fixups from Read must have run before.
void Button::AddCall(GameObject* object, const std::string& component, const std::string& method,
                     const std::string& arg) {
    ButtonCall call;
    call.object = object;
    call.objectPath = object ? object->name : std::string();
    call.component = component;
    call.method = method;
    call.arg = arg;
    onClick.calls.push_back(std::move(call));
}

bool Button::Press() {
    if (!IsPressable()) return false;
    // Copies: an operation may rebind or destroy this very button.
    const std::vector<ButtonCall> calls = onClick.calls;
    const std::vector<std::function<void()>> listeners = listeners_;
    const std::string self = gameObject().name;
    for (const ButtonCall& call : calls) {
        // Looked up per call because an earlier call in this same press may have destroyed the
        // object. A call that cannot run is logged and skipped, and the ones after it still run.
        GameObject* go = call.object.Get();
        if (!go) {
            Log::Error("Button \"" + self + "\": the object \"" + call.objectPath + "\" of " +
                       call.component + "." + call.method + " is gone");
            continue;
        }
        const ComponentType* type = Registry::Get().Find(call.component);
        if (!type || !type->methods.count(call.method)) {
            Log::Error("Button \"" + self + "\": no operation " + call.component + "." +
                       call.method);
            continue;
        }
        Component* target = FindTarget(*go, *type);
        if (!target) {
            Log::Error("Button \"" + self + "\": object \"" + go->name + "\" has no " +
                       call.component + " component");
            continue;
        }
        type->methods.at(call.method)(*target, call.arg);
    }
    for (auto& l : listeners) l();
    if (!Observers().list.empty()) {
        // Copied so that an observer can add or remove observers while the loop runs; such changes
        // count from the next press.
        const auto observers = Observers().list;
        for (const auto& [id, fn] : observers) fn(*this);
    }
    return true;
}

void Button::Describe(Fields<Button>& f) {
    f.Add("interactable", &Button::interactable)
        .Add("onClick", &Button::onClick)
        .Add("keyDefault", &Button::keyDefault);
}

}  // namespace eng
