// Every kind of designers' event the game raises carries exactly the fields
// docs/analytics.md lists for it, in that order, then "session" and "t": a
// catalogue level won after a purchase, the daily level won, a shared level
// won and a link refused, all in one session.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "LinkFixture.h"
#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/SharedRun.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Calendar.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "tools/LevelProof.h"
#include "tools/PlayLevels.h"
#include "tools/SharedMaker.h"

namespace content {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The documented fields of each design event: the backticked names of the
// table's fields column, leaving out what stands in parentheses.
std::map<std::string, std::vector<std::string>> DocumentedFields() {
    std::ifstream in(std::string(SUDSRUN_SOURCE_DIR) + "/docs/analytics.md");
    std::map<std::string, std::vector<std::string>> out;
    std::string line;
    const std::regex row(R"(^\| design \| `(\w+)` \| ([^|]*) \|)");
    const std::regex name("`(\\w+)`");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        std::string fields, text = m[2];
        int depth = 0;
        for (char c : text) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (depth == 0 && c != ')') fields += c;
        }
        std::vector<std::string>& names = out[m[1]];
        for (auto it = std::sregex_iterator(fields.begin(), fields.end(), name);
             it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1]);
        for (const char* last : {"session", "t"})
            if (std::find(names.begin(), names.end(), last) == names.end()) names.push_back(last);
    }
    return out;
}

class DesignEventsSchema : public ContentTest {
  protected:
    static void Win() {
        sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
        ASSERT_TRUE(player.PlayOne(false).won);
        Ticks(70);
    }
};

TEST_F(DesignEventsSchema, EveryKindCarriesTheDocumentedFieldsInOrder) {
    const auto documented = DocumentedFields();
    ASSERT_GE(documented.size(), 9u) << "the table of docs/analytics.md was not read";
    ASSERT_TRUE(Start(0));
    Ticks(3);

    // A purchase on the start screen, then the level won.
    eng::Prefs::SetFloat("Money", 1000.0f);
    eng::Engine::Get().ReloadScene();
    Ticks(3);
    eng::Input::QueuePress("StrengthButton");
    Ticks(3);
    Win();

    // The daily level, made from a shipped source, won.
    ASSERT_TRUE(PlayShippedAsDaily(2, 20270315));
    Ticks(3);
    Win();
    eng::Input::QueuePress("NextLevelButton");
    Ticks(3);

    // A shared level won, and a link refused.
    ASSERT_EQ(sudsrun::StartSharedLevel(LinkFor(ShippedSource(1))), "");
    Ticks(3);
    Win();
    EXPECT_NE(sudsrun::StartSharedLevel("#level=cut"), "");

    std::set<std::string> seen;
    for (const eng::AnalyticsEvent& e : eng::Analytics::Events()) {
        if (e.service != "design") continue;
        SCOPED_TRACE(e.name);
        const auto doc = documented.find(e.name);
        ASSERT_NE(doc, documented.end()) << e.name << " is not in docs/analytics.md";
        std::vector<std::string> keys;
        for (const auto& [key, value] : e.fields.items()) keys.push_back(key);
        EXPECT_EQ(keys, doc->second) << e.fields;
        seen.insert(e.name);
    }
    for (const auto& [name, fields] : documented)
        EXPECT_TRUE(seen.count(name)) << name << " was never raised";
}

}  // namespace
}  // namespace content
