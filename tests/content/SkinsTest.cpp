// Skins on the real game: the shipped skins load, a worn skin dresses the drawn
// figure and changes nothing in play (results and state dumps are the same but
// for the skin's own fields), a purchase pays, marks the skin owned and wears
// it, or writes nothing, and a save naming a skin that is gone falls back to the
// default with one warning. The shop's skins tab shows a card per skin and buys
// or wears on a tap.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ContentFixture.h"
#include "ScratchAssets.h"
#include "effects/SkinLook.h"
#include "framework/EX_GameManager.h"
#include "framework/SkinCatalogue.h"
#include "framework/StoreKeys.h"
#include "framework/Wardrobe.h"
#include "platform/media/DisplayPose.h"
#include "platform/services/Haptics.h"
#include "platform/services/InputTrace.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "player/PlayerController.h"
#include "tools/PlayLevels.h"
#include "ui/EX_UIManager.h"
#include "ui/GameSettings.h"
#include "ui/SkinShop.h"

namespace content {
namespace {

// Soap patches to wipe a trail through, obstacles to be knocked by.
constexpr int kLevel = 4;
constexpr int kFrames = 60 * 10;

// The dump without what a skin may change: its own part and its store keys.
nlohmann::json WithoutSkin(nlohmann::json dump) {
    dump.erase("skin");
    if (dump.contains("store"))
        for (auto it = dump["store"].begin(); it != dump["store"].end();) {
            const std::string key = it.key();
            it = key == "Skin" || key.rfind("SkinOwned_", 0) == 0 ? dump["store"].erase(it)
                                                                  : std::next(it);
        }
    return dump;
}

class Skins : public ContentTest {
  protected:
    void TearDown() override {
        eng::Input::StopTrace();
        eng::DisplayPose::Reset();
        Wardrobe::WearForRun("");
        ContentTest::TearDown();
    }
    // Writes store keys into a save before the game opens it.
    void Seed(const std::string& save, const std::function<void()>& write) {
        ASSERT_EQ(eng::Prefs::Open((folder_ / save).string()), "");
        write();
        eng::Prefs::Close();
    }
    void Stop() {
        eng::Input::StopTrace();
        sudsrun::StopGame();
        started_ = false;
    }
    static PlayerController& Player() { return *EX_GameManager::Instance()->PlayerController; }

