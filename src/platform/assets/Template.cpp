/*
 * Turns JSON nodes into engine objects and keeps template files in a shared cache. BuildObject is
 * the recursive core: it creates an object with its components and children, or expands a
 * template, then applies the node's own values and overrides. Instantiate and ValidateTemplate
 * wrap it in an engine creation batch and resolve references once the tree is whole, before the
 * batch ends. The build stack and the depth counter are static and shared by these calls, so
 * pushes and pops must stay paired. Problems go into the LoadContext, and building goes on where
 * it can.
 */
#include "platform/assets/Template.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// Templates being built right now, innermost last: a template that contains
// itself, directly or not, is a cycle.
std::vector<std::string>& BuildStack() {
    static std::vector<std::string> stack;
    return stack;
}

// The keys a node may have, each found in one pass over the node.
enum NodeKey {
    // KeyOf turns an index into this enum, so a new key needs a place here and the same index in
    // kNames. kUnknown stays last, as its value, 12, is also the number of known keys.
    kName,
    kTag,
    kLayer,
    kActive,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kTemplate,
    kOverrides,
    kComment,
    kUnknown,
};

NodeKey KeyOf(const std::string& k) {
    // In NodeKey's order.
    static constexpr std::string_view kNames[kUnknown] = {
        "name",  "tag",        "layer",    "active",   "position",  "rotation",
        "scale", "components", "children", "template", "overrides", "comment"};
    for (int i = 0; i < kUnknown; ++i)
        if (k == kNames[i]) return NodeKey(i);
    return kUnknown;
}

// A node's values by key; null where the node has none.
struct NodeParts {
    // The extra slot takes unknown keys, so PartsOf can store without a test. The pointers lead
    // into the node, which must outlive the parts.
    const nlohmann::json* at[kUnknown + 1] = {};
    const nlohmann::json* operator[](NodeKey k) const { return at[k]; }
};

// The node's parts; each unknown key is an error when `ctx` is given.
NodeParts PartsOf(const nlohmann::json& node, LoadContext* ctx) {
    NodeParts parts;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const NodeKey k = KeyOf(it.key());
        if (k == kUnknown && ctx) {
            LoadContext::Scope s(*ctx, it.key());
            ctx->Fail("unknown key \"" + it.key() + "\"");
        }
        parts.at[k] = &it.value();
    }
    return parts;
}

// skipType is true for a component's own node, where "type" and "fields" are the loader's words.
// Inside "fields" and in overrides it is false, and both are looked up as ordinary field names.
bool ReadComponentFields(const ComponentType& type, Component& c, const nlohmann::json& fields,
                         LoadContext& ctx, bool skipType) {
    bool ok = true;
    // nlohmann::json keeps keys sorted, so fields are set in key order and not in file order:
    // "_speed" comes before "enabled" wherever it was written. Setters must not count on the order
    // in the file.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (skipType && key == "type") continue;
        if (key == "comment") continue;
        LoadContext::Scope scope(ctx, key);
        // Fields whose names the node's own keys take ("type") can be written
        // inside "fields": { ... }.
        if (skipType && key == "fields") {
            if (!it.value().is_object()) {
                ctx.Fail("expected an object of fields");
                ok = false;
                continue;
            }
            ok = ReadComponentFields(type, c, it.value(), ctx, false) && ok;
            continue;
        }
        if (key == "enabled") {
            bool on = true;
            if (FieldCodec<bool>::Read(it.value(), on, ctx)) c.SetEnabled(on);
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Fail("unknown field \"" + key + "\" of " + type.name);
            ok = false;
            continue;
        }
        // The read stands left of && so that it still runs after an earlier failure, and one pass
        // can report several bad fields.
        ok = f->read(&c, it.value(), ctx) && ok;
    }
    return ok;
}

