// "Set Ground" over a whole level file. The level is built in the engine (no
// creation hooks run), each soap ground's command runs on the built objects,
// and what the commands changed is written back where it was authored: on the
// object's own node, or as an override on the template instance it came from.
// Everything else in the file stays as it was, keys in their order.
#include "tools/SetGround.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "platform/media/Material.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Renderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ui/Text.h"
#include "track/SoapGround.h"

namespace {

using OJson = nlohmann::ordered_json;
using Pointer = OJson::json_pointer;

// Where an object's values are written: its own node in the level file, or an
// override (at `path` inside the instance) of the level file's template instance.
struct Location {
    Pointer node;  // the level file's node (own node, or the instance node)
    bool inInstance = false;
    std::string path;                        // inside the instance; "" for its root
    const nlohmann::json* source = nullptr;  // the node the object was built from (any file)
};

struct Snapshot {
    bool active = true;
    eng::MaterialPtr material;
    std::string text;
    bool hasText = false;
    eng::MeshPtr shapeMesh;
    glm::vec3 shapeScale{0.0f};
    bool hasParticles = false;
};

Snapshot Take(eng::GameObject& go) {
    Snapshot s;
    s.active = go.activeSelf();
    if (auto* r = go.GetComponent<eng::Renderer>()) s.material = r->sharedMaterial();
    if (auto* t = go.GetComponent<eng::Text>()) {
        s.hasText = true;
        s.text = t->text;
    }
    if (auto* p = go.GetComponent<eng::ParticleSystem>()) {
        s.hasParticles = true;
        s.shapeMesh = p->shape.mesh;
        s.shapeScale = p->shape.scale;
    }
    return s;
}

class Writer {
  public:
    explicit Writer(OJson& doc) : doc_(doc) {}

    void Walk(const nlohmann::json& built, const Pointer& filePointer, eng::GameObject& go,
              std::optional<Location> owner, const std::string& path) {
        if (auto t = built.find("template"); t != built.end() && t->is_string()) {
            eng::LoadContext ctx(t->get<std::string>());
            eng::TemplateRef tpl = eng::LoadTemplate(t->get<std::string>(), ctx);
            if (!tpl) return;
            // Paths inside an instance start at its root, which the instance node itself names.
            std::string inner = path;
            if (!owner) {
                owner = Location{filePointer, true, "", nullptr};
                inner.clear();
            }
            Walk(*tpl->root, Pointer(), go, owner, inner);
            return;
        }
        Location loc = owner ? *owner : Location{filePointer, false, "", nullptr};
        if (owner) loc.path = path;
        loc.source = &built;
        locations_[&go] = loc;
        auto children = built.find("children");
        if (children == built.end() || !children->is_array()) return;
        for (size_t i = 0; i < children->size() && int(i) < go.transform().childCount(); ++i) {
            eng::GameObject& child = go.transform().GetChild(int(i))->gameObject();
            const std::string childPath = path.empty() ? child.name : path + "/" + child.name;
            Walk((*children)[i], owner ? Pointer() : filePointer / "children" / i, child, owner,
                 childPath);
        }
    }

    const std::map<eng::GameObject*, Location>& locations() const { return locations_; }

    void SetActive(const Location& at, bool active) {
        if (!at.inInstance || at.path.empty()) {
            doc_[at.node]["active"] = active;
            return;
        }
        Overrides(at)[at.path]["object"]["active"] = active;
    }

    // The component entry (own node) or the override object for a component type.
    OJson& Component(const Location& at, const std::string& type) {
        if (at.inInstance) return Overrides(at)[at.path.empty() ? "." : at.path][type];
        OJson& node = doc_[at.node];
        OJson& comps = node["components"];
        for (auto& c : comps)
            if (c.is_object() && c.value("type", "") == type) return c;
        comps.push_back(OJson{{"type", type}});
        return comps.back();
    }

