// Playing from the command line: the bot wins every catalogue level through the
// next-level button, the same seed gives the same lines, and the no-steer
// baseline earns less than half of what the bot earns on every level.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "LinkFixture.h"

namespace content {
namespace {

// One finished run of the game program. The status stays -1 unless the process ended normally, so
// a run that never started can't pass for exit code 0.
struct CommandRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the program through the shell and waits for it. The arguments are pasted in as they are, so
// a caller must quote whatever the shell would split or expand, as the link test does. Error
// output is discarded, which keeps the returned lines to what the program prints on standard
// output.
CommandRun Sudsrun(const std::string& args) {
    CommandRun run;
    const std::string cmd =
        std::string(SUDSRUN_BINARY) + " --assets '" + AssetsDir() + "' " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    // When no process can be started, the result keeps status -1 and no lines, and the callers'
    // checks on either one fail.
    if (!p) return run;
    std::array<char, 4096> buf{};
    std::string out;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The output has been read to its end by now, so the child can't be left blocked on a full
    // pipe while this waits. The value is a wait status, not an exit code: a normal exit with 1 is
    // unpacked to 1, and anything but a normal exit becomes -1.
    const int rc = ::pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    size_t at = 0;
    // Splits the output at newlines and drops empty lines: "a\n\nb" gives "a" and "b". A last line
    // without a newline still counts, because its end is taken as the end of the text; the next
    // start then lies past the end and stops the loop.
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        if (nl == std::string::npos) nl = out.size();
        if (nl > at) run.lines.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return run;
}

class AutoplayCommand : public ContentTest {
  protected:
    // The catalogue's size, read from the game scene itself.
    int Catalogue() {
        // A scene that fails to start counts as 0 levels, which the callers' ASSERT_GE on the size
        // turns into a failure.
        if (!Start(0)) return 0;
        const int n = CatalogueSize();
        // The size has been copied out, so the in-process game can end here, before the caller
        // launches any command; the flag is cleared to match.
        sudsrun::StopGame();
        started_ = false;
        return n;
    }
    std::string Save(const std::string& name) { return (folder_ / name).string(); }
};

TEST_F(AutoplayCommand, BotWinsEveryCatalogueLevelTwiceWithTheSameLines) {
    const int n = Catalogue();
    ASSERT_GE(n, 1);
    // The range is inclusive and counts from 0, so a catalogue of 20 levels would be "0-19".
    const std::string range = "--levels 0-" + std::to_string(n - 1);
    const CommandRun first =
        Sudsrun("--headless --autoplay " + range + " --seed 11 --save " + Save("a.db"));
    // Same levels and same seed, but a save of its own: on the first run's save it would begin
    // with the money already banked there, and the lines would differ.
    const CommandRun second =
        Sudsrun("--headless --autoplay " + range + " --seed 11 --save " + Save("b.db"));
    EXPECT_EQ(first.status, 0);
    ASSERT_EQ(first.lines.size(), size_t(n));
    EXPECT_EQ(first.lines, second.lines);

    float balance = 0.0f;
    for (int i = 0; i < n; ++i) {
        // With exceptions turned off, text that isn't JSON gives a discarded value, and the
        // is_object check reports it together with the line.
        const auto j = nlohmann::json::parse(first.lines[size_t(i)], nullptr, false);
        ASSERT_TRUE(j.is_object()) << first.lines[size_t(i)];
        EXPECT_EQ(j["level"], i);
        EXPECT_EQ(j["result"], "win") << first.lines[size_t(i)];
        EXPECT_GT(j["frames"].get<long>(), 0);
        // Seconds and frames cover the same span at 60 frames a second.
        EXPECT_NEAR(j["seconds"].get<double>(), j["frames"].get<double>() / 60.0, 0.02);
        // Every level takes between 25 s and a minute to play well.
        EXPECT_GE(j["seconds"].get<double>(), 25.0) << first.lines[size_t(i)];
        EXPECT_LE(j["seconds"].get<double>(), 60.0) << first.lines[size_t(i)];
        EXPECT_EQ(j["bought"], 0);
        // Nothing is bought, so the balance grows by exactly what is banked.
        balance += j["banked"].get<float>();
        // The margin is 2 % of the balance plus one: at a balance of 500 it is 0.02 * 501, about
        // 10. The added one leaves some room while the balance is near zero.
        EXPECT_NEAR(j["money"].get<float>(), balance, 0.02f * (1.0f + balance))
            << first.lines[size_t(i)];
        for (const char* key : {"earned", "banked", "money", "size", "strength", "tier"})
            EXPECT_TRUE(j.contains(key)) << key;
    }
}

// The designers' events beside the publisher's: sessions and attempts count across
// runs on one save, each win carries what the bot's line says it earned, each
// purchase its price, and the publisher's own events stay as they were.
TEST_F(AutoplayCommand, DesignEventsCountSessionsAttemptsWinsAndPurchases) {
    // Reads an events file, one JSON object a line, into two lists in file order: the design
    // events whole, and the publisher's as "name level" strings that can be compared at a glance.
    // A file that can't be opened gives two empty lists, which fail the checks that follow. Lines
    // have to fit the 4096-byte buffer, since a longer one would arrive in pieces that don't
    // parse.
    const auto design = [](const std::string& path) {
        std::vector<nlohmann::json> out;
        std::vector<std::string> publisher;
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) return std::make_pair(out, publisher);
        char line[4096];
        while (std::fgets(line, sizeof line, f)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object()) continue;
            if (j["service"] == "design") out.push_back(j);
            if (j["service"] == "publisher")
                publisher.push_back(j["name"].get<std::string>() + " " +
                                    j["fields"]["level"].dump());
        }
        std::fclose(f);
        return std::make_pair(out, publisher);
    };
    const std::string save = Save("design.db");
    const CommandRun first = Sudsrun(
        "--headless --autoplay --levels 0-2 --seed 11 --shop cheapest"
        " --save " +
        save + " --events " + Save("e1.jsonl"));
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.lines.size(), 3u);
    const auto [events, publisher] = design(Save("e1.jsonl"));
    // The command line counts levels from 0 and the events count from 1, so --levels 0-2 appears
    // here as 1 to 3.
    EXPECT_EQ(publisher, (std::vector<std::string>{"level_started 1", "level_completed 1",
                                                   "level_started 2", "level_completed 2",
                                                   "level_started 3", "level_completed 3"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["name"], "session_start");
    int wins = 0, purchases = 0, bought = 0;
    double lastT = 0.0;
    for (const auto& e : events) {
        const auto& f = e["fields"];
        // All three levels are played in one process on a fresh save, so they share session 1, and
        // each level's attempt is its first.
        EXPECT_EQ(f["session"], 1) << e;
        EXPECT_GE(f["t"].get<double>(), lastT) << e;
        lastT = f["t"].get<double>();
        if (e["name"] == "level_attempt") {
            EXPECT_EQ(f["attempt"], 1) << e;
        }
        if (e["name"] == "level_won") {
            ASSERT_LT(wins, 3);
            const auto line = nlohmann::json::parse(first.lines[size_t(wins)]);
            EXPECT_EQ(f["level"], wins + 1);
            EXPECT_NEAR(f["earned"].get<double>(), line["earned"].get<double>(), 0.01) << e;
            // The clock starts at the run's start, so it is a little under the line's.
            EXPECT_GT(f["seconds"].get<double>(), 0.8 * line["seconds"].get<double>()) << e;
            EXPECT_LE(f["seconds"].get<double>(), line["seconds"].get<double>()) << e;
            ++wins;
        }
        if (e["name"] == "purchase") {
            EXPECT_GT(f["price"].get<double>(), 0.0) << e;
            EXPECT_GE(f["upgrade_level"].get<int>(), 2) << e;
            ++purchases;
        }
    }
    for (const auto& l : first.lines) bought += nlohmann::json::parse(l)["bought"].get<int>();
    EXPECT_EQ(wins, 3);
    // Without this, a run that bought nothing would satisfy the next check with 0 equal to 0.
    EXPECT_GT(bought, 0);
    EXPECT_EQ(purchases, bought);

    // A second run on the same save replays level 1: its second session, its second attempt.
    const CommandRun again = Sudsrun("--headless --autoplay --level 0 --seed 11 --save " + save +
                                     " --events " + Save("e2.jsonl"));
    ASSERT_EQ(again.status, 0);
    const auto [later, unused] = design(Save("e2.jsonl"));
    // The checks below index the first two events, so both must exist.
    ASSERT_GE(later.size(), 2u);
    EXPECT_EQ(later[0]["name"], "session_start");
    EXPECT_EQ(later[0]["fields"]["session"], 2);
    EXPECT_EQ(later[1]["name"], "level_attempt");
    EXPECT_EQ(later[1]["fields"]["level"], 1);
    EXPECT_EQ(later[1]["fields"]["attempt"], 2);
}

// --link plays the level an address carries: the bot wins it on a fresh save,
// which keeps no level or money from it but counts the session; a link cut short
// leaves the normal game, which a state dump shows with the reason.
TEST_F(AutoplayCommand, ALinkPlaysItsLevelAndTheSaveKeepsNoProgressFromIt) {
    const std::string link = LinkFor(ShippedSource(3));
    const CommandRun played =
        Sudsrun("--headless --autoplay --seed 3 --link '" + link + "' --save " + Save("link.db"));
    ASSERT_EQ(played.status, 0);
    ASSERT_EQ(played.lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(played.lines[0])["result"], "win") << played.lines[0];
    // A plain run on the same save, without the link, shows what the linked run left behind in the
    // store.
    const CommandRun after =
        Sudsrun("--headless --frames 2 --save " + Save("link.db") + " --dump-state -");
    ASSERT_EQ(after.status, 0);
    // The dump is spread over several lines, and the newlines were removed when the output was
    // split. JSON ignores line breaks between tokens, so the joined text parses the same.
    std::string text;
    for (const auto& l : after.lines) text += l;
    const auto store = nlohmann::json::parse(text, nullptr, false)["store"];
    EXPECT_FALSE(store.contains("level")) << store;
    EXPECT_EQ(store["Money"], 0.0) << store;
    EXPECT_EQ(store["Sessions"], 2) << "the linked run was the first session: " << store;

    // Half of a link that was just shown to work, so the cut is the only thing wrong with it. The
    // in-memory save leaves the first part's file out of it.
    const CommandRun cut = Sudsrun("--headless --frames 2 --save :memory: --dump-state - --link '" +
                                   link.substr(0, link.size() / 2) + "'");
    ASSERT_EQ(cut.status, 0);
    text.clear();
    for (const auto& l : cut.lines) text += l;
    const auto dump = nlohmann::json::parse(text, nullptr, false);
    EXPECT_EQ(dump["shared"]["active"], false);
    EXPECT_NE(dump["shared"]["refused"].get<std::string>().find("cut short"), std::string::npos)
        << dump["shared"];
    EXPECT_EQ(dump["currentLevelNumber"], 0);
}

// Searches the raw text because the parsed object sorts its keys by name and would lose the
// printed order.
TEST_F(AutoplayCommand, LineKeysComeInTheDocumentedOrder) {
    const CommandRun run =
        Sudsrun("--headless --autoplay --level 0 --seed 3 --save " + Save("c.db"));
    ASSERT_EQ(run.lines.size(), 1u);
    const std::string& line = run.lines.front();
    size_t at = 0;
    for (const char* key :
         {"\"level\": ", "\"result\": ", "\"seconds\": ", "\"frames\": ", "\"earned\": ",
          "\"banked\": ", "\"money\": ", "\"size\": ", "\"strength\": ", "\"tier\": "}) {
        // Each search starts where the previous key was found, so a key printed too early is
        // missed and fails. Other keys may stand between the listed ones.
        const size_t found = line.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << line;
        at = found;
    }
}

TEST_F(AutoplayCommand, BotEarnsAtLeastTwiceTheNoSteerBaselineOnEveryLevel) {
    const int n = Catalogue();
    ASSERT_GE(n, 1);
    for (int level = 0; level < n; ++level) {
        const std::string args = " --level " + std::to_string(level) + " --seed 5 --save ";
        const CommandRun bot =
            Sudsrun("--headless --autoplay" + args + Save("bot" + std::to_string(level) + ".db"));
        // The same level and seed as the bot, on a separate fresh save, so neither run's money
        // reaches the other. The time limit bounds a run that may never win; its result isn't
        // checked, only its earnings.
        const CommandRun base = Sudsrun("--headless --no-steer --max-seconds 240" + args +
                                        Save("base" + std::to_string(level) + ".db"));
        ASSERT_EQ(bot.lines.size(), 1u);
        ASSERT_EQ(base.lines.size(), 1u);
        const auto b = nlohmann::json::parse(bot.lines[0], nullptr, false);
        const auto s = nlohmann::json::parse(base.lines[0], nullptr, false);
        EXPECT_EQ(b["result"], "win") << bot.lines[0];
        // Rules out a pass where both runs earn nothing, since 0 is at least twice 0. With a
        // baseline of 40 the bot needs 80 or more.
        EXPECT_GT(b["earned"].get<float>(), 0.0f) << bot.lines[0];
        EXPECT_GE(b["earned"].get<float>(), 2.0f * s["earned"].get<float>())
            << "level " << level << ": bot " << bot.lines[0] << "\nbaseline " << base.lines[0];
    }
}

TEST_F(AutoplayCommand, ShopCheapestBuysAboutAnUpgradeALevelAndItPays) {
    // The whole catalogue from a fresh save, buying the cheapest affordable upgrades.
    const int n = Catalogue();
    // The last check compares against the third level's rate, so there must be at least three
    // levels.
    ASSERT_GE(n, 3);
    const CommandRun run = Sudsrun("--headless --autoplay --levels 0-" + std::to_string(n - 1) +
                                   " --seed 11 --shop cheapest --save " + Save("shop.db"));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), size_t(n));
    float money = 0.0f, income = 1.0f;
    int boughtEarly = 0;
    std::vector<double> perSecond;
    for (size_t i = 0; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_EQ(j["result"], "win") << line;
        // What the balance lost before the level is what the upgrades cost.
        const float spent = money + j["banked"].get<float>() - j["money"].get<float>();
        // For example, 250 before the level, 80 banked and 230 afterwards mean 100 was spent,
        // which fits one upgrade. The 0.05 allows for rounding in the printed amounts.
        if (j["bought"].get<int>() == 0) {
            EXPECT_NEAR(spent, 0.0f, 0.05f) << line;
        } else {
            EXPECT_GE(spent, 100.0f * j["bought"].get<float>() - 0.05f)
                << "no upgrade costs less than 100: " << line;
        }
        EXPECT_GE(j["income"].get<float>(), income) << line;
        money = j["money"].get<float>();
        income = j["income"].get<float>();
        if (i < 12) boughtEarly += j["bought"].get<int>();
        // A rate rather than a sum, so that a longer level doesn't look better paid just for its
        // length.
        perSecond.push_back(j["banked"].get<double>() / j["seconds"].get<double>());
    }
    // At least 8 purchases over the first 12 levels, or two for every three levels.
    EXPECT_GE(boughtEarly, 8) << "about one upgrade a level early on";
    EXPECT_GT(income, 1.0f) << "the income upgrade is the cheapest at first";
    // The upgrades pay: the last level banks at least twice as fast as the third.
    EXPECT_GE(perSecond.back(), 2.0 * perSecond[2]);
}

