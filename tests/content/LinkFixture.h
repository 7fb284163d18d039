#pragma once
// Links to levels for the tests: a source written into a link with DEFLATE's
// stored blocks (the plainest stream the game's inflater must read), and the
// shipped sources to put in them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "framework/DailyRun.h"
#include "framework/EX_Level.h"
#include "platform/core/Engine.h"
#include "platform/services/Calendar.h"
#include "tools/LevelLink.h"
#include "tools/LevelProof.h"
#include "tools/LevelSource.h"

namespace content {

inline std::string StoredDeflate(const std::string& text) {
    std::string out;
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, text.size() - at);
        const bool last = at + n == text.size();
        out.push_back(char(last ? 1 : 0));
        out.push_back(char(n & 0xff));
        out.push_back(char(n >> 8));
        out.push_back(char(~n & 0xff));
        out.push_back(char((~n >> 8) & 0xff));
        out.append(text, at, n);
        at += n;
    } while (at < text.size());
    return out;
}

inline std::string LinkFor(const std::string& source) {
    return "https://example.org/play/#level=" + sudsrun::EncodeBase64Url(StoredDeflate(source));
}

// levels/src/level_NN.json (NN from 1) of the shipped assets.
inline std::string ShippedSource(int level) {
    char name[40];
    std::snprintf(name, sizeof name, "/levels/src/level_%02d.json", level);
    std::ifstream in(AssetsDir() + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped source `level` made into a playable level (the stand-in a daily
// level's maker gives), or none with the reason recorded as a failure.
inline std::shared_ptr<EX_Level> MadeFromShipped(int level) {
    char name[40];
    std::snprintf(name, sizeof name, "levels/src/level_%02d.json", level);
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    if (!sudsrun::ParseLevelSource(name, ShippedSource(level), source, errors)) {
        ADD_FAILURE() << name << ": " << (errors.empty() ? "" : errors.front());
        return nullptr;
    }
    std::shared_ptr<EX_Level> made = sudsrun::MakeLevel(source, errors);
    if (!made) ADD_FAILURE() << name << ": " << (errors.empty() ? "" : errors.front());
    return made;
}

// Plays the shipped source `level` as the daily level of `date` from a fresh scene load;
// false (with the reason recorded as a failure) when it cannot.
inline bool PlayShippedAsDaily(int level, int date) {
    std::shared_ptr<EX_Level> daily = MadeFromShipped(level);
    if (!daily) return false;
    DailyRun::SetMaker([daily](uint32_t, int) { return daily; });
    eng::Calendar::SetToday(date);
    const eng::Error err = DailyRun::Begin();
    EXPECT_EQ(err, "");
    const bool loaded = err.empty() && eng::Engine::Get().LoadSceneNow(0);
    EXPECT_TRUE(loaded);
    return loaded;
}

}  // namespace content
