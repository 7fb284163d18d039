#include "platform/assets/JsonText.h"

#if SUDSRUN_SIMDJSON
#include <simdjson.h>
#endif

namespace eng {

#if SUDSRUN_SIMDJSON
namespace {
// Builds the value in place: each element goes straight into its container,
// which is sized first when its count is known.
void Tree(simdjson::dom::element e, nlohmann::json& out) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            out = nlohmann::json::array();
            auto& a = out.get_ref<nlohmann::json::array_t&>();
            simdjson::dom::array items;
            if (e.get(items) != simdjson::SUCCESS) return;
            a.reserve(items.size());
            for (simdjson::dom::element x : items) Tree(x, a.emplace_back());
            return;
        }
        case Type::OBJECT: {
            out = nlohmann::json::object();
            auto& o = out.get_ref<nlohmann::json::object_t&>();
            simdjson::dom::object fields;
            if (e.get(fields) != simdjson::SUCCESS) return;
            // The last of repeated keys holds, as in nlohmann's parser.
            for (simdjson::dom::key_value_pair kv : fields) {
                nlohmann::json& v = o[std::string(kv.key)];
                v = nullptr;
                Tree(kv.value, v);
            }
            return;
        }
        case Type::INT64: {
            int64_t v = 0;
            if (e.get(v) != simdjson::SUCCESS) break;
            if (v >= 0)
                out = uint64_t(v);
            else
                out = v;
            return;
        }
        case Type::UINT64: {
            uint64_t v = 0;
            if (e.get(v) != simdjson::SUCCESS) break;
            out = v;
            return;
        }
        case Type::DOUBLE: {
            double v = 0.0;
            if (e.get(v) != simdjson::SUCCESS) break;
            out = v;
            return;
        }
        case Type::STRING: {
            std::string_view v;
            if (e.get(v) != simdjson::SUCCESS) break;
            out = std::string(v);
            return;
        }
        case Type::BOOL: {
            bool v = false;
            if (e.get(v) != simdjson::SUCCESS) break;
            out = v;
            return;
        }
        case Type::NULL_VALUE:
            break;
    }
    out = nullptr;
}
}  // namespace
#endif

nlohmann::json ParseJsonText(std::string_view text) {
#if SUDSRUN_SIMDJSON
    // A parser per call: it keeps buffers the size of the document, which a
    // long-lived one would hold for the whole game.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(simdjson::padded_string(text)).get(root) == simdjson::SUCCESS) {
        nlohmann::json out;
        Tree(root, out);
        return out;
    }
#endif
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace eng
