#pragma once
// Reads JSON text into nlohmann's tree, the form every loader reads. Where the
// build has simdjson it parses (several times faster than nlohmann's own
// lexer) and the tree is built from its document; the tree is the same either
// way, number kinds included (non-negative integers unsigned, as nlohmann makes
// them). Text simdjson will not take (numbers beyond 64 bits among others) goes
// to nlohmann's parser, which has the last word.
#include <nlohmann/json.hpp>
#include <string_view>

namespace eng {

// The parsed text, or a discarded value (is_discarded()) when it is not JSON.
nlohmann::json ParseJsonText(std::string_view text);

}  // namespace eng
