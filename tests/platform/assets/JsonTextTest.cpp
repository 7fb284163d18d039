/*
 * Holds ParseJsonText to the behaviour of nlohmann's own parser by giving the same text to both
 * and comparing the outcomes. One test reads the JSON files under the asset folder, the other a
 * table of awkward numbers, strings and malformed texts. SameTree does the comparison, walking
 * both trees together and stopping at the first difference, whose path it reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/JsonText.h"

using eng::ParseJsonText;
using nlohmann::json;

namespace {

// Same tree, down to each number's kind.
::testing::AssertionResult SameTree(const json& a, const json& b, const std::string& at = "") {
    // The kind is compared before the value because nlohmann's equality treats 1 and 1.0 as equal,
    // which would hide an integer read as a float.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": " << a.type_name() << " against " << b.type_name() << " (" << a.dump()
               << " / " << b.dump() << ")";
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": key counts differ";
        // With equal sizes, finding each key of a in b proves that the key sets match, so b needs
        // no walk of its own.
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()))
                return ::testing::AssertionFailure() << at << ": no key " << it.key();
            if (auto r = SameTree(it.value(), b.at(it.key()), at + "/" + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b)
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonTextTest, EveryAssetReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(SUDSRUN_SOURCE_DIR) + "/assets")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        SCOPED_TRACE(entry.path().string());
        // The last argument turns exceptions off: on bad text nlohmann returns a discarded value
        // instead of throwing.
        EXPECT_TRUE(SameTree(ParseJsonText(text), json::parse(text, nullptr, false)));
        ++files;
    }
    EXPECT_GT(files, 50);
}

TEST(JsonTextTest, NumbersStringsAndBadTextAsNlohmann) {
    // Among the cases are the largest unsigned 64-bit integer and the smallest signed one, each
    // beside a neighbour just out of range. For a repeated key nlohmann keeps the last value, so
    // "twice" must read as 2.
    const char* cases[] = {
        R"({"a": 1, "b": -2, "c": 0, "d": 2.5, "e": -1e-3, "f": 1E2})",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809, 1e400])",
        R"({"text": "关卡 \u5173 \ud83d\ude00 \"quoted\" \n", "empty": "", "t": true, "f": false, "n": null})",
        R"({"twice": 1, "twice": 2})",
        R"([[], {}, [[1], {"x": [2]}]])",
        R"({"unclosed": [1, 2)",
        R"({"trailing": 1,})",
        "",
        "\"\xff\xfe\"",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const json ours = ParseJsonText(text);
        const json theirs = json::parse(text, nullptr, false);
        // Both must agree on whether the text is valid; the trees are compared just for texts that
        // nlohmann accepts.
        EXPECT_EQ(ours.is_discarded(), theirs.is_discarded());
        if (!theirs.is_discarded()) {
            EXPECT_TRUE(SameTree(ours, theirs));
        }
    }
}

}  // namespace
