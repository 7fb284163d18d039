// Bad command lines: each is refused with exit 1 and a message that names what
// to fix, and nothing is written (no save, no events file, no state dump). The
// files a good run writes are private.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// One command line with a single thing wrong. The "@" is replaced in the message as well as in the
// arguments, since many messages quote the path.
struct BadCommand {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test's folder
    const char* message;            // in standard error
};

// Makes lines of nine unprintable or odd bytes each. The length is given because the bytes end in
// zeros, which would otherwise end the string early, and the literal is split because the E after
// \x7f would be read as another hex digit.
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

// Values are picked to get past a simpler check: 1e-300 is positive as a double but zero as a
// float, and 86400 seconds at 0.0001 are each allowed but make 864000000 frames, above the bound
// of 100000000. Row names become test names with every character other than a letter or digit
// turned into "_", so two names must differ in more than punctuation.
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
    {"save that is a FIFO",
     {"--save", "@/fifo"},
     "cannot use save file '@/fifo': it is not a file"},
    {"save that is a device", {"--save", "/dev/zero"}, "'/dev/zero': it is not a file"},
    {"events into a FIFO", {"--events", "@/fifo"}, "cannot write the events file \"@/fifo\""},
    {"events into a missing folder",
     {"--events", "@/no/events.jsonl"},
     "cannot write the events file \"@/no/events.jsonl\": no folder"},
    {"dump into a FIFO", {"--dump-state", "@/fifo"}, "it is not a file"},
    {"trace that is a FIFO", {"--input", "@/fifo"}, "the input trace is not a file"},
    {"screenshot to an empty name", {"--screenshot", ""}, "--screenshot needs a file"},
    {"screenshot into a missing folder",
     {"--screenshot", "@/no/shot.png"},
     "cannot write the screenshot \"@/no/shot.png\""},
    {"level map into a missing folder",
     {"--level-map", "1", "@/no/map.png"},
     "cannot write the level map \"@/no/map.png\""},
    {"autoplay with a dump", {"--autoplay", "--dump-state", "@/dump.json"}, "plays whole levels"},
    {"autoplay with a trace", {"--autoplay", "--input", "@/binary.trace"}, "plays whole levels"},
    {"autoplay with frames", {"--autoplay", "--frames", "10"}, "takes no --dump-state"},
    {"no-steer with seconds", {"--no-steer", "--seconds", "2"}, "--no-steer plays whole levels"},
    {"level source that is a device",
     {"--build-level", "/dev/zero", "@/out.json"},
     "\"/dev/zero\": it is not a file"},
    {"level source that is a FIFO", {"--build-level", "@/fifo", "@/out.json"}, "it is not a file"},
    {"level source nested 100000 deep",
     {"--build-level", "@/deep.json", "@/out.json"},
     "nests lists and objects more than 16 deep"},
    {"level source over the size bound",
     {"--build-level", "@/huge.json", "@/out.json"},
     "larger than 262144 bytes"},
    {"level source with a NaN lane", {"--build-level", "@/nan.json", "@/out.json"}, "unknown lane"},
    {"level source with an infinite lane",
     {"--build-level", "@/inf.json", "@/out.json"},
     "unknown lane \"inf\""},
    {"level source with money 1e308",
     {"--build-level", "@/rich.json", "@/out.json"},
     "a money value is a positive number up to 1000000, not 1e+308"},
    {"level built into a missing folder",
     {"--build-level", "@/level_01.json", "@/no/out.json"},
     "no folder"},
    {"level built onto a device",
     {"--build-level", "@/level_01.json", "/dev/full"},
     "\"/dev/full\": it is not a file"},
    {"set ground on a device", {"--set-ground", "/dev/zero"}, "it is not a file"},
    {"set ground on a FIFO", {"--set-ground", "@/fifo"}, "it is not a file"},
    {"language that is no code", {"--lang", "../zh"}, "--lang needs a language code"},
    {"language without a table", {"--lang", "xx"}, "no text table for the language \"xx\""},
    {"skin that is no id", {"--skin", "../default"}, "--skin needs a skin's id"},
    {"skin without a file", {"--skin", "plaid"}, "no skin \"plaid\" (assets/skins/plaid.json)"},
    {"generated level into a missing folder",
     {"--generate-level", "3", "@/no/out.json"},
     "no folder"},
    {"unknown option", {"--fast"}, "unknown option \"--fast\""},
    {"stray argument", {"level3"}, "unexpected argument \"level3\""},
};

class BadCommands : public ::testing::TestWithParam<BadCommand> {};

