// The kill test: the game (the driver: the real scene on a real save) makes
// purchases, wins, cheat money and resets in a loop and is SIGKILLed at random
// moments, round after round on the same save. After each kill: the file passes
// integrity_check and is never set aside, the next game starts on exactly what
// it holds, no value the game reported as committed is lost, and no purchase
// is torn (money spent <=> level counted <=> effect applied; for a skin, money
// spent <=> skin owned and worn). Some rounds are
// killed while the game starts: from no save at all, or on an older save while
// it is switched to WAL (both leave a hot rollback journal), and the next game
// must still start on what the save held.
// SUDSRUN_KILL_ROUNDS sets the number of rounds (200 by default);
// SUDSRUN_KILL_DRIVER another driver program (a copy, for long runs).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/StoreTestSupport.h"

using nlohmann::json;
using storetest::RawQuery;
using storetest::TempFolder;

namespace {

// A save's keys as the game stores them: ints stay ints, floats are floats.
using State = std::map<std::string, json>;

const char* const kIds[] = {"Income", "力量", "尺寸"};
// Each purchase's effect: the key and what one purchase adds.
struct Effect {
    const char* key;
    float step;
};
const Effect kEffects[] = {{"Income", 0.05f}, {"力量", 0.1f}, {"尺寸", 0.1f}};
constexpr float kEarned = 100.0f;  // the driver's earnings per win, before Income

int IntOr(const State& s, const std::string& key, int fallback) {
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second.get<int>();
}
float FloatOr(const State& s, const std::string& key, float fallback) {
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second.get<float>();
}

// The designers' counters (sessions, attempts per level) are counted at every
// start and level load, not by the actions this test checks: they are left out.
bool IsDesignCounter(const std::string& key) {
    return key == "Sessions" || key.rfind("Attempts_", 0) == 0;
}

State FromJson(const json& j) {
    State s;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsDesignCounter(it.key())) s[it.key()] = it.value();
    return s;
}

State ReadSave(const std::string& path) {
    State s;
    for (const auto& row : RawQuery(path, "SELECT key, type, value FROM prefs")) {
        if (row.size() != 3 || IsDesignCounter(row[0])) continue;
        if (row[1] == "int")
            s[row[0]] = std::stoi(row[2]);
        else if (row[1] == "float")
            s[row[0]] = std::stof(row[2]);
        else
            s[row[0]] = row[2];
    }
    return s;
}

std::string Show(const State& s) {
    json j = json::object();
    for (const auto& [k, v] : s) j[k] = v;
    return j.dump();
}

// The shop's price lists, from the game's interface template.
std::map<std::string, std::vector<float>> Prices() {
    std::map<std::string, std::vector<float>> prices;
    std::istringstream text(storetest::ReadBytes(std::string(SUDSRUN_SOURCE_DIR) +
                                                 "/assets/templates/ui/game_ui.json"));
    const json ui = json::parse(text);
    for (const auto& c : ui["components"])
        if (c["type"] == "EX_UIManager")
            for (const auto& inc : c["_incrementalsInfo"])
                prices[inc["Id"]] = inc["IncCosts"].get<std::vector<float>>();
    return prices;
}

// The skins' prices, from their files (the default is free and always owned).
std::map<std::string, float> SkinPrices() {
    std::map<std::string, float> prices;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SUDSRUN_SOURCE_DIR) + "/assets/skins")) {
        std::istringstream text(storetest::ReadBytes(entry.path().string()));
        prices[entry.path().stem().string()] = json::parse(text)["price"].get<float>();
    }
    return prices;
}

const std::string kSkinOwned = "SkinOwned_";

bool IsSkinKey(const std::string& key) {
    return key == "Skin" || key.rfind(kSkinOwned, 0) == 0;
}

// A purchase's effect after `level - 1` purchases, summed as the game sums it.
float EffectAt(const Effect& e, int level) {
    float v = 1.0f;
    for (int i = 1; i < level; ++i) v += e.step;
    return v;
}