TEST_F(AutoplayCommand, TimeoutIsReportedAndFails) {
    // A level cannot be won in a tenth of a second.
    const CommandRun run =
        Sudsrun("--headless --autoplay --level 0 --max-seconds 0.1 --save " + Save("d.db"));
    // Running out of time still prints the level's line, but the process exits with 1, so a script
    // can tell without reading the output.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto j = nlohmann::json::parse(run.lines[0], nullptr, false);
    EXPECT_EQ(j["result"], "timeout");
    EXPECT_EQ(j["banked"], 0.0);
}

struct BadArgs {
    const char* args;
};

// Needs no scene or save folder: each case is a bare argument string handed to the program.
class AutoplayOptions : public ::testing::TestWithParam<BadArgs> {};

// Judged by the exit code alone, as both output streams are discarded. It has to be exactly 1: a
// shell that can't find the program returns 127, which fails here instead of passing as a refusal.
TEST_P(AutoplayOptions, RejectedWithAMessage) {
    const std::string cmd =
        std::string(SUDSRUN_BINARY) + " " + GetParam().args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1) << GetParam().args;
}

// The cases cover options that exclude each other, a range that runs backwards (3-1) or has no
// dash (3), a range or a shop without the bot, and values out of bounds such as level -2 or 0
// seconds.
INSTANTIATE_TEST_SUITE_P(Content, AutoplayOptions,
                         ::testing::Values(BadArgs{"--headless --autoplay --no-steer"},
                                           BadArgs{"--headless --autoplay --level 1 --levels 0-3"},
                                           BadArgs{"--headless --autoplay --levels 3-1"},
                                           BadArgs{"--headless --autoplay --levels 3"},
                                           BadArgs{"--headless --levels 0-3"},
                                           BadArgs{"--headless --autoplay --level -2"},
                                           BadArgs{"--headless --autoplay --max-seconds 0"},
                                           BadArgs{"--headless --no-steer --shop cheapest"},
                                           BadArgs{"--headless --autoplay --shop dearest"},
                                           BadArgs{"--level-map 0"}, BadArgs{"--build-level"}));

}  // namespace
}  // namespace content