    void FreshMeshCollider(const Location& at) {
        if (at.inInstance) {
            // The template's own collider is the fresh one; drop what the instance changed.
            OJson& o = Overrides(at);
            const std::string key = at.path.empty() ? "." : at.path;
            if (o.contains(key) && o[key].is_object()) o[key].erase("MeshCollider");
            return;
        }
        OJson& comps = doc_[at.node]["components"];
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i].is_object() && comps[i].value("type", "") == "MeshCollider") {
                comps.erase(i);
                break;
            }
        comps.push_back(OJson{{"type", "MeshCollider"}});
    }

  private:
    OJson& Overrides(const Location& at) {
        OJson& o = doc_[at.node]["overrides"];
        if (!o.is_object()) o = OJson::object();
        return o;
    }

    OJson& doc_;
    std::map<eng::GameObject*, Location> locations_;
};

// Asset paths of the shared materials under materials/, by material.
std::map<const eng::Material*, std::string> MaterialPaths() {
    std::map<const eng::Material*, std::string> out;
    namespace fs = std::filesystem;
    const fs::path root = eng::AssetDatabase::Get().Root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / "materials", ec);
         !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string rel = fs::relative(it->path(), root).generic_string();
        eng::LoadContext ctx(rel);
        if (eng::MaterialPtr m = eng::LoadMaterial(rel, ctx)) out[m.get()] = rel;
    }
    return out;
}

// The JSON that names a mesh: the value the patch's mesh filter was given.
std::optional<nlohmann::json> MeshValue(const Location& at, const OJson& doc,
                                        const eng::MeshPtr& mesh) {
    auto matches = [&mesh](const nlohmann::json& v) {
        if (v.is_object()) return true;  // an inline mesh: its description is the name
        if (!v.is_string()) return false;
        eng::LoadContext ctx("mesh");
        return eng::LoadMesh(v.get<std::string>(), ctx) == mesh;
    };
    if (at.inInstance) {
        const OJson& node = doc.at(at.node);
        const std::string key = at.path.empty() ? "." : at.path;
        if (node.contains("overrides") && node["overrides"].contains(key) &&
            node["overrides"][key].contains("MeshFilter") &&
            node["overrides"][key]["MeshFilter"].contains("mesh")) {
            nlohmann::json v =
                nlohmann::json::parse(node["overrides"][key]["MeshFilter"]["mesh"].dump());
            if (matches(v)) return v;
        }
    }
    if (at.source)
        if (auto comps = at.source->find("components");
            comps != at.source->end() && comps->is_array())
            for (auto& c : *comps)
                if (c.value("type", "") == "MeshFilter" && c.contains("mesh") && matches(c["mesh"]))
                    return c["mesh"];
    return std::nullopt;
}