    struct Drawn {
        nlohmann::json dump;
        int tintedFrames = 0;  // frames the torso was drawn in the skin's body colour
        size_t mostShapes = 0;
    };
    // Plays the level from a tap, straight on; with `drawn` the drawing's
    // animators run every frame as a renderer runs them.
    Drawn Play(const std::string& save, bool drawn) {
        Drawn out;
        EXPECT_TRUE(Start(kLevel, 7, save));
        eng::Input::PlayTrace(eng::InputTrace::Parse("10 down 0.5 0.3\n12 up 0.5 0.3\n").trace);
        for (int i = 0; i < kFrames; ++i) {
            eng::Engine::Get().Tick(1.0f / 60.0f);
            if (!drawn) continue;
            eng::DisplayPose::Advance(1.0f / 60.0f);
            eng::Transform* torso = Player().transform().Find("Body/Torso");
            const glm::vec4* tint = eng::DisplayPose::TintOf(torso->gameObject());
            if (tint && *tint == Wardrobe::Worn().body) ++out.tintedFrames;
            out.mostShapes = std::max(out.mostShapes, eng::DisplayPose::shapes().size());
        }
        out.dump = eng::StateDump::Collect();
        Stop();
        return out;
    }
};

TEST_F(Skins, TheShippedSkinsLoadWithTheDefaultFirstAndFree) {
    const auto& all = SkinCatalogue::All();
    ASSERT_GE(all.size(), 10u);
    EXPECT_EQ(all.front()->id, Skin::kDefaultId);
    EXPECT_EQ(all.front()->price, 0);
    std::set<std::string> looks;
    std::set<HatKind> hats;
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_GT(all[i]->price, 0) << all[i]->id;
        EXPECT_GE(all[i]->price, all[i - 1]->price) << "the shop shows them cheapest first";
        hats.insert(all[i]->hat);
    }
    for (const auto& s : all) {
        const glm::vec4 c[] = {s->body, s->hair, s->trousers, s->squeegee, s->handle, s->trail};
        std::string key;
        for (const glm::vec4& v : c) key += std::to_string(v.r + 2 * v.g + 4 * v.b) + ",";
        looks.insert(key + std::to_string(int(s->hat)));
    }
    EXPECT_EQ(looks.size(), all.size()) << "two skins look the same";
    EXPECT_EQ(hats.size(), 5u) << "every kind of hat is worn by one skin or more";
    // The default skin is the figure's own look: its materials' colours.
    const Skin& d = SkinCatalogue::Default();
    EXPECT_EQ(d.body, Skin{}.body);
    EXPECT_EQ(d.trail, Skin{}.trail);
}

TEST_F(Skins, AWornSkinDressesTheDrawnFigureAndChangesNothingInPlay) {
    const Drawn plain = Play("plain.db", false);
    for (const char* id : {"mint", "midnight", "royal"}) {
        SCOPED_TRACE(id);
        const Skin* skin = SkinCatalogue::Find(id);
        ASSERT_TRUE(skin);
        const std::string save = std::string(id) + ".db";
        Seed(save, [&] {
            eng::Prefs::SetInt(StoreKeys::SkinOwned(id), 1);
            eng::Prefs::SetString(StoreKeys::kSkin, id);
        });
        const Drawn worn = Play(save, true);
        EXPECT_EQ(worn.dump["skin"]["worn"], id);
        EXPECT_EQ(WithoutSkin(worn.dump), WithoutSkin(plain.dump));
        EXPECT_EQ(worn.tintedFrames, kFrames);
        // The hat's parts beside the columns' tubes and the trail.
        EXPECT_GT(worn.mostShapes, HatParts(skin->hat).size() + 30);
    }
    EXPECT_FALSE(plain.dump.contains("skin")) << "no skin stored, none asked for: no skin part";
}

TEST_F(Skins, TheBotEarnsTheSameWithASkinWornForTheRun) {
    std::string lines[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Start(kLevel, 5, "bot" + std::to_string(i) + ".db"));
        Wardrobe::WearForRun(i ? "golden" : "");
        sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f, 180.0);
        lines[i] = sudsrun::LevelResultJson(player.PlayOne(false));
        EXPECT_EQ(Wardrobe::Worn().id, i ? "golden" : Skin::kDefaultId);
        Stop();
    }
    EXPECT_EQ(lines[1], lines[0]);
}

// Buying: what each attempt writes.
struct BuyCase {
    const char* name;
    float money;
    const char* id;
    bool ownedBefore;
    Wardrobe::Bought result;
};

class SkinPurchase : public Skins, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SkinPurchase, PaysAndOwnsTogetherOrWritesNothing) {
    const BuyCase& c = GetParam();
    const Skin* skin = SkinCatalogue::Find(c.id);
    const float price = skin ? float(skin->price) : 0.0f;
    ASSERT_TRUE(Start(0));
    Wallet& wallet = EX_GameManager::Instance()->wallet();
    wallet.SetMoney(c.money >= 0.0f ? c.money : price);
    if (c.ownedBefore) eng::Prefs::SetInt(StoreKeys::SkinOwned(c.id), 1);
    const auto before = eng::Prefs::AllEntries();
    EXPECT_EQ(Wardrobe::Buy(c.id, wallet), c.result);
    auto unchanged = [&before] {
        const auto after = eng::Prefs::AllEntries();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].key, before[i].key);
            EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
        }
    };
    if (c.result != Wardrobe::Bought::Done) {
        unchanged();
        // What is not owned cannot be worn either, and trying writes nothing.
        if (!Wardrobe::Owns(c.id)) {
            EXPECT_FALSE(Wardrobe::Wear(c.id));
            unchanged();
        }
        return;
    }
    EXPECT_FLOAT_EQ(wallet.Money(), (c.money >= 0.0f ? c.money : price) - price);
    EXPECT_TRUE(Wardrobe::Owns(c.id));
    EXPECT_EQ(eng::Prefs::GetInt(StoreKeys::SkinOwned(c.id)), 1);
    // Bought is worn, and stored so.
    EXPECT_EQ(eng::Prefs::GetString(StoreKeys::kSkin), c.id);
    EXPECT_EQ(Wardrobe::Worn().id, c.id);
    // Owned skins are worn again at once, the default too.
    EXPECT_TRUE(Wardrobe::Wear(Skin::kDefaultId));
    EXPECT_EQ(eng::Prefs::GetString(StoreKeys::kSkin), Skin::kDefaultId);
    EXPECT_TRUE(Wardrobe::Wear(c.id));
    EXPECT_EQ(Wardrobe::Worn().id, c.id);
}