// A key the node lacks leaves the object's value alone, which is how an instance keeps what its
// template set.
void ApplyTransformAndFlags(const NodeParts& node, GameObject& go, LoadContext& ctx) {
    if (auto v = node[kName]) {
        LoadContext::Scope s(ctx, "name");
        FieldCodec<std::string>::Read(*v, go.name, ctx);
    }
    if (auto v = node[kTag]) {
        LoadContext::Scope s(ctx, "tag");
        FieldCodec<std::string>::Read(*v, go.tag, ctx);
    }
    if (auto v = node[kLayer]) {
        LoadContext::Scope s(ctx, "layer");
        int layer = 0;
        if (FieldCodec<int>::Read(*v, layer, ctx)) {
            if (layer < 0 || layer > 31)
                ctx.Fail("layer must be 0..31");
            else
                go.layer = layer;
        }
    }
    if (auto v = node[kPosition]) {
        LoadContext::Scope s(ctx, "position");
        FieldCodec<glm::vec3>::Read(*v, go.transform().localPosition, ctx);
    }
    if (auto v = node[kRotation]) {
        LoadContext::Scope s(ctx, "rotation");
        FieldCodec<glm::quat>::Read(*v, go.transform().localRotation, ctx);
    }
    if (auto v = node[kScale]) {
        LoadContext::Scope s(ctx, "scale");
        FieldCodec<glm::vec3>::Read(*v, go.transform().localScale, ctx);
    }
    if (auto v = node[kActive]) {
        LoadContext::Scope s(ctx, "active");
        bool active = true;
        if (FieldCodec<bool>::Read(*v, active, ctx)) go.SetActive(active);
    }
}

// The nesting is object path, then component type, then fields: "Body/Lid" holding "Rigidbody"
// changes the Rigidbody of the object found at that path from the root. An empty path or "." means
// the root itself. A bad entry is reported and skipped, and the others still apply.
void ApplyOverrides(const nlohmann::json& overrides, GameObject& root, LoadContext& ctx) {
    LoadContext::Scope s(ctx, "overrides");
    if (!overrides.is_object()) {
        ctx.Fail("expected an object of object paths");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        LoadContext::Scope ps(ctx, it.key());
        GameObject* target = &root;
        if (!it.key().empty() && it.key() != ".") {
            Transform* t = root.transform().Find(it.key());
            if (!t) {
                ctx.Fail("no object at path \"" + it.key() + "\" in the template");
                continue;
            }
            target = &t->gameObject();
        }
        if (!it.value().is_object()) {
            ctx.Fail("expected an object of component types");
            continue;
        }
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
            LoadContext::Scope cs(ctx, ct.key());
            if (ct.key() == "object") {  // plain object values: name, position, active...
                if (ct.value().is_object())
                    ApplyTransformAndFlags(PartsOf(ct.value(), nullptr), *target, ctx);
                else
                    ctx.Fail("expected an object");
                continue;
            }
            const ComponentType* type = Registry::Get().Find(ct.key());
            if (!type) {
                ctx.Fail("unknown component type \"" + ct.key() + "\"");
                continue;
            }
            Component* comp = nullptr;
            // isInstance is a dynamic_cast, so naming a base type also finds a component derived
            // from it. The first match is used, so a second component of the same type cannot be
            // reached from here.
            for (auto& c : target->components())
                if (type->isInstance(*c)) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                ctx.Fail("object \"" + target->name + "\" has no " + ct.key());
                continue;
            }
            if (!ct.value().is_object()) {
                ctx.Fail("expected an object of fields");
                continue;
            }
            ReadComponentFields(*type, *comp, ct.value(), ctx, false);
        }
    }
}

}  // namespace

// Parses the file on first use and keeps the tree in `root`. A failed read leaves `root` empty, so
// the next call tries again. The pointer is borrowed: keep the template alive while using it.
const nlohmann::json* Template::Root(LoadContext& ctx) const {
    if (root) return root.get();
    auto json = AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return nullptr;
    if (!json->is_object()) {
        ctx.FailAt(path, "/", "a template must be a JSON object");
        return nullptr;
    }
    root = std::move(json);
    return root.get();
}

namespace {
// The prefix keeps templates apart from other entries in the database's cache. The cast below is
// unchecked, so nothing but a Template may be stored under it.
const std::string kTemplateKey = "template:";
TemplateRef CachedTemplate(const std::string& path) {
    return std::static_pointer_cast<const Template>(
        AssetDatabase::Get().FindCached(kTemplateKey + path));
}
void CacheTemplate(const TemplateRef& tpl) {
    AssetDatabase::Get().StoreCached(
        kTemplateKey + tpl->path,
        std::const_pointer_cast<void>(std::static_pointer_cast<const void>(tpl)));
}
}  // namespace

TemplateRef LoadTemplate(const std::string& path, LoadContext& ctx) {
    // A cached template may come from ReferToTemplate with its file not yet parsed, hence the Root
    // call. A non-null result thus has `root` set, which BuildObject relies on.
    if (TemplateRef cached = CachedTemplate(path)) return cached->Root(ctx) ? cached : nullptr;
    auto tpl = std::make_shared<Template>();
    tpl->path = path;
    if (!tpl->Root(ctx)) return nullptr;
    CacheTemplate(tpl);
    return tpl;
}

