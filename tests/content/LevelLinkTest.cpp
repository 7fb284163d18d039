// Levels by link: the bounded inflater reads every kind of DEFLATE block and
// refuses a cut, changed or oversized stream with a reason; an address gives
// back the source it carries or says what is wrong; the link's own caps and the
// level-source reader's checks hold on what it carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "LinkFixture.h"
#include "tools/Inflate.h"
#include "tools/LevelLink.h"
#include "tools/LevelSource.h"

namespace content {
namespace {

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
// failed decode the test goes on with whatever is in out.
std::string Bytes(const std::string& base64url) {
    std::string out;
    EXPECT_TRUE(sudsrun::DecodeBase64Url(base64url, out)) << base64url;
    return out;
}

// Made by a reference compressor: fixed Huffman codes for the first, dynamic
// ones for the second (three copies of kSegments).
const std::string kFixed = "y0jNyclXyEAndRSK8xMLFAE";
// Must stay in step with kSegments: the test compares the unpacked bytes with three copies of it,
// so an edit to either constant alone breaks the match.
const std::string kDynamic =
    "7U5LCoMwEN17ijBbPxgXor2NNNMYkCjJFMGQu3dikWIP4MrdvPfmfQJoN7-"
    "tgofoq64Q4OdhYRDgiZYc8gnebAiRtQmtppEp2VUN"
    "49WoHbYxC7-clhVlHCWrM3ok-LOe36VkWQ-Efq-d8EVHqcibOpm_KYnkRSlHlLKGeIq511-8_gM";
const std::string kSegments =
    "{\"ground\": 9.8, \"soap\": {\"centre\": \"size\"}, \"length\": 18.2, \"width\": 6}\n"
    "{\"ground\": 6, \"dirt\": \"right\", \"length\": 18.6}\n"
    "{\"ground\": 11, \"gates\": {\"left\": \"size +20\", \"right\": \"strength -10\"}}\n";

TEST(Inflate, ReadsEveryBlockKindAndRefusesBrokenStreams) {
    struct Case {
        const char* what;
        std::string stream;
        // The cap on the unpacked size in bytes, not on the stream's own length.
        size_t most;
        std::string text;   // when it reads
        std::string error;  // a part of the reason when it does not
    };
    const std::string dynamic = kSegments + kSegments + kSegments;
    // DEFLATE reads bits from the lowest up. 0x07 is a final block of type 3. In 0x03 0x02 a final
    // fixed-code block opens with the seven bits 0000001, a copy of length 3, then distance 1,
    // while nothing has been written yet. The stored block gives length 5, but its check field is
    // 0 where the complement, 0xFFFA, belongs. That string passes its size, 10, because it holds
    // zero bytes at which a plain literal would end.
    const std::vector<Case> cases = {
        {"fixed codes", Bytes(kFixed), 100, "hello hello hello hello, soap!", ""},
        {"dynamic codes", Bytes(kDynamic), 1000, dynamic, ""},
        {"stored", StoredDeflate("a stored block"), 100, "a stored block", ""},
        {"empty", "", 100, "", "ends early"},
        {"reserved block type", "\x07", 100, "", "reserved type 3"},
        {"stored length that does not check", std::string("\x01\x05\x00\x00\x00hello", 10), 100, "",
         "does not check"},
        {"a copy from before the start", "\x03\x02", 100, "", "before the start"},
        {"past the cap", Bytes(kDynamic), 100, "", "inflates past 100 bytes"},
        {"a stored block past the cap", StoredDeflate(std::string(200, 'x')), 199, "",
         "inflates past 199 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const std::string err = sudsrun::InflateRaw(c.stream, c.most, out);
        // An empty expected error marks a stream that must read; otherwise only a part of the
        // reason is compared, so its wording may grow around that part.
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(out, c.text);
        } else {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
}

TEST(Inflate, EveryCutOfAStreamIsRefused) {
    // Cuts run from no bytes to all but the last. The cap of 4096 is well above either full text,
    // so a refusal comes from the cut and not from the size.
    for (const std::string& stream : {Bytes(kFixed), Bytes(kDynamic)})
        for (size_t n = 0; n < stream.size(); ++n) {
            std::string out;
            EXPECT_NE(sudsrun::InflateRaw(stream.substr(0, n), 4096, out), "") << n;
            // A refused stream may leave partial output behind, but even that must stay within the
            // cap.
            EXPECT_LE(out.size(), 4096u);
        }
}

TEST(LevelLink, Base64UrlRoundTripsAndRefusesOtherCharacters) {
    std::string all;
    // Every byte value occurs, so both zero bytes and those above 127 must survive the trip.
    for (int i = 0; i < 256; ++i) all.push_back(char(i));
    // Base64 packs three bytes into four characters. Lengths 0 to 3 cover each remainder, and 255
    // and 256 do so for longer input: 255 divides evenly, 256 leaves one byte over.
    for (size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
        std::string back;
        ASSERT_TRUE(sudsrun::DecodeBase64Url(sudsrun::EncodeBase64Url(all.substr(0, n)), back));
        EXPECT_EQ(back, all.substr(0, n));
    }
    std::string out;
    // Padding is accepted though not required: "aGk" already carries the 16 bits of "hi".
    EXPECT_TRUE(sudsrun::DecodeBase64Url("aGk=", out));
    EXPECT_EQ(out, "hi");
    // A lone "a" holds 6 bits, too few for a byte. "%3D" is an escaped equals sign, which the
    // decoder doesn't unescape.
    for (const char* bad : {"aGk!", "a", "aG k", "aGk%3D"})
        EXPECT_FALSE(sudsrun::DecodeBase64Url(bad, out)) << bad;
}

TEST(LevelLink, AnAddressGivesItsSourceOrSaysWhatIsWrong) {
    const std::string source = ShippedSource(1);
    ASSERT_FALSE(source.empty());
    const std::string link = LinkFor(source);
    // Skips the 6 characters of "level=", leaving the bare payload for the cases to cut, change or
    // extend.
    const std::string payload = link.substr(link.find("level=") + 6);
    struct Case {
        const char* what;
        std::string address;
        std::string error;  // empty: it reads as `source`
    };
    // The cut drops 12 characters, three whole base64 groups, so what remains still decodes and
    // the failure comes from unpacking. The changed case swaps the character at index 40 for "*",
    // which keeps the length the same. The last two cases each go one past their limit, the first
    // in link characters and the second in unpacked bytes.
    const std::vector<Case> cases = {
        {"a whole address", link, ""},
        {"the fragment alone", "#level=" + payload, ""},
        {"more after the level", "#level=" + payload + "&from=studio", ""},
        {"no fragment", "https://example.org/play/", "holds no level"},
        {"another fragment", "#seed=3", "holds no level"},
        {"an empty level", "#level=", "is empty"},
        {"cut short", "#level=" + payload.substr(0, payload.size() - 12), "cannot be unpacked"},
        {"changed", "#level=" + payload.substr(0, 40) + "*" + payload.substr(41), "not base64"},
        {"too long to read", "#level=" + std::string(sudsrun::kMostLinkChars + 1, 'A'),
         "characters long"},
        {"longer than the cap once unpacked",
         "#level=" + sudsrun::EncodeBase64Url(
                         StoredDeflate(std::string(sudsrun::kMostLinkSourceBytes + 1, ' '))),
         "longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const std::string err = sudsrun::SourceFromLink(c.address, out);
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(out, source);
        } else {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
            // A refused address must leave no partial source for a caller to pick up.
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(LevelLink, TheReaderAndTheLinksCapsCheckWhatALinkCarries) {
    std::string many = R"({"name": "n", "purpose": "p", "theme": "meadow", "track": [)";
    // The loop uses <=, so it adds one segment more than the cap, 121 for a cap of 120, before the
    // finish and the runout. Each piece ends in a comma because the finish always follows.
    for (size_t i = 0; i <= sudsrun::kMostLinkSegments; ++i)
        many += R"({"ground": 1, "obstacles": "left"}, )";
    many += R"({"ground": 16, "finish": true}, {"runout": [10]}]})";
    std::string deep = R"({"name": "n", "purpose": "p", "theme": "meadow", "track": [)";
    // The brackets balance, so this is well-formed JSON and only its depth can be refused: 20
    // arrays inside the track's array and the outer object.
    deep += std::string(20, '[') + std::string(20, ']') + "]}";
    // Well-formed and shallow, so it gets past the link's own caps and is refused by the level
    // reader, whose message counts segments from 1.
    const std::string wrongValue =
        R"({"name": "n", "purpose": "p", "theme": "meadow", "track": [{"ground": 500, "finish": true}, {"runout": [10]}]})";
    struct Case {
        const char* what;
        std::string source;
        std::string error;  // empty: it reads
    };
    const std::vector<Case> cases = {
        {"a shipped level", ShippedSource(12), ""},
        {"too many segments", many, "a linked level has at most 120"},
        {"nested too deep", deep, "more than 16 deep"},
        {"a value out of its range", wrongValue,
         "link: segment 1 (finish): \"ground\" must lie between"},
        {"not a level", "[1, 2, 3]", "link: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sudsrun::LevelSource out;
        std::vector<std::string> errors;
        std::string text;
        // The last argument receives the carried source text, checked below against the text that
        // went in.
        const bool read = sudsrun::ReadLevelLink(LinkFor(c.source), out, errors, &text);
        if (c.error.empty()) {
            EXPECT_TRUE(read);
            EXPECT_EQ(text, c.source);
            sudsrun::LevelSource direct;
            std::vector<std::string> directErrors;
            // Parses the same text without a link as the yardstick. Only the number of segments is
            // compared, not their contents.
            ASSERT_TRUE(sudsrun::ParseLevelSource("link", c.source, direct, directErrors));
            EXPECT_EQ(out.segments.size(), direct.segments.size());
        } else {
            EXPECT_FALSE(read);
            ASSERT_FALSE(errors.empty());
            // Only the first error is matched, so the expected reason has to be reported ahead of
            // others.
            EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
        }
    }
}

TEST(LevelLink, ALinksIdIsItsSourcesHash) {
    // Both values are the 32-bit FNV-1a hash in eight hex digits; with no bytes to mix in, the
    // hash stays at its starting value, 811c9dc5. A different hash would give existing links new
    // ids.
    EXPECT_EQ(sudsrun::LinkId("abc"), "1a47e90b");
    EXPECT_EQ(sudsrun::LinkId(""), "811c9dc5");
}

}  // namespace
}  // namespace content