// A money of -1 stands for exactly the price.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinPurchase,
    ::testing::Values(
        BuyCase{"Rich", 100000.0f, "royal", false, Wardrobe::Bought::Done},
        BuyCase{"ExactlyThePrice", -1.0f, "mint", false, Wardrobe::Bought::Done},
        BuyCase{"OneCoinShort", 299.0f, "mint", false, Wardrobe::Bought::TooPoor},
        BuyCase{"Broke", 0.0f, "golden", false, Wardrobe::Bought::TooPoor},
        BuyCase{"AlreadyOwned", 100000.0f, "ocean", true, Wardrobe::Bought::AlreadyOwned},
        BuyCase{"TheDefault", 100000.0f, "default", false, Wardrobe::Bought::AlreadyOwned},
        BuyCase{"NoSuchSkin", 100000.0f, "plaid", false, Wardrobe::Bought::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

// --validate's check of a skin file: what each mistake is called.
struct BadSkin {
    const char* name;
    const char* file;    // under skins/
    const char* change;  // merged into a whole skin (null takes a field away)
    const char* said;
};

class SkinFileCheck : public ::testing::TestWithParam<BadSkin> {};

TEST_P(SkinFileCheck, NamesTheMistake) {
    const BadSkin& c = GetParam();
    ScratchAssets assets("skins");
    nlohmann::json skin = nlohmann::json::parse(R"({"price": 300, "body": "#3FA34D",
        "hair": [0.2, 0.1, 0.05], "trousers": [0.1, 0.1, 0.3], "hat": "cap",
        "hatColor": "#FFFFFF", "squeegee": [1, 0.8, 0.2], "handle": [0.5, 0.3, 0.1],
        "trail": [0.9, 0.95, 1]})");
    {
        eng::LoadContext ctx;
        assets.Write("skins/good.json", skin.dump());
        EXPECT_TRUE(SkinCatalogue::ReadFile("skins/good.json", ctx)) << ctx.errors().front();
    }
    skin.merge_patch(nlohmann::json::parse(c.change));
    assets.Write(std::string("skins/") + c.file, skin.dump());
    eng::LoadContext ctx;
    EXPECT_FALSE(SkinCatalogue::ReadFile(std::string("skins/") + c.file, ctx));
    std::string all;
    for (const std::string& e : ctx.errors()) all += e + "\n";
    EXPECT_NE(all.find(c.said), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinFileCheck,
    ::testing::Values(
        BadSkin{"Misspelt", "a.json", R"({"price": null, "priced": 300})", "unknown field"},
        BadSkin{"NoTrail", "a.json", R"({"trail": null})", "/trail"},
        BadSkin{"Negative", "a.json", R"({"price": -5})", "a price from 0"},
        BadSkin{"FreeButNotTheDefault", "a.json", R"({"price": 0})", "only the default"},
        BadSkin{"PricedDefault", "default.json", R"({"price": 10})", "the default skin is free"},
        BadSkin{"ColourAboveOne", "a.json", R"({"body": [1.5, 0, 0]})", "/body"},
        BadSkin{"SeeThrough", "a.json", R"({"trail": [1, 1, 1, 0.5]})", "opaque"},
        BadSkin{"HatWithoutColour", "a.json", R"({"hatColor": null})", "/hatColor"},
        BadSkin{"UnknownHat", "a.json", R"({"hat": "helmet"})", "helmet"},
        BadSkin{"BadName", "Big Hat.json", R"({})", "file name is its id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Skins, ASavedSkinThatIsGoneFallsBackToTheDefaultWithOneWarning) {
    Seed("gone.db", [] { eng::Prefs::SetString(StoreKeys::kSkin, "removed_skin"); });
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    ASSERT_TRUE(Start(kLevel, 7, "gone.db"));
    // Asked for every drawn frame, by the dump and again after a scene load.
    for (int i = 0; i < 30; ++i) {
        eng::Engine::Get().Tick(1.0f / 60.0f);
        eng::DisplayPose::Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(eng::StateDump::Collect()["skin"]["worn"], Skin::kDefaultId);
    eng::Engine::Get().LoadSceneNow(0);
    eng::DisplayPose::Advance(1.0f / 60.0f);
    EXPECT_EQ(Wardrobe::Worn().id, Skin::kDefaultId);
    int warnings = 0;
    for (const eng::LogEntry& e : eng::Log::Entries())
        if (e.level == eng::LogLevel::Warning && e.text.find("removed_skin") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    // The save keeps what it held: the shop may offer the skin again one day.
    EXPECT_EQ(eng::Prefs::GetString(StoreKeys::kSkin), "removed_skin");
}

// The shop's skins tab on the start screen, as a player taps it.
class SkinsTab : public Skins {
  protected:
    static void Tap(const char* path) {
        eng::Transform* t = EX_UIManager::Instance()->transform().Find(path);
        ASSERT_TRUE(t) << path;
        Tap(t->gameObject());
    }
    static void Tap(eng::GameObject& button) {
        auto* rect = button.GetComponent<eng::UIRect>();
        ASSERT_TRUE(rect);
        const glm::vec2 c = rect->ScreenRect().center();
        ASSERT_EQ(eng::UI::ButtonAt(c), button.GetComponent<eng::Button>())
            << "something covers " << button.name << ": "
            << (eng::UI::ButtonAt(c) ? eng::UI::ButtonAt(c)->gameObject().name : "");
        eng::Input::QueuePointerDown(c);
        Ticks(1);
        eng::Input::QueuePointerUp(c);
        Ticks(1);
    }
    static SkinShop& Shop() { return *eng::Engine::Get().FindFirstActive<SkinShop>(); }
    static bool Shown(eng::GameObject& card, const char* child) {
        eng::Transform* t = card.transform().Find(child);
        return t && t->gameObject().activeSelf();
    }
    static std::string TextOf(eng::GameObject& card, const char* child) {
        eng::Transform* t = card.transform().Find(child);
        auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    // The card of the skin, tapped where the player sees it (paging to it first).
    void TapCard(const std::string& id) {
        const auto& all = SkinCatalogue::All();
        int at = 0;
        while (at < int(all.size()) && all[size_t(at)]->id != id) ++at;
        const int page = at / Shop().perPage;
        for (int i = 0; i < 8 && Shop().Page() < page; ++i) Tap("Shop/Skins/NextPage");
        for (int i = 0; i < 8 && Shop().Page() > page; ++i) Tap("Shop/Skins/PreviousPage");
        ASSERT_TRUE(Shop().CardOf(id));
        Tap(*Shop().CardOf(id));
    }
};

TEST_F(SkinsTab, TheSecondTabShowsACardPerSkinWithItsPriceAndTheOneWorn) {
    ASSERT_TRUE(Start(0));
    Ticks(2);
    ASSERT_FALSE(Shop().SkinsShown());
    EXPECT_EQ(Shop().CardOf("royal"), nullptr) << "the cards wait for the tab";
    Tap("Shop/SkinsTab");
    ASSERT_TRUE(Shop().SkinsShown());
    for (const char* upgrade : {"Shop/Income", "Shop/Strength", "Shop/Size"})
        EXPECT_FALSE(
            EX_UIManager::Instance()->transform().Find(upgrade)->gameObject().activeSelf());
    const auto& all = SkinCatalogue::All();
    EXPECT_EQ(Shop().Pages(), int((all.size() + 3) / 4));
    EXPECT_EQ(Shop().Page(), 0);
    int onPage = 0;
    std::set<std::string> names;
    for (const auto& skin : all) {
        eng::GameObject* card = Shop().CardOf(skin->id);
        ASSERT_TRUE(card) << skin->id;
        onPage += card->activeSelf() ? 1 : 0;
        // Its name, from the texts (a key the table lacks would read as the key itself).
        const std::string name = TextOf(*card, "Name");
        EXPECT_NE(name, "") << skin->id;
        EXPECT_NE(name, SkinCatalogue::NameKey(skin->id));
        EXPECT_TRUE(names.insert(name).second) << name << " names two skins";
        const bool isDefault = skin->id == Skin::kDefaultId;
        EXPECT_EQ(Shown(*card, "Worn"), isDefault) << skin->id;
        EXPECT_EQ(Shown(*card, "Price"), !isDefault) << skin->id;
        if (!isDefault) {
            EXPECT_EQ(TextOf(*card, "Price"), std::to_string(skin->price));
        }
        // The figure wears the skin's colours, and the hat of its kind only.
        auto* torso =
            card->transform().Find("Figure/Torso")->gameObject().GetComponent<eng::Image>();
        EXPECT_EQ(torso->color, skin->body) << skin->id;
        eng::Transform& hat = *card->transform().Find("Figure/Hat");
        int hatParts = 0;
        for (int i = 0; i < hat.childCount(); ++i)
            hatParts += hat.GetChild(i)->gameObject().activeSelf();
        EXPECT_EQ(hatParts > 0, skin->hat != HatKind::None) << skin->id;
    }
    EXPECT_EQ(onPage, 4);
    // The figures are live: they breathe while the tab is open.
    eng::Transform& figure = *Shop().CardOf(all[1]->id)->transform().Find("Figure");
    const float y = figure.localPosition.y;
    Ticks(20);
    EXPECT_NE(figure.localPosition.y, y);
    Tap("Shop/Skins/NextPage");
    EXPECT_EQ(Shop().Page(), 1);
    EXPECT_TRUE(Shop().CardOf(all[4]->id)->activeSelf());
    EXPECT_FALSE(Shop().CardOf(all[0]->id)->activeSelf());
    Tap("Shop/UpgradesTab");
    EXPECT_FALSE(Shop().SkinsShown());
    EXPECT_TRUE(
        EX_UIManager::Instance()->transform().Find("Shop/Income")->gameObject().activeSelf());
}

TEST_F(SkinsTab, UnderReducedMotionTheFiguresStandStill) {
    ASSERT_TRUE(Start(0));
    Ticks(2);
    GameSettings::SetReduceMotion(true);
    Tap("Shop/SkinsTab");
    eng::Transform& figure = *Shop().CardOf(Skin::kDefaultId)->transform().Find("Figure");
    const float y = figure.localPosition.y;
    Ticks(20);
    EXPECT_EQ(figure.localPosition.y, y);
}

TEST_F(SkinsTab, ACardBuysAndWearsTheSkinOrWantsMoneyAndWritesNothing) {
    ASSERT_TRUE(Start(0));
    Ticks(2);
    EX_GameManager::Instance()->wallet().SetMoney(500.0f);
    Tap("Shop/SkinsTab");
    // Too dear: the want-of-money feedback, and nothing stored.
    const auto before = eng::Prefs::AllEntries();
    const int warnings = eng::Haptics::Count(eng::HapticPreset::Warning);
    TapCard("royal");
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Warning), warnings + 1);
    const auto after = eng::Prefs::AllEntries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value);
    EXPECT_FALSE(Wardrobe::Owns("royal"));
    // Affordable: paid, owned, worn, and the card says so.
    const int successes = eng::Haptics::Count(eng::HapticPreset::Success);
    TapCard("sunny");
    EXPECT_FLOAT_EQ(EX_GameManager::Instance()->Money(), 100.0f);
    EXPECT_TRUE(Wardrobe::Owns("sunny"));
    EXPECT_EQ(Wardrobe::Worn().id, "sunny");
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Success), successes + 1);
    EXPECT_TRUE(Shown(*Shop().CardOf("sunny"), "Worn"));
    EXPECT_FALSE(Shown(*Shop().CardOf("sunny"), "Price"));
    // The default again: worn at once, free; the bought one reads as owned.
    TapCard(Skin::kDefaultId);
    EXPECT_EQ(eng::Prefs::GetString(StoreKeys::kSkin), Skin::kDefaultId);
    EXPECT_FLOAT_EQ(EX_GameManager::Instance()->Money(), 100.0f);
    EXPECT_TRUE(Shown(*Shop().CardOf("sunny"), "Owned"));
    EXPECT_EQ(TextOf(*Shop().CardOf("sunny"), "Owned"), "已拥有");
    // The next scene opens on what was stored.
    eng::Engine::Get().LoadSceneNow(0);
    Ticks(2);
    Tap("Shop/SkinsTab");
    EXPECT_TRUE(Shown(*Shop().CardOf(Skin::kDefaultId), "Worn"));
    EXPECT_TRUE(Shown(*Shop().CardOf("sunny"), "Owned"));
}

}  // namespace
}  // namespace content
