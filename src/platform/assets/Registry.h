#pragma once
// Component types by name, each with its designer-set fields. A component type
// describes its fields with a static
//     static void Describe(eng::Fields<T>& f) { f.Add("_speed", &T::_speed); ... }
// and is registered by an explicit RegisterComponent<T>("Name") call in its
// layer's list (RegisterPlatformComponents, RegisterGameComponents), which
// every program makes at start-up; the loader then fills those fields from JSON. Records (plain
// structs inside a component's fields) describe themselves the same way and are read as objects.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace eng {

// Reads one named field into an object of the record or component type.
struct FieldInfo {
    std::string name;
    std::function<bool(void* object, const Json& value, LoadContext& ctx)> read;
};

template <class T>
class Fields {
  public:
    // A plain member field.
    template <class F>
    Fields& Add(const char* name, F T::*member) {
        list_.push_back({name, [member](void* obj, const Json& v, LoadContext& ctx) {
                             return FieldCodec<F>::Read(v, static_cast<T*>(obj)->*member, ctx);
                         }});
        return *this;
    }
    // A field written through a setter (validated by the same code as runtime writes).
    template <class F>
    Fields& Set(const char* name, void (T::*setter)(F)) {
        using V = std::remove_cvref_t<F>;
        list_.push_back({name, [setter](void* obj, const Json& v, LoadContext& ctx) {
                             V value{};
                             if (!FieldCodec<V>::Read(v, value, ctx)) return false;
                             if (!ctx.dryRun) (static_cast<T*>(obj)->*setter)(value);
                             return true;
                         }});
        return *this;
    }
    // Fields of a base class, described by its own Describe.
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        Fields<B> b;
        B::Describe(b);
        for (auto& m : b.methods()) methods_.push_back({m.name, m.call});
        for (auto& f : b.list()) {
            auto read = f.read;
            list_.push_back({f.name, [read](void* obj, const Json& v, LoadContext& ctx) {
                                 return read(static_cast<B*>(static_cast<T*>(obj)), v, ctx);
                             }});
        }
        return *this;
    }
    // An operation that buttons (and tools) can call by name, with no argument...
    Fields& Method(const char* name, void (T::*fn)()) {
        methods_.push_back(
            {name, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    // ...or with one string argument.
    Fields& Method(const char* name, void (T::*fn)(const std::string&)) {
        methods_.push_back(
            {name, [fn](Component& c, const std::string& arg) { (static_cast<T&>(c).*fn)(arg); }});
        return *this;
    }
    Fields& Method(const char* name, void (T::*fn)(std::string)) {
        methods_.push_back(
            {name, [fn](Component& c, const std::string& arg) { (static_cast<T&>(c).*fn)(arg); }});
        return *this;
    }
    const std::vector<FieldInfo>& list() const { return list_; }
    struct MethodInfo {
        std::string name;
        std::function<void(Component&, const std::string&)> call;
    };
    const std::vector<MethodInfo>& methods() const { return methods_; }

  private:
    std::vector<FieldInfo> list_;
    std::vector<MethodInfo> methods_;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    // Operations by name (button handlers and the like).
    std::map<std::string, std::function<void(Component&, const std::string&)>> methods;
    // True if a component belongs to this type (or derives from it).
    std::function<bool(const Component&)> isInstance;
    const FieldInfo* FindField(const std::string& n) const {
        if (!fieldIndex.empty()) {
            auto it = fieldIndex.find(n);
            return it == fieldIndex.end() ? nullptr : &fields[it->second];
        }
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    // Where each name first appears in `fields`, made by the registry.
    std::unordered_map<std::string, size_t> fieldIndex;
};

class Registry {
  public:
    static Registry& Get();
    void Add(ComponentType type);
    const ComponentType* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    bool Empty() const { return types_.empty(); }

  private:
    std::map<std::string, ComponentType> types_;
    // The same types by name for Find (the map keeps Names in order).
    std::unordered_map<std::string, const ComponentType*> byName_;
};

// Registers (or registers again, replacing) the type T under `name`.
template <class T>
void RegisterComponent(const char* name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    type.hooks = HooksOf<T>();
    Fields<T> fields;
    if constexpr (requires(Fields<T> & f) { T::Describe(f); }) T::Describe(fields);
    type.fields = fields.list();
    for (auto& m : fields.methods()) type.methods[m.name] = m.call;
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    Registry::Get().Add(std::move(type));
}

// Records with a static Describe(Fields<R>&) are read from JSON objects.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && HasDescribe<R>::value>> {
    static bool Read(const Json& v, R& out, LoadContext& ctx) {
        if (!v.is_object()) {
            ctx.Fail("expected an object");
            return false;
        }
        // Described once: a record's fields do not change while the game runs.
        static const Fields<R> fields = [] {
            Fields<R> f;
            R::Describe(f);
            return f;
        }();
        bool ok = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            LoadContext::Scope scope(ctx, it.key());
            const FieldInfo* info = nullptr;
            for (auto& f : fields.list())
                if (f.name == it.key()) info = &f;
            if (!info) {
                ctx.Fail("unknown field");
                ok = false;
                continue;
            }
            ok = info->read(&out, it.value(), ctx) && ok;
        }
        return ok;
    }
};

}  // namespace eng
