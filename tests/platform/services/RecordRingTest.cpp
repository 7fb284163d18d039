// The in-memory records of the log, the analytics events and the haptics keep
// only their latest entries, so that a long session's memory stays flat.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

using namespace eng;

namespace {

struct Record {
    const char* name;
    size_t kept;
    std::function<void(int)> add;  // adds entry number i
    std::function<size_t()> size;
    std::function<int()> oldest;  // the number of the oldest entry kept
};

TEST(RecordRing, EachRecordKeepsItsLatestEntriesOnly) {
    Log::SetEcho(false);
    const Record records[] = {
        {"log", Log::kKeptEntries, [](int i) { Log::Info(std::to_string(i)); },
         [] { return Log::Entries().size(); },
         [] { return std::stoi(Log::Entries().front().text); }},
        {"analytics", Analytics::kKeptEvents,
         [](int i) {
             Analytics::Record("publisher", "level_started", {{"level", i}});
         },
         [] { return Analytics::Events().size(); },
         [] { return Analytics::Events().front().fields["level"].get<int>(); }},
        {"haptics", Haptics::kKeptVibrations,
         [](int i) { Haptics::PlayConstant(0.5f, 0.1f, float(i)); },
         [] { return Haptics::ConstantVibrations().size(); },
         [] { return int(Haptics::ConstantVibrations().front().duration); }},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        Engine::Get().Clear();
        Log::Clear();
        for (int i = 0; i < int(r.kept); ++i) r.add(i);
        EXPECT_EQ(r.size(), r.kept);
        EXPECT_EQ(r.oldest(), 0) << "nothing is dropped before the ring is full";
        for (int i = int(r.kept); i < int(r.kept) * 3 + 7; ++i) r.add(i);
        EXPECT_EQ(r.size(), r.kept);
        EXPECT_EQ(r.oldest(), int(r.kept) * 2 + 7);
    }
    Engine::Get().Clear();
    Log::Clear();
}

}  // namespace
