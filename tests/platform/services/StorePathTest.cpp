// Where the save file is looked for, and the folders made on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "StoreTestSupport.h"
#include "platform/services/StorePath.h"

using eng::StorePath;

// Checks which save path StorePath::Resolve picks and which folders MakeParentFolders creates for
// it. Resolve is tried with all three inputs passed in, then with the save path alone, when the
// environment supplies the rest. The folder test works on real folders inside a TempFolder.
TEST(StorePath, ResolvesSaveThenXdgThenHome) {
    struct Case {
        const char* save;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A given save path wins and is kept as it is, even when relative. A relative or empty XDG
    // value counts as unset, a trailing slash is not doubled, and with no usable folder the result
    // is empty.
    const Case cases[] = {
        {"/games/my.db", "/xdg", "/home/u", "/games/my.db"},
        {"rel/save.db", nullptr, nullptr, "rel/save.db"},
        {"", "/xdg", "/home/u", "/xdg/sudsrun/save.db"},
        {"", "/xdg/", "/home/u", "/xdg/sudsrun/save.db"},
        {"", "", "/home/u", "/home/u/.local/share/sudsrun/save.db"},
        {"", "relative/xdg", "/home/u", "/home/u/.local/share/sudsrun/save.db"},
        {"", nullptr, "/home/u/", "/home/u/.local/share/sudsrun/save.db"},
        {"", nullptr, nullptr, ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorePath::Resolve(c.save, c.xdg, c.home), c.expected)
            << "save=" << c.save << " xdg=" << (c.xdg ? c.xdg : "(unset)")
            << " home=" << (c.home ? c.home : "(unset)");
    }
}

TEST(StorePath, ResolveReadsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is kept
    // just to tell unset from empty when restoring.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/from/env", 1);
    EXPECT_EQ(StorePath::Resolve(""), "/from/env/sudsrun/save.db");
    EXPECT_EQ(StorePath::Resolve("/given.db"), "/given.db");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(StorePath, MakesMissingFoldersAndAcceptsExistingOnes) {
    storetest::TempFolder folder;
    std::string error;
    EXPECT_TRUE(StorePath::MakeParentFolders(folder.Path("x/y/z/save.db"), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("x/y/z")));
    // The same call again: folders that already exist are a success, not an error.
    EXPECT_TRUE(StorePath::MakeParentFolders(folder.Path("x/y/z/save.db"), &error)) << error;
    // A bare file name has no parent folder, so there is nothing to make.
    EXPECT_TRUE(StorePath::MakeParentFolders("save.db", &error)) << error;
    storetest::WriteBytes(folder.Path("file"), "x");
    // A plain file blocks the way, and the error must name that file.
    EXPECT_FALSE(StorePath::MakeParentFolders(folder.Path("file/save.db"), &error));
    EXPECT_NE(error.find(folder.Path("file")), std::string::npos) << error;
}