// Checks the path and that the file exists, but does not parse it; the JSON waits for the first
// call of Root. A component field can therefore name the very template it sits in without
// recursion.
TemplateRef ReferToTemplate(const std::string& path, LoadContext& ctx) {
    if (TemplateRef cached = CachedTemplate(path)) return cached;
    AssetDatabase& db = AssetDatabase::Get();
    if (std::string err = db.CheckPath(path); !err.empty()) {
        ctx.Fail(err);
        return nullptr;
    }
    if (!db.IsFile(path)) {
        ctx.Fail("cannot read asset \"" + path + "\"");
        return nullptr;
    }
    auto tpl = std::make_shared<Template>();
    tpl->path = path;
    CacheTemplate(tpl);
    return tpl;
}

// Returns null when the node itself cannot be built. Errors in components, children or overrides
// are recorded while the object is still returned, so a non-null result does not mean success; ask
// ctx.ok() for that.
GameObject* BuildObject(const nlohmann::json& node, Transform* parent, LoadContext& ctx) {
    Engine& engine = Engine::Get();
    // Each level of children or templates is a level of recursion: a file nested
    // without end must give an error, not overflow the stack.
    static int depth = 0;
    // The destructor lowers the count on each way out, early returns included. The outermost node
    // is level 1, so kMaxObjectDepth levels pass and the next one fails.
    struct Deeper {
        Deeper() { ++depth; }
        ~Deeper() { --depth; }
    } deeper;
    if (depth > kMaxObjectDepth) {
        ctx.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.Fail("expected an object node");
        return nullptr;
    }
    const NodeParts parts = PartsOf(node, &ctx);

    GameObject* go = nullptr;
    if (auto t = parts[kTemplate]) {
        LoadContext::Scope s(ctx, "template");
        std::string path;
        if (!FieldCodec<std::string>::Read(*t, path, ctx)) return nullptr;
        auto& stack = BuildStack();
        // If a.json holds b.json and b.json holds a.json, the stack is a.json, b.json when a.json
        // comes up again, and that node fails here. Paths are compared as plain text.
        if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
            ctx.Fail("reference cycle: template \"" + path + "\" contains itself");
            return nullptr;
        }
        TemplateRef tpl = LoadTemplate(path, ctx);
        if (!tpl) return nullptr;
        // The inner template's references resolve against its own root.
        LoadContext inner(path);
        // A new context starts with dryRun false; without this copy a validation pass would call
        // setters inside nested templates.
        inner.dryRun = ctx.dryRun;
        stack.push_back(path);
        go = BuildObject(*tpl->root, parent, inner);
        stack.pop_back();
        if (go) {
            // References inside the template are bound now, before this node's own name, values
            // and overrides are applied to it.
            inner.roots = {go};
            inner.ResolveFixups();
        }
        // Errors are taken over before the null check, so a template that built nothing still says
        // why.
        ctx.TakeErrors(inner);
        if (!go) return nullptr;
    } else {
        std::string name = "GameObject";
        if (auto n = parts[kName]; n && n->is_string()) name = n->get<std::string>();
        go = engine.CreateObject(name, parent);
        if (auto comps = parts[kComponents]) {
            LoadContext::Scope s(ctx, "components");
            if (!comps->is_array()) {
                ctx.Fail("expected an array of components");
            } else {
                for (size_t i = 0; i < comps->size(); ++i) {
                    LoadContext::Scope cs(ctx, std::to_string(i));
                    const auto& cj = (*comps)[i];
                    const auto typeAt = cj.is_object() ? cj.find("type") : cj.end();
                    if (typeAt == cj.end() || !typeAt->is_string()) {
                        ctx.Fail("a component needs a \"type\" string");
                        continue;
                    }
                    const std::string& typeName = typeAt->get_ref<const std::string&>();
                    const ComponentType* type = Registry::Get().Find(typeName);
                    if (!type) {
                        ctx.Fail("unknown component type \"" + typeName + "\"");
                        continue;
                    }
                    std::unique_ptr<Component> c = type->create();
                    Component* raw = c.get();
                    raw->name = typeName;
                    // The component joins its object first, so that setters can reach it.
                    go->AddComponentRaw(std::move(c), type->hooks);
                    ReadComponentFields(*type, *raw, cj, ctx, true);
                }
            }
        }
        if (auto children = parts[kChildren]) {
            LoadContext::Scope s(ctx, "children");
            if (!children->is_array()) {
                ctx.Fail("expected an array of child nodes");
            } else {
                for (size_t i = 0; i < children->size(); ++i) {
                    LoadContext::Scope cs(ctx, std::to_string(i));
                    // A child that fails has reported its error, and its siblings are still built.
                    // Children share ctx, so their references wait for the whole tree.
                    BuildObject((*children)[i], &go->transform(), ctx);
                }
            }
        }
    }
    // Values written on this node (for a template instance: its overrides of the
    // template's root) come last.
    ApplyTransformAndFlags(parts, *go, ctx);
    // This uses ctx and not the template's inner context, so a reference in an override resolves
    // from the enclosing tree's roots, after the template's own references were bound.
    if (auto o = parts[kOverrides]) ApplyOverrides(*o, *go, ctx);
    return go;
}

