// The texts on the real game scene: the Chinese table gives the game its own
// words, English labels a whole level, the settings switch changes the
// language for good, and the store's keys never follow the language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "phases/SecondPhaseController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Validate.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "tools/AutoplayDriver.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/SoapGround.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"
#include "ui/SettingsMenu.h"

namespace content {
namespace {

// Catalogue index 7: gates, buckets, soap grounds and a second-phase wall.
constexpr int kLevel = 7;

// Three of the tests start the game through StartIn and read labels as the scene shows them; the
// last one needs no scene and only validates the shipped tables.
class Languages : public ContentTest {
  protected:
    // Takes the usual start options for kLevel and changes only the language, so the tests differ
    // in nothing else at the start.
    bool StartIn(const std::string& lang) {
        sudsrun::Options o = StartOptions(kLevel);
        o.lang = lang;
        return StartWith(o);
    }
    // A missing label becomes "(none)", so a comparison fails with readable text instead of
    // dereferencing null.
    static std::string NameOf(const eng::Text* t) { return t ? t->text : "(none)"; }
    // Every label shown now that is not plain ASCII, with its object's name.
    static std::vector<std::string> NonAsciiLabels() {
        std::vector<std::string> out;
        // The bytes are read as unsigned char because plain char may be signed, and a UTF-8 byte
        // of 0x80 or more would then be negative and never pass the test.
        for (eng::Text* t : eng::Engine::Get().FindAllActive<eng::Text>())
            for (unsigned char c : t->text)
                if (c >= 0x80) {
                    // One such byte is enough: the break leaves the byte loop, so "关卡 8", with six
                    // of them, is listed once.
                    out.push_back(t->gameObject().name + ": " + t->text);
                    break;
                }
        return out;
    }
};

TEST_F(Languages, ChineseIsTheDefaultAndHoldsTheGamesOwnWords) {
    ASSERT_TRUE(StartIn(""));
    Ticks(2);
    EXPECT_EQ(eng::TextTable::Language(), "zh");
    // The label counts from 1, so catalogue index 7 reads as level 8.
    for (const auto& label : EX_UIManager::Instance()->levelTxts)
        EXPECT_EQ(NameOf(label.Get()), "关卡 8");
    // Sets drop repeats, so these checks cover which texts appear, not how many gates or grounds
    // carry them. A single missing label would still add "(none)" and fail the comparison.
    std::set<std::string> gateNames, signs;
    for (Gate* g : eng::Engine::Get().FindAllActive<Gate>())
        gateNames.insert(NameOf(g->_nameText.Get()));
    EXPECT_EQ(gateNames, (std::set<std::string>{"Size", "Strength"}));
    // Dirt grounds are left out; only the signs of the other types are compared.
    for (SoapGround* g : eng::Engine::Get().FindAllActive<SoapGround>())
        if (g->Type != SoapGroundType::Dirt) signs.insert(NameOf(g->_signText.Get()));
    EXPECT_EQ(signs, (std::set<std::string>{"力量", "尺寸"}));
    auto walls = eng::Engine::Get().FindAllActive<SecondPhaseController>();
    // Must be fatal, since front() on an empty vector is undefined.
    ASSERT_FALSE(walls.empty());
    // rfind with position 0 can only match at the very start, so this is a prefix test that leaves
    // the wall's level number open.
    EXPECT_EQ(NameOf(walls.front()->_levelText.Get()).rfind("等级 ", 0), 0u);
    auto buckets = eng::Engine::Get().FindAllActive<Bucket>();
    ASSERT_FALSE(buckets.empty());
    EXPECT_EQ(NameOf(buckets.front()->_fillRateText.Get()), "0 磅");
    CheatManager* cheat = CheatManager::Instance();
    ASSERT_TRUE(cheat->SpeedONOFFButton);
    // The same Text is read before and after ShowSpeedButton, so the second check proves that the
    // existing label was rewritten.
    const eng::Text* speed = cheat->SpeedONOFFButton->GetComponentInChildren<eng::Text>(true);
    EXPECT_EQ(NameOf(speed), "Speed: OFF");
    cheat->ShowSpeedButton();
    EXPECT_EQ(NameOf(speed), "Speed: ON");
}

TEST_F(Languages, EnglishLabelsAWholeLevelAndKeepsTheStoreKeys) {
    ASSERT_TRUE(StartIn("en"));
    Ticks(2);
    EXPECT_EQ(eng::TextTable::Language(), "en");
    for (const auto& label : EX_UIManager::Instance()->levelTxts)
        EXPECT_EQ(NameOf(label.Get()), "Level 8");
    EXPECT_EQ(NonAsciiLabels(), std::vector<std::string>{});
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    std::set<std::string> seen;
    // Stops at the win or after 7200 ticks, which is 120 seconds at the bot's step of 1/60. The
    // state check after the loop tells a win from a timeout.
    for (int i = 0; i < 60 * 120 && EX_GameManager::Instance()->state != STATE::Win; ++i) {
        Ticks(1);
        // Labels are sampled on ticks 0, 15, 30 and so on, to catch those that appear only during
        // play. The set reports a label once however many samples hold it.
        if (i % 15 == 0)
            for (const std::string& s : NonAsciiLabels()) seen.insert(s);
    }
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    Ticks(150);  // the level-complete panel, its stars and its buttons
    for (const std::string& s : NonAsciiLabels()) seen.insert(s);
    EXPECT_EQ(seen, std::set<std::string>{});
    // The byte scan can't notice a missing entry whose key is itself ASCII, such as "Size"; the
    // logged warning covers that case.
    EXPECT_FALSE(eng::Log::Contains(eng::LogLevel::Warning, "no text for the key"));
    // The shop's ids, and so its stored keys, are the same in every language.
    const nlohmann::json prices = eng::StateDump::Collect()["ui"]["prices"];
    // The keys mix Chinese and English on purpose of the check: even with English labels on
    // screen, "力量" and "尺寸" must stay as they are, or stored values under them would no longer be
    // found.
    EXPECT_TRUE(prices.contains("力量") && prices.contains("尺寸") && prices.contains("Income"))
        << prices.dump();
}

TEST_F(Languages, TheSettingsSwitchChangesTheLanguageAcrossAReloadUntilTheReset) {
    ASSERT_TRUE(StartIn(""));
    Ticks(2);
    SettingsMenu* settings = eng::Engine::Get().FindFirstActive<SettingsMenu>();
    ASSERT_NE(settings, nullptr);
    settings->OpenButton();
    EXPECT_EQ(NameOf(settings->languageText.Get()), "中文");
    settings->LanguageButton();
    EXPECT_EQ(eng::TextTable::Language(), "en");
    EXPECT_EQ(eng::Prefs::GetString("Language"), "en");
    // Shown labels follow at once, the settings panel's own among them.
    EXPECT_EQ(NameOf(settings->languageText.Get()), "English");
    EXPECT_EQ(NameOf(EX_UIManager::Instance()->levelTxts.front().Get()), "Level 8");
    EXPECT_EQ(NonAsciiLabels(), std::vector<std::string>{});

    // The reload replaces the scene's objects, so the settings pointer from before it must not be
    // used again; it is looked up afresh below.
    ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
    Ticks(2);
    EXPECT_EQ(NameOf(EX_UIManager::Instance()->levelTxts.front().Get()), "Level 8");
    EXPECT_EQ(NonAsciiLabels(), std::vector<std::string>{});

    // Round the tables and back to Chinese.
    settings = eng::Engine::Get().FindFirstActive<SettingsMenu>();
    // With two tables, en and zh, the second press wraps round to the first language.
    settings->LanguageButton();
    EXPECT_EQ(eng::TextTable::Language(), "zh");
    EXPECT_EQ(NameOf(EX_UIManager::Instance()->levelTxts.front().Get()), "关卡 8");
    // Switches to English again so that the reset has something to undo; from Chinese, the
    // language check after it would pass even if the reset left the language alone.
    settings->LanguageButton();
    ASSERT_EQ(eng::TextTable::Language(), "en");
    // The reset also takes the level back to the first: the label goes from 8 to 1.
    CheatManager::Instance()->ResetGame();
    Ticks(3);
    EXPECT_EQ(eng::TextTable::Language(), "zh");
    EXPECT_EQ(NameOf(EX_UIManager::Instance()->levelTxts.front().Get()), "关卡 1");
}

TEST_F(Languages, EveryShippedTableHoldsEveryKeyTheGameUsesAndNoOther) {
    // The root has to be set before validating, because this test starts no game.
    eng::AssetDatabase::Get().SetRoot(AssetsDir());
    std::vector<std::string> textErrors;
    // Validation covers other assets too; only errors that mention the texts folder count here.
    for (const std::string& e : eng::ValidateAssets())
        if (e.find("texts/") != std::string::npos) textErrors.push_back(e);
    EXPECT_EQ(textErrors, std::vector<std::string>{});
    EXPECT_EQ(eng::TextTable::Languages(), (std::vector<std::string>{"en", "zh"}));
}

}  // namespace
}  // namespace content
