#include "platform/assets/JsonText.h"

#if SUDSRUN_SIMDJSON
#include <simdjson.h>
#endif

namespace eng {

#if SUDSRUN_SIMDJSON
namespace {
nlohmann::json Tree(simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            nlohmann::json a = nlohmann::json::array();
            simdjson::dom::array items;
            if (e.get(items) == simdjson::SUCCESS)
                for (simdjson::dom::element x : items) a.push_back(Tree(x));
            return a;
        }
        case Type::OBJECT: {
            nlohmann::json o = nlohmann::json::object();
            simdjson::dom::object fields;
            // The last of repeated keys holds, as in nlohmann's parser.
            if (e.get(fields) == simdjson::SUCCESS)
                for (simdjson::dom::key_value_pair kv : fields)
                    o[std::string(kv.key)] = Tree(kv.value);
            return o;
        }
        case Type::INT64: {
            int64_t v = 0;
            if (e.get(v) != simdjson::SUCCESS) break;
            if (v >= 0) return nlohmann::json(uint64_t(v));
            return nlohmann::json(v);
        }
        case Type::UINT64: {
            uint64_t v = 0;
            if (e.get(v) != simdjson::SUCCESS) break;
            return nlohmann::json(v);
        }
        case Type::DOUBLE: {
            double v = 0.0;
            if (e.get(v) != simdjson::SUCCESS) break;
            return nlohmann::json(v);
        }
        case Type::STRING: {
            std::string_view v;
            if (e.get(v) != simdjson::SUCCESS) break;
            return nlohmann::json(std::string(v));
        }
        case Type::BOOL: {
            bool v = false;
            if (e.get(v) != simdjson::SUCCESS) break;
            return nlohmann::json(v);
        }
        case Type::NULL_VALUE:
            break;
    }
    return nlohmann::json(nullptr);
}
}  // namespace
#endif

nlohmann::json ParseJsonText(std::string_view text) {
#if SUDSRUN_SIMDJSON
    // A parser per call: it keeps buffers the size of the document, which a
    // long-lived one would hold for the whole game.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(simdjson::padded_string(text)).get(root) == simdjson::SUCCESS)
        return Tree(root);
#endif
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace eng