// Fills a private folder with all the hostile inputs, whichever row is running, lists it, runs the
// game once with the row's arguments, and then checks the exit, the message and that the list of
// files hasn't changed.
TEST_P(BadCommands, AreRefusedWithTheirMessageAndNothingWritten) {
    const BadCommand& c = GetParam();
    TempFolder folder;
    const std::string at = folder.Path();
    // The 200 bad lines fit the row that expects "180 more errors not shown": 20 are listed and
    // the rest only counted. Change one number and the other must follow.
    WriteBytes(folder.Path("binary.trace"), Binary(200));
    // Opening a FIFO normally waits for someone at the other end, and nobody is there. The game
    // has to look at the kind of file before it opens it, or the run would hang.
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    // Level sources: a shipped one, and hostile ones made from it.
    const std::string level =
        reliability::ReadFile(std::string(SUDSRUN_SOURCE_DIR) + "/assets/levels/src/level_01.json");
    WriteBytes(folder.Path("level_01.json"), level);
    // Writes a copy of the shipped level with the first occurrence of a piece of text replaced.
    // The pieces must match that level letter for letter, so an edit to its wording or spacing
    // stops here, with the piece it looked for in the message.
    auto variant = [&](const char* name, const std::string& from, const std::string& to) {
        std::string text = level;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteBytes(folder.Path(name), text.replace(at, from.size(), to));
    };
    // The brackets are balanced, so the depth is the only thing wrong. A parser that calls itself
    // for each level without a bound could run out of stack on this.
    variant("deep.json", "[10, 15, 20, 25, 40]",
            std::string(100000, '[') + std::string(100000, ']'));
    // Adds 300 x 1024 = 307200 blanks, more than the bound of 262144 bytes. Blanks are valid JSON
    // there, so only the size can be the reason for refusal.
    variant("huge.json", "\"track\": [", "\"track\": [" + std::string(300 << 10, ' '));
    // Puts one more piece of track before the finish, with a gate whose lane is "nan". C's number
    // parsing accepts that word, and "inf" in the next variant, so a lane that merely converts to
    // a number isn't enough.
    variant(
        "nan.json", "{\"ground\": 16, \"finish\": true}",
        "{\"ground\": 1, \"gates\": {\"nan\": \"size +20\"}}, {\"ground\": 16, \"finish\": true}");
    variant(
        "inf.json", "{\"ground\": 16, \"finish\": true}",
        "{\"ground\": 1, \"gates\": {\"inf\": \"size +20\"}}, {\"ground\": 16, \"finish\": true}");
    // 1e308 is still a finite double, so a test for infinity would let it through; only the upper
    // bound refuses it.
    variant("rich.json", "[10, 15, 20, 25, 40]", "[10, 1e308]");
    // A copy of the assets whose one material reference leaves the folder.
    std::filesystem::copy(std::string(SUDSRUN_SOURCE_DIR) + "/assets", folder.Path("assets"),
                          std::filesystem::copy_options::recursive);
    const std::string trap = folder.Path("assets/templates/track/trap.json");
    std::string text = reliability::ReadFile(trap);
    const size_t m = text.find("\"materials/");
    ASSERT_NE(m, std::string::npos);
    // Swaps the text between the quotes and keeps both quotes. For "materials/x.json" with m = 10
    // the closing quote is at 27, so 27 - 10 - 1 = 16 characters are replaced, starting at 11.
    text.replace(m + 1, text.find('"', m + 1) - m - 1, "../../outside.json");
    WriteBytes(trap, text);
    // Must come after the last input is written and before the run, so that any difference later
    // is the game's doing.
    const auto before = FilesIn(at);

    // Both outputs point into the folder, where a file made too early would be noticed. Rows with
    // their own --save or --events add a second one after these.
    std::vector<std::string> args = {"--headless", "--save", at + "/save.db", "--events",
                                     at + "/events.jsonl"};
    // Taken by copy because the "@" is edited in place. Only the first one in an argument is
    // replaced, and no row has more.
    for (std::string a : c.args) {
        if (const size_t p = a.find('@'); p != std::string::npos) a.replace(p, 1, at);
        args.push_back(a);
    }
    const reliability::Run run = RunGame(args, at);
    std::string message = c.message;
    if (const size_t p = message.find('@'); p != std::string::npos) message.replace(p, 1, at);
    // Checked apart from the exit code, so that a crash can't pass for a refusal.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_LT(std::count(run.err.begin(), run.err.end(), '\n'), 40) << "a page of errors at most";
    // Only line ends and printable ASCII pass. Where char is signed, bytes from 0x80 up are
    // negative and fail the comparison with 0x20, so the bytes of the binary trace must not be
    // echoed as they are.
    for (char ch : run.err)
        EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7f)) << "raw bytes in the message";
    EXPECT_EQ(FilesIn(at), before) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCommand>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names. The cast is needed because isalnum is undefined for negative
                             // values other than EOF.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(GoodCommand, WritesItsSaveEventsAndDumpPrivate) {
    TempFolder folder;
    ::umask(022);
    // With the umask set above, a file created in the usual way with 0666 would end up as 0644.
    // Finding 0600 below therefore shows that the game itself asks for private files.
    const reliability::Run run =
        RunGame({"--headless", "--frames", "30", "--save", folder.Path("save.db"), "--events",
                 folder.Path("events.jsonl"), "--dump-state", folder.Path("dump.json")},
                folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"save.db", "events.jsonl", "dump.json"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.Path(name).c_str(), &info), 0) << name;
        // The mask drops the bits for the kind of file and leaves the permissions.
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

