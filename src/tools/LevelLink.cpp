/*
 * Turns a shared address into a playable level source, and holds the matching encoder and a short
 * naming hash. Text flows one way: the fragment is cut out of the address, decoded from base64,
 * inflated and then parsed, with a cap at each stage where the input could grow. The address stage
 * reports by an error text that is empty on success, while the full read adds its reasons to the
 * caller's list.
 */
#include "tools/LevelLink.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "tools/Inflate.h"

namespace sudsrun {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return -1;
}

}  // namespace

bool DecodeBase64Url(std::string_view text, std::string& bytes) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Four characters carry three bytes, so two or three left over still hold one or two bytes,
    // but a single one has only 6 bits and can make none.
    if (text.size() % 4 == 1) return false;
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = Sextet(c);
        if (v < 0) return false;
        // Old bits are never masked off; they shift out of the top, and only the lowest `bits`
        // count. "TQ" gives 19 then 16, so 1232 with 12 bits held, and 1232 >> 4 is 77, the byte
        // 'M'.
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((buffer >> bits) & 0xffu));
        }
    }
    return true;
}

std::string EncodeBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : bytes) {
        // Without the cast a byte of 0x80 or more could sign-extend where char is signed and
        // overwrite the bits still waiting.
        buffer = (buffer << 8) | uint8_t(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 63u]);
        }
    }
    // The last 2 or 4 bits are filled up with zeros on the right: 'M' leaves two bits, written as
    // 'Q'.
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 63u]);
    return out;
}

std::string SourceFromLink(std::string_view address, std::string& source) {
    source.clear();
    // The fragment: after the first '#', or the whole text when there is none.
    const size_t hash = address.find('#');
    std::string_view fragment = hash == std::string_view::npos ? address : address.substr(hash + 1);
    constexpr std::string_view kKey = "level=";
    // The key has to open the fragment: "#a=1&level=..." is refused.
    if (fragment.substr(0, kKey.size()) != kKey) return "the address holds no level (#level=...)";
    std::string_view payload = fragment.substr(kKey.size());
    // Anything after the level's text (another part of the fragment) is not ours.
    if (const size_t amp = payload.find('&'); amp != std::string_view::npos)
        payload = payload.substr(0, amp);
    if (payload.empty()) return "the link's level is empty";
    if (payload.size() > kMostLinkChars)
        return "the link is " + std::to_string(payload.size()) + " characters long; at most " +
               std::to_string(kMostLinkChars);
    std::string packed;
    if (!DecodeBase64Url(payload, packed))
        return "the link's level is not base64 text (cut short or changed?)";
    if (std::string err = InflateRaw(packed, kMostLinkSourceBytes, source); !err.empty()) {
        source.clear();
        // This matches the opening words of InflateRaw's own error, so the two texts have to
        // change together.
        if (err.rfind("inflates past", 0) == 0)
            return "the link's level is longer than " + std::to_string(kMostLinkSourceBytes) +
                   " bytes";
        return "the link's level cannot be unpacked: " + err + " (cut short or changed?)";
    }
    return {};
}

bool ReadLevelLink(std::string_view address, LevelSource& out, std::vector<std::string>& errors,
                   std::string* sourceText) {
    const std::string path(kLinkSourcePath);
    std::string text;
    if (std::string err = SourceFromLink(address, text); !err.empty()) {
        errors.push_back(path + ": " + err);
        return false;
    }
    if (!ParseLevelSource(path, text, out, errors)) return false;
    // The cap needs the parsed track, so `out` is already filled when this returns false.
    if (out.segments.size() > kMostLinkSegments) {
        errors.push_back(path + ": the track has " + std::to_string(out.segments.size()) +
                         " segments; a linked level has at most " +
                         std::to_string(kMostLinkSegments));
        return false;
    }
    if (sourceText) *sourceText = std::move(text);
    return true;
}

std::string LinkId(std::string_view source) {
    uint32_t h = 2166136261u;
    for (char c : source) {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    // Eight digits and the closing zero.
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08x", h);
    return text.data();
}

}  // namespace sudsrun
