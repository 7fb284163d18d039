#pragma once
// A private asset folder for one test: made empty under the temporary folder
// and set as the asset root; the old root comes back and the folder goes when
// it is destroyed. Hold it in a std::optional to tie it to SetUp and TearDown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"

class ScratchAssets {
  public:
    // `kind` names the folder, with the process and the running test, so that
    // suites running side by side never share one.
    explicit ScratchAssets(const std::string& kind)
        : root(std::filesystem::temp_directory_path() /
               ("sudsrun-" + kind + "-" + std::to_string(::getpid()) + "-" + TestName())),
          savedRoot_(eng::AssetDatabase::Get().Root()) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::AssetDatabase::Get().SetRoot(root.string());
    }
    ~ScratchAssets() {
        eng::AssetDatabase::Get().SetRoot(savedRoot_);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Writes `text` to the file at `rel` under the folder, making its folders.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }

    const std::filesystem::path root;

  private:
    // The running test's name as one path part: a parameterised test's
    // "Name/3" would otherwise leave an empty "Name" folder behind.
    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    std::string savedRoot_;
};