// Every upgrade's level and its effect agree.
bool Consistent(const State& s, std::string& why) {
    for (int i = 0; i < 3; ++i) {
        const int level = IntOr(s, std::string(kIds[i]) + "Level", 1);
        const float want = EffectAt(kEffects[i], level);
        if (FloatOr(s, kEffects[i].key, 1.0f) != want) {
            why = std::string(kIds[i]) + " at level " + std::to_string(level) + " has effect " +
                  std::to_string(FloatOr(s, kEffects[i].key, 1.0f));
            return false;
        }
    }
    // The skin worn is owned.
    if (auto worn = s.find("Skin");
        worn != s.end() && worn->second != json("default") &&
        IntOr(s, kSkinOwned + worn->second.get<std::string>(), 0) != 1) {
        why = "the skin worn, " + worn->second.dump() + ", is not owned";
        return false;
    }
    return true;
}

std::vector<std::string> Changed(const State& a, const State& b) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v) keys.push_back(k);
    for (const auto& [k, v] : b)
        if (!a.count(k)) keys.push_back(k);
    return keys;
}

bool Within(const std::vector<std::string>& keys, std::initializer_list<std::string> allowed) {
    for (const auto& k : keys)
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) return false;
    return true;
}

enum class Verdict { Same, OneAction, Torn, Lost };

// Whether `now` is `last` or what one whole action of the game makes of it.
Verdict Judge(const State& last, const State& now,
              const std::map<std::string, std::vector<float>>& prices,
              const std::map<std::string, float>& skinPrices) {
    const auto changed = Changed(last, now);
    if (changed.empty()) return Verdict::Same;
    const float money = FloatOr(last, "Money", 0.0f);
    const float income = FloatOr(last, "Income", 1.0f);
    // A skin bought (paid, owned and worn together) or an owned one worn.
    for (const auto& [id, price] : skinPrices) {
        const std::string owned = kSkinOwned + id;
        if (!last.count(owned) && IntOr(now, owned, 0) == 1 &&
            FloatOr(now, "Money", 0.0f) == money - price && now.count("Skin") &&
            now.at("Skin") == json(id) && Within(changed, {"Money", owned, "Skin"}))
            return Verdict::OneAction;
    }
    if (Within(changed, {"Skin"}) && now.count("Skin")) return Verdict::OneAction;
    // A purchase.
    for (int i = 0; i < 3; ++i) {
        const std::string levelKey = std::string(kIds[i]) + "Level";
        const int level = IntOr(last, levelKey, 1);
        const auto& costs = prices.at(kIds[i]);
        const float cost = costs[size_t(std::min<int>(level - 1, int(costs.size()) - 1))];
        const bool tier =
            i == 2 && IntOr(now, "CurrentSqueegee", 0) == IntOr(last, "CurrentSqueegee", 0) + 1;
        if (IntOr(now, levelKey, 1) == level + 1 && FloatOr(now, "Money", 0.0f) == money - cost &&
            FloatOr(now, kEffects[i].key, 1.0f) ==
                FloatOr(last, kEffects[i].key, 1.0f) + kEffects[i].step &&
            (tier ? Within(changed, {"Money", levelKey, kEffects[i].key, "CurrentSqueegee"})
                  : Within(changed, {"Money", levelKey, kEffects[i].key})))
            return Verdict::OneAction;
    }
    // The cheat panel's money.
    if (Within(changed, {"Money"}) && FloatOr(now, "Money", 0.0f) == money + 1000.0f)
        return Verdict::OneAction;
    // A win, with or without its banking yet.
    if (Within(changed, {"level", "Money"}) &&
        IntOr(now, "level", 0) == IntOr(last, "level", 0) + 1) {
        const float banked = money + (kEarned * income) * income;
        if (!now.count("Money") == !last.count("Money") &&
            (FloatOr(now, "Money", 0.0f) == money || FloatOr(now, "Money", 0.0f) == banked))
            return Verdict::OneAction;
    }
    // Banking alone (the win was in the state already).
    if (Within(changed, {"Money"}) &&
        FloatOr(now, "Money", 0.0f) == money + (kEarned * income) * income)
        return Verdict::OneAction;
    // A reset, with or without the defaults the next scene writes.
    bool reset = true;
    for (const auto& [k, v] : now)
        reset &= (k == "Money" && v == json(0.0f)) || (k == "Income" && v == json(1.0f));
    if (reset) return Verdict::OneAction;
    // The defaults a game writes when it starts on a save without them.
    bool defaults = true;
    for (const auto& k : changed)
        defaults &= !last.count(k) && ((k == "Money" && now.at(k) == json(0.0f)) ||
                                       (k == "Income" && now.at(k) == json(1.0f)));
    if (defaults) return Verdict::OneAction;
    // Part of a purchase and not the rest of it: money spent without its level,
    // a level or an effect without the money; a skin owned without its price.
    bool skinOrMoney = true;
    for (const auto& k : changed) skinOrMoney &= k == "Money" || IsSkinKey(k);
    if (skinOrMoney) return Verdict::Torn;
    for (int i = 0; i < 3; ++i)
        if (Within(changed,
                   {"Money", std::string(kIds[i]) + "Level", kEffects[i].key, "CurrentSqueegee"}))
            return Verdict::Torn;
    return Verdict::Lost;
}

