// Text tables: lookups with a value, labels that follow the language, the
// locale names the shells read, and --validate's view of keys and tables.
#include <gtest/gtest.h>

#include <optional>

#include "EngineFixture.h"
#include "ScratchAssets.h"
#include "platform/assets/Template.h"
#include "platform/assets/Validate.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace {

// Gives each test a scratch asset folder with two small languages and a template whose two labels
// use the keys "hello" and "level". The folder is held in an optional so that it can be made after
// the engine fixture is set up and dropped before that is torn down; keep that order.
class TextTableTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets.emplace("texttable");
        // The check looks only into a folder with a build list.
        assets->Write("build.json", R"({ "scenes": [] })");
        // The braces mark where a label's value goes. The two languages put it on different sides
        // of the word, so a value merely added at the end would show up as wrong.
        assets->Write("texts/aa.json",
                      R"({"name": "Aa", "texts": {"hello": "Hi", "level": "Level {}"}})");
        assets->Write("texts/bb.json",
                      R"({"name": "Bb", "texts": {"hello": "Salut", "level": "{} niveau"}})");
        // These two keys are the ones the validation cases below count as used; another key added
        // here would be missing from their tables.
        assets->Write("templates/label.json",
                      R"({"name": "L", "components": [{"type": "Text", "key": "hello"}],
                          "children": [{"name": "N", "components":
                            [{"type": "Text", "key": "level", "keyArg": "3"}]}]})");
    }
    void TearDown() override {
        assets.reset();
        EngineFixture::TearDown();
    }
    std::optional<ScratchAssets> assets;
};

TEST_F(TextTableTest, LabelsReadTheirKeysAndFollowTheLanguage) {
    ASSERT_TRUE(eng::TextTable::SetLanguage("aa"));
    eng::LoadContext ctx("test");
    eng::GameObject* go = eng::Instantiate(eng::LoadTemplate("templates/label.json", ctx));
    ASSERT_NE(go, nullptr);
    eng::Text* own = go->GetComponent<eng::Text>();
    eng::Text* number = go->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
    EXPECT_EQ(own->text, "Hi");
    EXPECT_EQ(number->text, "Level 3");
    // The value set in code replaces the template's "3" and has to survive the change of language:
    // the label must read "12 niveau" afterwards.
    number->SetKeyed("level", "12");
    eng::GameObject* plain = eng::Engine::Get().CreateObject("Plain");
    eng::Text* free = plain->AddComponent<eng::Text>();
    // A label without a key has nothing to look up, so Refresh must leave its text alone.
    free->SetText("42");
    go->SetActive(false);  // hidden labels follow too

    ASSERT_TRUE(eng::TextTable::SetLanguage("bb"));
    eng::TextTable::Refresh();
    EXPECT_EQ(own->text, "Salut");
    EXPECT_EQ(number->text, "12 niveau");
    EXPECT_EQ(free->text, "42");
    // A text of its own ends the key: the label keeps it.
    own->SetText("mine");
    eng::TextTable::Refresh();
    EXPECT_EQ(own->text, "mine");
}

TEST_F(TextTableTest, TheLanguageIsAskedForElseStoredElseTheDevicesElseChinese) {
    // The last resort is zh, which the fixture doesn't provide, so the test writes that table
    // itself.
    assets->Write("texts/zh.json",
                  R"({"name": "中文", "texts": {"hello": "你好", "level": "{}"}})");
    struct Case {
        std::string requested, stored, device, expected;
    };
    // A code without a table is passed over, not an error: with "xx" stored and "bb" as the
    // device's language, the choice falls through to "bb". In the last row all three have tables
    // and the requested one wins.
    for (const Case& c : std::vector<Case>{{"", "", "", "zh"},
                                           {"", "", "bb", "bb"},
                                           {"", "", "xx", "zh"},
                                           {"", "aa", "bb", "aa"},
                                           {"", "xx", "bb", "bb"},
                                           {"bb", "aa", "zh", "bb"}}) {
        // Fresh preferences for each row keep a language stored by an earlier row from deciding a
        // later one.
        ASSERT_EQ(eng::Prefs::OpenInMemory(), "");
        if (!c.stored.empty()) eng::Prefs::SetString("Language", c.stored);
        eng::TextTable::SetRequested(c.requested);
        eng::TextTable::SetDevice(c.device);
        eng::TextTable::Choose();
        EXPECT_EQ(eng::TextTable::Language(), c.expected)
            << c.requested << "/" << c.stored << "/" << c.device;
    }
    EXPECT_EQ(eng::TextTable::Languages(), (std::vector<std::string>{"aa", "bb", "zh"}));
    EXPECT_EQ(eng::TextTable::LanguageName("zh"), "中文");
    // A code that could leave the folder is no language.
    EXPECT_FALSE(eng::TextTable::SetLanguage("../texts/aa"));
    // The requested and device languages are set through static calls and don't belong to the
    // fixture, so they are emptied here for the tests that follow.
    eng::TextTable::SetRequested({});
    eng::TextTable::SetDevice({});
}