// Two-space indentation with arrays of plain values kept on one line, as level
// files are written by hand.
void Print(const OJson& j, std::string& out, int indent) {
    const std::string pad(size_t(indent + 2), ' '), close(size_t(indent), ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad + OJson(it.key()).dump() + ": ";
            Print(it.value(), out, indent + 2);
        }
        out += "\n" + close + "}";
    } else if (j.is_array()) {
        bool flat = true;
        for (auto& e : j) flat = flat && !e.is_structured();
        if (j.empty() || flat) {
            out += "[";
            for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            Print(j[i], out, indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else {
        out += j.dump();
    }
}

// A level's track file is a few hundred kilobytes at most.
constexpr size_t kMostLevelBytes = 16 << 20;

}  // namespace

int RunSetGround(const std::string& file) {
    std::string text;
    if (std::string err = eng::ReadWholeFile(file, kMostLevelBytes, text); !err.empty()) {
        eng::Log::Error("Set Ground: " + err);
        return 1;
    }
    OJson doc = OJson::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Error("Set Ground: " + file + " is not a JSON object");
        return 1;
    }
    const nlohmann::json built = nlohmann::json::parse(text, nullptr, false);

    eng::Engine& engine = eng::Engine::Get();
    engine.Clear();
    // The batch stays open: the level is only looked at, so no creation hook runs.
    engine.BeginCreate();
    eng::LoadContext ctx(file);
    eng::GameObject* root = eng::BuildObject(built, nullptr, ctx);
    if (root) {
        ctx.roots = {root};
        ctx.ResolveFixups();
    }
    if (!root || !ctx.ok()) {
        for (auto& e : ctx.errors()) eng::Log::Error(e);
        engine.Clear();
        return 1;
    }

    Writer writer(doc);
    writer.Walk(built, Pointer(), *root, std::nullopt, "");
    std::map<eng::GameObject*, Snapshot> before;
    for (auto& [go, loc] : writer.locations()) before[go] = Take(*go);

    const auto grounds = root->GetComponentsInChildren<SoapGround>(true);
    if (grounds.empty()) {
        eng::Log::Error("Set Ground: " + file + " holds no soap ground: give a level's track file");
        engine.Clear();
        return 1;
    }
    for (SoapGround* g : grounds) g->SetGround();

    const auto materialPaths = MaterialPaths();
    int problems = 0;
    for (auto& [go, loc] : writer.locations()) {
        const Snapshot& was = before[go];
        const Snapshot now = Take(*go);
        if (now.active != was.active) writer.SetActive(loc, now.active);
        if (now.material != was.material) {
            auto it = materialPaths.find(now.material.get());
            if (it == materialPaths.end()) {
                eng::Log::Error("Set Ground: " + file + ": the material chosen for \"" + go->name +
                                "\" is not a file under materials/");
                ++problems;
            } else {
                OJson& c = writer.Component(loc, go->GetComponent<eng::Renderer>()->name);
                if (c.contains("materials") && c["materials"].is_array() && !c["materials"].empty())
                    c["materials"][0] = it->second;
                else
                    c["material"] = it->second;
            }
        }
        if (now.hasText && now.text != was.text) writer.Component(loc, "Text")["text"] = now.text;
        if (now.hasParticles &&
            (now.shapeMesh != was.shapeMesh || now.shapeScale != was.shapeScale)) {
            OJson& shape = writer.Component(loc, "ParticleSystem")["shape"];
            if (!shape.is_object()) shape = OJson::object();
            shape["scale"] = {now.shapeScale.x, now.shapeScale.y, now.shapeScale.z};
            if (now.shapeMesh != was.shapeMesh) {
                // The mesh is the patch's own: name it as the patch's mesh filter does.
                eng::GameObject* patch = nullptr;
                for (SoapGround* g : grounds)
                    if (g->_bubblesParticle && &g->_bubblesParticle->gameObject() == go)
                        patch = &g->gameObject();
                std::optional<nlohmann::json> v;
                if (patch && writer.locations().count(patch))
                    v = MeshValue(writer.locations().at(patch), doc, now.shapeMesh);
                if (!now.shapeMesh)
                    shape["mesh"] = nullptr;
                else if (v)
                    shape["mesh"] = OJson::parse(v->dump());
                else {
                    eng::Log::Error("Set Ground: " + file +
                                    ": cannot name the mesh of the patch of \"" + go->name + "\"");
                    ++problems;
                }
            }
        }
        // Every command replaces its patch's collider with a fresh one.
        if (go->GetComponent<SoapGround>()) writer.FreshMeshCollider(loc);
    }
    engine.Clear();
    if (problems) return 1;
    if (doc == OJson::parse(text, nullptr, false)) {
        eng::Log::Info("Set Ground: " + file + " already set");
        return 0;
    }

    std::string printed;
    Print(doc, printed, 0);
    if (std::string err = eng::WriteWholeFile(file, printed + "\n"); !err.empty()) {
        eng::Log::Error("Set Ground: " + err);
        return 1;
    }
    eng::Log::Info("Set Ground: " + std::to_string(grounds.size()) + " soap ground(s) in " + file);
    return 0;
}
