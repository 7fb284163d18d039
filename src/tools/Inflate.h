#pragma once
// A raw DEFLATE decoder (RFC 1951: stored, fixed and dynamic Huffman blocks)
// for text that comes from outside, such as a level in a link: every read is
// checked against the input's end, every code table against the format's
// rules, and the output stops at a cap, so a hostile stream costs at most the
// cap's memory and time in proportion to its own length.
#include <cstddef>
#include <string>
#include <string_view>

namespace sudsrun {

// Decodes `in` into `out`, at most `most` bytes. An error text, empty on
// success ("ends early", "inflates past 16384 bytes", "a distance reaches
// before the start", ...). Bytes after the final block are ignored.
std::string InflateRaw(std::string_view in, size_t most, std::string& out);

}  // namespace sudsrun