struct Figures {
    int rounds = 0, kills = 0, corrupt = 0, lost = 0, torn = 0, startMismatch = 0, failedStart = 0;
    long reports = 0;        // states the game reported as committed
    int killedInFlight = 0;  // the save held one action past the last report
    int killedBeforeStart = 0;
    int skinsBought = 0;  // skin purchases among the reported states
};

// When a round is killed. The first start and the switch of an older save to
// WAL write through a rollback journal: those rounds watch for it and kill the
// game while it is there.
enum class Window { Actions, Starting, FirstStart, WalSwitch };
const char* const kWindowNames[] = {"among actions", "while starting", "during a first start",
                                    "during the switch to WAL"};
struct WindowFigures {
    int kills = 0, journalSeen = 0, corrupt = 0, lost = 0, torn = 0, failedStart = 0;
};

// Copies the save's files as the kill left them, so that looking at them does
// not roll back a journal the next start must cope with.
std::string Snapshot(const TempFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path probe = folder.Path("probe");
    fs::remove_all(probe);
    fs::create_directory(probe);
    for (const char* tail : {"", "-wal", "-journal"}) {
        const std::string from = folder.Path(std::string("save.db") + tail);
        std::error_code ec;
        if (fs::exists(from, ec)) fs::copy_file(from, probe / (std::string("save.db") + tail), ec);
    }
    return (probe / "save.db").string();
}

void RemoveSave(const TempFolder& folder) {
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(folder.Path(std::string("save.db") + tail));
}

}  // namespace

