#pragma once
// Levels by link: an address whose fragment holds a level source, compressed
// with raw DEFLATE and written in URL-safe base64 ("...#level=<base64url>").
// What an address carries comes from anyone, so it is read under caps of its
// own before the level-source reader and the builder check every value: the
// fragment's length, the decoded size, and the segments on the track (the
// reader's depth and size caps hold as for any source).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/LevelSource.h"

namespace sudsrun {

// A level source from a link is at most this long once decoded.
inline constexpr size_t kMostLinkSourceBytes = size_t{16} * 1024;
// The fragment's text after "level=": base64 of a stream a little longer than
// the source at worst.
inline constexpr size_t kMostLinkChars = size_t{24} * 1024;
// Segments on a linked level's track (the shipped levels hold fewer than fifty).
inline constexpr size_t kMostLinkSegments = 120;
// The errors name the source as this.
inline constexpr std::string_view kLinkSourcePath = "link";

// URL-safe base64 ("-" and "_"; "+", "/" and "=" padding are read too) to bytes;
// false on any other character or a dangling last character.
bool DecodeBase64Url(std::string_view text, std::string& bytes);
// Bytes to URL-safe base64 without padding.
std::string EncodeBase64Url(std::string_view bytes);

// The level source an address carries: `address` is a whole address or its
// fragment ("#level=..." or "level=..."). An error text, empty on success.
std::string SourceFromLink(std::string_view address, std::string& source);

// Reads the level an address carries: SourceFromLink, then the level-source
// reader with the link's segment cap. False with the reasons in `errors`;
// `text`, when given, receives the decoded source.
bool ReadLevelLink(std::string_view address, LevelSource& out, std::vector<std::string>& errors,
                   std::string* text = nullptr);

// A short name for a linked level's source (8 hex digits of its FNV-1a hash),
// the same on every device: the designers' events tell shared levels apart by it.
std::string LinkId(std::string_view source);

}  // namespace sudsrun