TEST_F(TextTableTest, AMissingKeyReadsAsItselfWithOneWarning) {
    ASSERT_TRUE(eng::TextTable::SetLanguage("aa"));
    // The same key is read twice so that the count below tells one warning for a key from one for
    // each lookup.
    EXPECT_EQ(eng::TextTable::Get("nope"), "nope");
    EXPECT_EQ(eng::TextTable::Get("nope"), "nope");
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 1);
    EXPECT_EQ(eng::TextTable::Get("level", "7"), "Level 7");
}

TEST(TextTableLocale, CodesFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The code is the part before the first "-" or "_", in lower case: "en_GB.UTF-8" gives "en"
    // and "ZH" gives "zh". "C" and "POSIX" name no language, and "e1" holds a digit, so these give
    // an empty code.
    for (const Case& c : {Case{"en-US", "en"}, Case{"en_GB.UTF-8", "en"}, Case{"zh-Hans-CN", "zh"},
                          Case{"ZH", "zh"}, Case{"fil", "fil"}, Case{"C", ""}, Case{"", ""},
                          Case{"POSIX", ""}, Case{"e1-US", ""}})
        EXPECT_EQ(eng::TextTable::CodeOfLocale(c.locale), c.code) << c.locale;
}

struct ValidateCase {
    const char* name;
    const char* table;     // texts/aa.json
    const char* expected;  // a part of one error; empty: no error about these keys
};

// Inherits the fixture's files, so a case replaces only the table aa.json while the template goes
// on using both keys.
class TextTableValidate : public TextTableTest,
                          public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(TextTableValidate, KeysAndTablesAreChecked) {
    assets->Write("texts/aa.json", GetParam().table);
    // The game's own code keys are missing from these tables too: left out here.
    auto aboutTheseKeys = [](const std::string& e) {
        // Errors of other kinds pass; a missing-key error passes only if it names "hello" or
        // "level".
        return e.find("no text for the key") == std::string::npos ||
               e.find("\"hello\"") != std::string::npos || e.find("\"level\"") != std::string::npos;
    };
    std::vector<std::string> mine;
    for (const std::string& e : eng::ValidateAssets())
        if (e.find("texts/aa.json") != std::string::npos && aboutTheseKeys(e)) mine.push_back(e);
    const std::string expected = GetParam().expected;
    if (expected.empty()) {
        EXPECT_EQ(mine, std::vector<std::string>{});
    } else {
        // Exactly one error is wanted, so a fault reported twice fails too. The assertion also
        // ends the test before front() is called on an empty list.
        ASSERT_EQ(mine.size(), 1u) << (mine.empty() ? "" : mine.front());
        EXPECT_NE(mine.front().find(expected), std::string::npos) << mine.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TextTableValidate,
    ::testing::Values(
        ValidateCase{"Whole", R"({"name": "Aa", "texts": {"hello": "Hi", "level": "L {}"}})", ""},
        ValidateCase{"MissingKey", R"({"name": "Aa", "texts": {"hello": "Hi"}})",
                     "no text for the key \"level\""},
        ValidateCase{"UnusedKey",
                     R"({"name": "Aa", "texts": {"hello": "Hi", "level": "L", "extra": "x"}})",
                     "nothing uses the key \"extra\""},
        ValidateCase{"NoName", R"({"texts": {"hello": "Hi", "level": "L"}})",
                     "needs its language's name"},
        ValidateCase{"NotAText", R"({"name": "Aa", "texts": {"hello": 3, "level": "L"}})",
                     "a text must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