TEST(KillTest, KilledGamesNeverTearPurchasesLoseValuesOrDamageTheSave) {
    int rounds = 200;
    if (const char* env = std::getenv("SUDSRUN_KILL_ROUNDS")) rounds = std::max(1, std::atoi(env));
    const char* driverEnv = std::getenv("SUDSRUN_KILL_DRIVER");
    const std::string driver = driverEnv && *driverEnv ? driverEnv : RELIABILITY_DRIVER;
    const auto prices = Prices();
    ASSERT_EQ(prices.size(), 3u);
    const auto skinPrices = SkinPrices();
    ASSERT_GE(skinPrices.size(), 10u);
    TempFolder folder;
    const std::string save = folder.Path("save.db");
    std::mt19937 rng(20261224);
    Figures fig;
    State stored;  // the save as the previous round left it
    WindowFigures windows[4];
    const std::string journal = save + "-journal";
    const auto began = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // One round in ten starts from no save, one in ten from an older save
        // that keeps a rollback journal; one in ten is killed while starting.
        const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
        const Window window = pick == 0   ? Window::Starting
                              : pick == 1 ? Window::FirstStart
                              : pick == 2 ? Window::WalSwitch
                                          : Window::Actions;
        if (window == Window::FirstStart) {
            RemoveSave(folder);
            stored.clear();
        } else if (window == Window::WalSwitch && !stored.empty()) {
            ASSERT_EQ(RawQuery(save, "PRAGMA journal_mode=DELETE"),
                      (std::vector<std::vector<std::string>>{{"delete"}}));
        }
        WindowFigures& w = windows[int(window)];
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string seed = std::to_string(round + 1);
        const std::string errPath = folder.Path("driver.err");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::dup2(fds[1], 1);
            if (FILE* err = std::freopen(errPath.c_str(), "w", stderr)) (void)err;
            ::execl(driver.c_str(), driver.c_str(), save.c_str(), seed.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string out;
        char buf[65536];
        if (window == Window::Starting) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 60)(rng)));
        } else if (window != Window::Actions) {
            // Watches for the journal (a few seconds at most), then kills within
            // a few hundred microseconds of its appearing.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            struct stat info {};
            while (::stat(journal.c_str(), &info) != 0 && std::chrono::steady_clock::now() < until)
                ;
            if (::stat(journal.c_str(), &info) == 0) ++w.journalSeen;
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
        } else {
            for (ssize_t n;
                 out.find('\n') == std::string::npos && (n = ::read(fds[0], buf, sizeof buf)) > 0;)
                out.append(buf, size_t(n));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 150)(rng)));
        }
        ::kill(child, SIGKILL);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ++fig.rounds;
        if (!WIFSIGNALED(status)) {
            ++fig.failedStart;
            ++w.failedStart;
            ADD_FAILURE() << "the game stopped by itself (status " << status
                          << "): " << storetest::ReadBytes(errPath);
            break;
        }
        ++fig.kills;
        ++w.kills;

        // The last whole line is the last state reported; a cut line is not a report.
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!in.eof()) lines.push_back(line);
        State last = stored;
        bool started = false;
        for (const std::string& line : lines) {
            const size_t space = line.find(' ');
            ASSERT_NE(space, std::string::npos) << line;
            const State s = FromJson(json::parse(line.substr(space + 1)));
            if (line.compare(0, space, "start") == 0) {
                started = true;
                // The game starts on exactly what the save holds (and the defaults it writes).
                State expected = stored;
                expected.try_emplace("Money", json(0.0f));
                expected.try_emplace("Income", json(1.0f));
                if (s != expected) {
                    ++fig.startMismatch;
                    ++w.failedStart;
                    ADD_FAILURE() << "started on " << Show(s) << ", the save held " << Show(stored);
                }
            }
            ++fig.reports;
            for (const auto& [k, v] : s)
                if (k.rfind(kSkinOwned, 0) == 0 && !last.count(k)) ++fig.skinsBought;
            last = s;
        }
        if (!started) ++fig.killedBeforeStart;

        const std::string probe = Snapshot(folder);
        const auto check = RawQuery(probe, "PRAGMA integrity_check");
        const bool aside = !folder.Matching("save.db.corrupt-").empty();
        if (check != std::vector<std::vector<std::string>>{{"ok"}} || aside ||
            storetest::ReadBytes(errPath).find("not a usable save") != std::string::npos) {
            ++fig.corrupt;
            ++w.corrupt;
            ADD_FAILURE() << "the save is damaged: " << (check.empty() ? "" : check[0][0]);
            break;
        }
        const State now = ReadSave(probe);
        std::string why;
        if (!Consistent(now, why)) {
            ++fig.torn;
            ++w.torn;
            ADD_FAILURE() << "torn purchase: " << why << " in " << Show(now);
        } else {
            switch (Judge(last, now, prices, skinPrices)) {
                case Verdict::Same:
                    break;
                case Verdict::OneAction:
                    ++fig.killedInFlight;
                    break;
                case Verdict::Torn:
                    ++fig.torn;
                    ++w.torn;
                    ADD_FAILURE() << "torn: last reported " << Show(last) << ", saved "
                                  << Show(now);
                    break;
                case Verdict::Lost:
                    ++fig.lost;
                    ++w.lost;
                    ADD_FAILURE() << "lost: last reported " << Show(last) << ", saved "
                                  << Show(now);
                    break;
            }
        }
        stored = now;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "kill test: " << fig.rounds << " rounds, " << fig.kills << " kills in " << seconds
              << " s; corrupt " << fig.corrupt << ", lost " << fig.lost << ", torn " << fig.torn
              << ", start mismatches " << fig.startMismatch << "; " << fig.reports
              << " committed states reported, " << fig.killedInFlight
              << " kills with an action past the last report, " << fig.killedBeforeStart
              << " kills before the game had started, " << fig.failedStart << " failed starts, "
              << fig.skinsBought << " skins bought\n";
    for (int i = 0; i < 4; ++i)
        std::cout << "  " << kWindowNames[i] << ": " << windows[i].kills << " kills ("
                  << windows[i].journalSeen << " with the journal there); corrupt "
                  << windows[i].corrupt << ", lost " << windows[i].lost << ", torn "
                  << windows[i].torn << ", failed starts " << windows[i].failedStart << "\n";
    EXPECT_EQ(fig.corrupt + fig.lost + fig.torn + fig.startMismatch + fig.failedStart, 0);
    EXPECT_GT(fig.reports, long(rounds)) << "the game must get to its actions in most rounds";
    EXPECT_GT(fig.skinsBought, 0) << "the rounds must buy skins too";
}