GameObject* Instantiate(const TemplateRef& tpl, Transform* parent, LoadContext& ctx) {
    if (!tpl) {
        ctx.Fail("template is missing");
        return nullptr;
    }
    const nlohmann::json* root = tpl->Root(ctx);
    if (!root) return nullptr;
    Engine& engine = Engine::Get();
    engine.BeginCreate();
    auto& stack = BuildStack();
    stack.push_back(tpl->path);
    LoadContext::FileScope fs(ctx, tpl->path);
    GameObject* go = BuildObject(*root, parent, ctx);
    stack.pop_back();
    if (go) {
        // ctx may belong to a larger load, so its roots are put back once this instance is bound.
        auto saved = ctx.roots;
        ctx.roots = {go};
        ctx.ResolveFixups();
        ctx.roots = saved;
    }
    engine.EndCreate();
    return go;
}

namespace {
struct InstantiateErrors {
    // Counts errors, not failed calls: a load with three errors adds 3. Nothing here resets it, so
    // compare values from before and after a call.
    size_t count = 0;
    std::string last;
};
InstantiateErrors& Errors() {
    static InstantiateErrors errors;
    return errors;
}
void Report(const LoadContext& ctx) {
    for (auto& e : ctx.errors()) {
        Log::Error(e);
        ++Errors().count;
        Errors().last = e;
    }
}
}  // namespace

size_t InstantiateErrorCount() {
    return Errors().count;
}
std::string LastInstantiateError() {
    return Errors().last;
}

// The caller gets the object even when some fields failed; the errors go to the log and the
// counter.
GameObject* Instantiate(const TemplateRef& tpl, Transform* parent) {
    LoadContext ctx(tpl ? tpl->path : "");
    GameObject* go = Instantiate(tpl, parent, ctx);
    Report(ctx);
    return go;
}

GameObject* Instantiate(const TemplateRef& tpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    // Place the root before its creation hooks run, as they may read its pose.
    LoadContext ctx(tpl ? tpl->path : "");
    if (!tpl) {
        Log::Error("template is missing");
        return nullptr;
    }
    Engine& engine = Engine::Get();
    // Batches nest, so the EndCreate inside Instantiate does not run the hooks yet; they wait for
    // the one below, after the pose is set.
    engine.BeginCreate();
    GameObject* go = Instantiate(tpl, parent, ctx);
    if (go) {
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
    }
    engine.EndCreate();
    Report(ctx);
    return go;
}

// Builds real objects so that paths and component lookups are checked against an actual tree, but
// with dryRun set so that field setters are not called. A null template is not an error here.
void ValidateTemplate(const TemplateRef& tpl, LoadContext& ctx) {
    if (!tpl) return;
    const nlohmann::json* root = tpl->Root(ctx);
    if (!root) return;
    Engine& engine = Engine::Get();
    engine.BeginCreate();
    ctx.dryRun = true;
    auto& stack = BuildStack();
    stack.push_back(tpl->path);
    GameObject* go = nullptr;
    {
        LoadContext::FileScope fs(ctx, tpl->path);
        go = BuildObject(*root, nullptr, ctx);
        if (go) {
            ctx.roots = {go};
            ctx.ResolveFixups();
        }
    }
    stack.pop_back();
    // Thrown away before any creation hook runs.
    if (go) engine.DestroyImmediate(go);
    engine.EndCreate();
    ctx.dryRun = false;
}

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx) {
    // Cleared first, so null JSON and each failure leave an empty reference; null counts as
    // success.
    out = nullptr;
    if (v.is_null()) return true;
    if (!v.is_string()) {
        ctx.Fail("expected a template path or null");
        return false;
    }
    out = ReferToTemplate(v.get<std::string>(), ctx);
    return out != nullptr;
}

}  // namespace eng
