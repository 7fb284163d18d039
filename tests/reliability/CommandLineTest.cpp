// Bad command lines: each is refused with exit 1 and a message that names what
// to fix, and nothing is written (no save, no events file, no state dump). The
// files a good run writes are private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "platform/services/StoreTestSupport.h"

using reliability::FilesIn;
using reliability::RunGame;
using storetest::TempFolder;
using storetest::WriteBytes;

namespace {

struct BadCommand {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test's folder
    const char* message;            // in standard error
};

std::string Binary(int lines) {
    std::string junk;
    for (int i = 0; i < lines; ++i)
        junk += std::string(
                    "\x7f"
                    "ELF\x02\x01\x01\0\0",
                    9) +
                "\n";
    return junk;
}

const BadCommand kCases[] = {
    {"seconds beyond a day",
     {"--seconds", "1e17"},
     "--seconds needs a number of seconds up to 86400"},
    {"seconds overflowing",
     {"--seconds", "1e300"},
     "--seconds needs a number of seconds up to 86400"},
    {"too many frames at a small dt",
     {"--seconds", "86400", "--dt", "0.0001"},
     "more than 100000000 frames"},
    {"frame time that is zero as a float",
     {"--dt", "1e-300"},
     "--dt needs a frame time in seconds"},
    {"frames beyond the bound",
     {"--frames", "1000000000000"},
     "--frames needs a whole number of frames up to"},
    {"empty save path", {"--save", ""}, "--save needs a path"},
    {"empty events path", {"--events", ""}, "--events needs a path"},
    {"empty asset folder", {"--assets", ""}, "--assets needs a folder"},
    {"empty folder to validate", {"--validate", ""}, "--validate needs a folder"},
    {"missing trace", {"--input", "@/none.trace"}, "none.trace: cannot read the input trace"},
    {"trace that is a folder", {"--input", "@"}, ": the input trace is not a file"},
    {"binary trace", {"--input", "@/binary.trace"}, "binary.trace: 180 more errors not shown"},
    {"missing asset folder",
     {"--assets", "@/no-assets"},
     "the asset folder \"@/no-assets\" does not exist"},
    {"asset folder that is a file", {"--assets", "@/binary.trace"}, "is not a folder"},
    {"asset folder with a material outside it",
     {"--assets", "@/assets"},
     "asset path \"../../outside.json\" leaves the asset folder"},
    {"dump into a missing folder",
     {"--dump-state", "@/no/dump.json"},
     "cannot write the state dump"},
    {"dump onto a folder", {"--dump-state", "@"}, "it is a folder"},
    {"language that is no code", {"--lang", "../zh"}, "--lang needs a language code"},
    {"language without a table", {"--lang", "xx"}, "no text table for the language \"xx\""},
    {"unknown option", {"--fast"}, "unknown option \"--fast\""},
    {"stray argument", {"level3"}, "unexpected argument \"level3\""},
};

class BadCommands : public ::testing::TestWithParam<BadCommand> {};

TEST_P(BadCommands, AreRefusedWithTheirMessageAndNothingWritten) {
    const BadCommand& c = GetParam();
    TempFolder folder;
    const std::string at = folder.Path();
    WriteBytes(folder.Path("binary.trace"), Binary(200));
    // A copy of the assets whose one material reference leaves the folder.
    std::filesystem::copy(std::string(SUDSRUN_SOURCE_DIR) + "/assets", folder.Path("assets"),
                          std::filesystem::copy_options::recursive);
    const std::string trap = folder.Path("assets/templates/track/trap.json");
    std::string text = reliability::ReadFile(trap);
    const size_t m = text.find("\"materials/");
    ASSERT_NE(m, std::string::npos);
    text.replace(m + 1, text.find('"', m + 1) - m - 1, "../../outside.json");
    WriteBytes(trap, text);
    const auto before = FilesIn(at);

    std::vector<std::string> args = {"--headless", "--save", at + "/save.db", "--events",
                                     at + "/events.jsonl"};
    for (std::string a : c.args) {
        if (const size_t p = a.find('@'); p != std::string::npos) a.replace(p, 1, at);
        args.push_back(a);
    }
    const reliability::Run run = RunGame(args, at);
    std::string message = c.message;
    if (const size_t p = message.find('@'); p != std::string::npos) message.replace(p, 1, at);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_LT(std::count(run.err.begin(), run.err.end(), '\n'), 40) << "a page of errors at most";
    for (char ch : run.err)
        EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7f)) << "raw bytes in the message";
    EXPECT_EQ(FilesIn(at), before) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCommand>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(GoodCommand, WritesItsSaveEventsAndDumpPrivate) {
    TempFolder folder;
    ::umask(022);
    const reliability::Run run =
        RunGame({"--headless", "--frames", "30", "--save", folder.Path("save.db"), "--events",
                 folder.Path("events.jsonl"), "--dump-state", folder.Path("dump.json")},
                folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"save.db", "events.jsonl", "dump.json"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.Path(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
    EXPECT_NE(reliability::ReadFile(folder.Path("events.jsonl")).find("\"activate_app\""),
              std::string::npos)
        << "the events sent while the scene loaded are in the file";
}

}  // namespace

namespace {
// Runs that are not the player's own game, each with what it is asked to write.
const std::vector<std::vector<std::string>> kToolRuns = {
    {"--headless", "--autoplay", "--level", "0", "--max-seconds", "120"},
    {"--screenshot", "@/shot.png", "--level", "3", "--seconds", "0.2", "--width", "64", "--height",
     "96"},
    {"--benchmark-render", "--seconds", "0.2", "--width", "64", "--height", "96"},
    {"--level-map", "2", "@/map.png", "--map-scale", "1"},
    {"--validate"},
};
}  // namespace

TEST(ToolRuns, NeverOpenThePlayersDefaultSave) {
    TempFolder folder;
    const std::string home = folder.Path("home"), data = folder.Path("data");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(data);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string oldDataText = oldData ? oldData : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    for (const auto& tool : kToolRuns) {
        std::vector<std::string> args;
        for (std::string a : tool) {
            if (const size_t p = a.find('@'); p != std::string::npos)
                a.replace(p, 1, folder.Path());
            args.push_back(a);
        }
        const reliability::Run run = RunGame(args, folder.Path());
        EXPECT_EQ(run.exitCode, 0) << tool.front() << ": " << run.err;
        EXPECT_TRUE(FilesIn(data).empty()) << tool.front() << " made a save in the data folder";
        EXPECT_TRUE(FilesIn(home).empty()) << tool.front() << " made a save in the home folder";
    }
    ::setenv("HOME", oldHome.c_str(), 1);
    if (oldData)
        ::setenv("XDG_DATA_HOME", oldDataText.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
