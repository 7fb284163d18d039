#pragma once
// Object templates: object trees in JSON that can be instantiated any number of
// times. A node reads:
//   { "name": "Coin", "tag": "Money", "layer": 0, "active": true,
//     "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//     "components": [ { "type": "BoxCollider", "isTrigger": true, ... } ],
//       (a field named like a node key, such as an Image's "type", goes in
//        "fields": { "type": "Filled" } inside the component)
//     "children": [ node, ... ] }
// or an instance of another template with overrides:
//   { "template": "templates/coin.json", "name": ..., "position": ...,
//     "overrides": { "Body/Hand": { "PlayerController": { "_speed": 3 } } } }
// Object references in fields are paths from the root of the file they are
// written in; templates and materials are asset paths.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/assets/TemplateRef.h"

namespace eng {

class GameObject;
class Transform;

class Template {
  public:
    std::string path;
    // The parsed file: null until first needed for a template a field refers to.
    mutable std::shared_ptr<const nlohmann::json> root;
    // The parsed file, read and parsed first if need be; null with errors in ctx.
    const nlohmann::json* Root(LoadContext& ctx) const;
};

// Loads (and caches) a template file, parsed; nullptr with errors in ctx.
TemplateRef LoadTemplate(const std::string& path, LoadContext& ctx);
// A template as a field refers to it: the path is checked and the file must
// exist, but it is parsed when first built (a level catalogue names every level's
// track; the one played is built). nullptr with errors in ctx.
TemplateRef ReferToTemplate(const std::string& path, LoadContext& ctx);

// How deep objects may nest (children and template instances together).
constexpr int kMaxObjectDepth = 256;

// Builds an object tree from a node into the engine, inside a creation batch run
// by the caller. Fixups land in ctx. Returns the root (never null once the node is
// an object within kMaxObjectDepth, even with errors, which are in ctx).
GameObject* BuildObject(const nlohmann::json& node, Transform* parent, LoadContext& ctx);

// Instantiates a template: the copy's creation hooks run before this returns.
// Errors are logged; nullptr only when the template or its file is missing or
// is not a template.
GameObject* Instantiate(const TemplateRef& tpl, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& tpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
// Same, collecting errors instead of logging them (tools and tests).
GameObject* Instantiate(const TemplateRef& tpl, Transform* parent, LoadContext& ctx);

// The instantiations without a context of their own log their errors; these
// count them (since the process began) so that a run can stop on bad assets.
size_t InstantiateErrorCount();
std::string LastInstantiateError();

// Builds a template and throws it away without running any hook: the check
// behind --validate.
void ValidateTemplate(const TemplateRef& tpl, LoadContext& ctx);

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx);
};

}  // namespace eng