// Points the home and data folders at two empty ones for the time of the runs, so a save opened at
// its default place would turn up there. The files a run is asked to write go to the folder above
// them and don't count.
TEST(ToolRuns, NeverOpenThePlayersDefaultSave) {
    TempFolder folder;
    const std::string home = folder.Path("home"), data = folder.Path("data");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(data);
    // Copied into strings at once: a pointer from getenv may no longer be valid after setenv
    // changes the variable.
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
    // The old pointer is used only to tell whether the variable was set; its text comes from the
    // copy. An unset variable is removed again, as an empty one isn't the same thing.
    if (oldData)
        ::setenv("XDG_DATA_HOME", oldDataText.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// --validate refuses what the game would refuse, one line an error, and never
// ends on an exception: a folder that is no asset folder (the whole disk among
// them), a copy without its sound cues, a link that loops, a theme reaching out
// of the folder.
TEST(ValidateCommand, FindsWhatTheGameWouldRefuse) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::create_directory(folder.Path("empty"));
    const std::string assets = folder.Path("assets");
    fs::copy(std::string(SUDSRUN_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
    fs::remove(assets + "/cues/sounds.json");
    // The target is relative to the link's own folder, so the link names itself and following it
    // never ends.
    fs::create_symlink("loop.json", assets + "/levels/loop.json");
    const std::string theme = assets + "/themes/meadow.json";
    std::string text = reliability::ReadFile(theme);
    const size_t at = text.find("\"materials/land.json\"");
    ASSERT_NE(at, std::string::npos);
    // The 21 characters are the 19 of the path and its two quotes. The new path is absolute but
    // names a file that exists inside the folder, so it can be refused only for its form and not
    // as missing.
    WriteBytes(theme, text.replace(at, 21, "\"" + assets + "/materials/land.json\""));
    // The copied folder carries three faults at once and all three messages are wanted, so the
    // check must go on after the first error.
    const struct {
        std::string dir;
        std::vector<std::string> messages;  // on standard output
    } cases[] = {
        {folder.Path("empty"), {"not an asset folder: it has no build.json"}},
        {"/", {"/: /: not an asset folder"}},
        {assets,
         {"cues/sounds.json: /: missing: the game needs it",
          "levels/loop.json: /: cannot be read: Too many levels of symbolic links",
          "themes/meadow.json: /materials/0/replaces: asset path \"" + assets +
              "/materials/land.json\" must be relative to the asset folder"}},
    };
    for (const auto& c : cases) {
        const reliability::Run run = RunGame({"--validate", c.dir}, folder.Path());
        EXPECT_EQ(run.signal, 0) << c.dir;
        EXPECT_EQ(run.exitCode, 1) << c.dir;
        // Other output may stand around the messages, and their order doesn't matter: each is
        // looked for on its own.
        for (const std::string& m : c.messages)
            EXPECT_NE(run.out.find(m), std::string::npos) << c.dir << ": " << m << "\n" << run.out;
    }
}

// A target that takes no bytes (/dev/full): the run fails with the reason, never
// "wrote" and exit 0.
TEST(FullTarget, AWriteThatFailsIsAFailure) {
    TempFolder folder;
    // The device opens like any file and fails only when bytes are written, so a writer that
    // checks just the opening would report success. The last run keeps its save in memory, which
    // leaves the dump as the one target that can fail.
    const std::vector<std::vector<std::string>> runs = {
        {"--screenshot", "/dev/full", "--seconds", "0.1", "--width", "64", "--height", "96"},
        {"--level-map", "0", "/dev/full", "--map-scale", "1"},
        {"--headless", "--frames", "5", "--save", ":memory:", "--dump-state", "/dev/full"},
    };
    for (const auto& args : runs) {
        const reliability::Run run = RunGame(args, folder.Path());
        EXPECT_EQ(run.signal, 0) << args.front();
        EXPECT_EQ(run.exitCode, 1) << args.front() << ": " << run.out;
        // The words are the system's text for ENOSPC, so the game has to pass on the reason of the
        // failed write and not just say that it failed.
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos)
            << args.front() << ": " << run.err;
        EXPECT_EQ(run.out.find("wrote"), std::string::npos) << args.front();
    }
}
