// Fuzzes levels by link: the address's decoding (base64, the bounded inflater)
// and the level-source reader and builder behind it, together. The first byte
// picks how deep the rest goes in: as an address's text, as the stream the
// base64 carries, or as the source the stream holds (wrapped in a stored
// block), so that every stage meets inputs it could not make itself. Any input
// is refused with a reason or read into a level that builds into finite JSON;
// nothing inflates past the cap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BuiltLevelCheck.h"
#include "tools/Inflate.h"
#include "tools/LevelLink.h"
#include "tools/LevelSource.h"

namespace {

std::string Stored(const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 65535);
    std::string out = {char(1), char(n & 0xff), char(n >> 8), char(~n & 0xff),
                       char((~n >> 8) & 0xff)};
    return out + text.substr(0, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string address;
    switch (data[0] % 3) {
        case 0:
            address = rest;
            break;
        case 1:
            address = "#level=" + sudsrun::EncodeBase64Url(rest);
            break;
        default:
            address = "#level=" + sudsrun::EncodeBase64Url(Stored(rest));
            break;
    }
    std::string text;
    const std::string err = sudsrun::SourceFromLink(address, text);
    if (text.size() > sudsrun::kMostLinkSourceBytes) __builtin_trap();
    if (!err.empty() && !text.empty()) __builtin_trap();  // a refusal gives nothing back
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    if (!sudsrun::ReadLevelLink(address, source, errors)) {
        if (errors.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!errors.empty() || source.segments.size() > sudsrun::kMostLinkSegments) __builtin_trap();
    builtlevel::TrapUnlessBuildsFinite(source);
    return 0;
}