namespace {

// A level file Set Ground rewrites: many patches authored as size grounds that
// are dirt, so that the new file is long and its writing takes a while.
std::string GroundsToSet() {
    std::string children;
    for (int i = 0; i < 120; ++i)
        children += std::string(i ? "," : "") +
                    R"({"template": "templates/soap_ground_size.json", "name": "Patch)" +
                    std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(10 * i) +
                    R"(], "overrides": {".": {"SoapGround": {"Type": "Dirt"}}}})";
    return R"({"name": "Track", "children": [)" + children + "]}\n";
}

struct ToolKill {
    const char* name;
    std::vector<std::string> args;  // "@" is the file the tool writes
    std::string before;             // the file before each round ("" : the source is copied)
};

}  // namespace

// The tools that rewrite a file (--set-ground, --build-level, --generate-level) are killed at
// random moments around their write: after every kill the file holds its old
// text or its new one, whole.
TEST(KillTest, KilledToolsLeaveTheirFileWhole) {
    int rounds = 40;
    if (const char* env = std::getenv("SUDSRUN_KILL_ROUNDS"))
        rounds = std::max(1, std::atoi(env) / 5);
    TempFolder folder;
    const std::string file = folder.Path("level.json");
    const std::string source = std::string(SUDSRUN_SOURCE_DIR) + "/assets/levels/src/level_12.json";
    const ToolKill tools[] = {
        {"--set-ground", {"--set-ground", "@"}, GroundsToSet()},
        {"--build-level", {"--build-level", source, "@"}, "{\"an older\": \"template\"}\n"},
        {"--generate-level",
         {"--generate-level", "7", "--difficulty", "3", "@"},
         "{\"an older\": \"source\"}\n"},
    };
    std::mt19937 rng(20261231);
    for (const ToolKill& tool : tools) {
        SCOPED_TRACE(tool.name);
        std::vector<std::string> args = {SUDSRUN_BINARY};
        for (const std::string& a : tool.args) args.push_back(a == "@" ? file : a);
        auto start = [&] {
            storetest::WriteBytes(file, tool.before);
            const pid_t child = ::fork();
            if (child == 0) {
                std::vector<char*> argv;
                for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
                if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            return child;
        };
        // One whole run: the new text and how long the tool takes.
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t whole = start();
        int status = 0;
        ASSERT_EQ(::waitpid(whole, &status, 0), whole);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - t0);
        const std::string after = storetest::ReadBytes(file);
        ASSERT_NE(after, tool.before);
        int kills = 0, old = 0, fresh = 0, torn = 0;
        for (int round = 0; round < rounds; ++round) {
            const pid_t child = start();
            // Most kills fall in the second half of the run, where the file is written.
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long>(took.count() / 3, took.count() * 6 / 5)(rng)));
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ++kills;
            const std::string now = storetest::ReadBytes(file);
            if (now == tool.before)
                ++old;
            else if (now == after)
                ++fresh;
            else {
                ++torn;
                ADD_FAILURE() << "a torn file of " << now.size() << " bytes after a kill";
            }
        }
        std::cout << "kill test, " << tool.name << ": " << kills << " kills (a run takes "
                  << took.count() / 1000 << " ms); old file " << old << ", new file " << fresh
                  << ", torn " << torn << "\n";
    }
}
