/*
 * Decodes a raw DEFLATE stream block by block into a capped string. Run reads each block's header
 * and passes it to Stored, Fixed or Dynamic; the last two prepare a pair of Huffman tables and
 * share Codes, which writes literals and copies earlier output. All of them draw on one bit buffer
 * and input position, so the order of reads is the format itself. The first error is kept in
 * error_, and each loop stops once it is set.
 */
#include "tools/Inflate.h"

#include <array>
#include <cstdint>

namespace sudsrun {

namespace {

constexpr int kMostBits = 15;       // the longest code
constexpr int kLiteralCodes = 288;  // literal/length alphabet, with the two unused
constexpr int kDistanceCodes = 30;

// A canonical Huffman code as counts per length and symbols in code order.
struct Huffman {
    // count[n] is how many symbols have n-bit codes. symbol lists them by code length, then by
    // symbol number, so no code values need storing.
    std::array<uint16_t, kMostBits + 1> count{};
    std::array<uint16_t, kLiteralCodes> symbol{};
};

class Inflater {
  public:
    Inflater(std::string_view in, size_t most, std::string& out)
        : in_(in), most_(most), out_(out) {}

    // Output is cleared at the start but not on failure, so after an error it holds what was
    // decoded up to then.
    std::string Run() {
        out_.clear();
        bool last = false;
        while (!last && error_.empty()) {
            last = Bits(1) == 1;
            const unsigned type = Bits(2);
            if (!error_.empty()) break;
            if (type == 0)
                Stored();
            else if (type == 1)
                Fixed();
            else if (type == 2)
                Dynamic();
            else
                Fail("a block of the reserved type 3");
        }
        return error_;
    }

  private:
    // Keeps the first error: later ones are only consequences of it.
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

    // The next `n` bits, least significant first; 0 once the input has run out.
    unsigned Bits(int n) {
        // A byte is taken only when the buffer is short, so fewer than 8 bits are left over after
        // a read. The longest read here is 13 bits, so 32 bits are ample. Bits(0) takes nothing
        // and returns 0, as codes without extra bits need.
        while (bitCount_ < n) {
            if (pos_ >= in_.size()) {
                Fail("ends early");
                return 0;
            }
            bitBuffer_ |= uint32_t(uint8_t(in_[pos_++])) << bitCount_;
            bitCount_ += 8;
        }
        const unsigned v = bitBuffer_ & ((1u << n) - 1u);
        bitBuffer_ >>= n;
        bitCount_ -= n;
        return v;
    }

    bool Put(char c) {
        // Checked before the append, so output of exactly most_ bytes is accepted.
        if (out_.size() >= most_) {
            Fail("inflates past " + std::to_string(most_) + " bytes");
            return false;
        }
        out_.push_back(c);
        return true;
    }

    void Stored() {
        // The buffer holds only the rest of the current byte, so emptying it moves to the byte
        // boundary where a stored block's lengths begin.
        bitBuffer_ = 0;  // to the next byte
        bitCount_ = 0;
        if (pos_ + 4 > in_.size()) return Fail("ends early");
        const auto byte = [this](size_t i) { return unsigned(uint8_t(in_[pos_ + i])); };
        const unsigned len = byte(0) | (byte(1) << 8);
        const unsigned nlen = byte(2) | (byte(3) << 8);
        pos_ += 4;
        // The second field is the first with its bits inverted: length 5 comes with 0xfffa.
        if (len != (~nlen & 0xffffu)) return Fail("a stored block's length does not check");
        if (pos_ + len > in_.size()) return Fail("ends early");
        for (unsigned i = 0; i < len; ++i)
            if (!Put(in_[pos_ + i])) return;
        pos_ += len;
    }

    // Builds `h` from code lengths; false when the lengths over-fill the code
    // space. An incomplete code is allowed (a single distance code is common).
    static bool Build(Huffman& h, const uint8_t* lengths, int n) {
        h.count.fill(0);
        for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
        if (h.count[0] == n) return true;  // no codes at all: decoding one fails
        // Counts the codes still free at each length, doubling with every added bit. Two 1-bit
        // codes give 2 - 2 = 0, a full table; three give -1 and are refused.
        int left = 1;
        for (int len = 1; len <= kMostBits; ++len) {
            left <<= 1;
            left -= h.count[len];
            if (left < 0) return false;
        }
        std::array<uint16_t, kMostBits + 1> offset{};
        // Each length's symbols start where the shorter ones end. Lengths {2, 1, 3, 3} for symbols
        // 0 to 3 give offsets 0, 1 and 2, and the order 1, 0, 2, 3.
        for (int len = 1; len < kMostBits; ++len) offset[len + 1] = offset[len] + h.count[len];
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) h.symbol[offset[lengths[i]]++] = uint16_t(i);
        return true;
    }

    // One symbol of `h`, or -1 (with the error set) when none matches.
    int Decode(const Huffman& h) {
        // At each length, first is the lowest code and index the place of its symbol. With lengths
        // {2, 1, 3, 3}, the bits 1, 1, 0 pass lengths 1 and 2; at length 3 code and first are both
        // 6 and index is 2, so symbol[2] = 2 is returned.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMostBits; ++len) {
            code |= int(Bits(1));
            if (!error_.empty()) return -1;
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        Fail("a code that the block's table does not hold");
        return -1;
    }

    void Codes(const Huffman& literals, const Huffman& distances) {
        static constexpr std::array<uint16_t, 29> kLengthBase = {
            3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<uint8_t, 29> kLengthExtra = {
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<uint16_t, 30> kDistanceBase = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<uint8_t, 30> kDistanceExtra = {
            0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const int symbol = Decode(literals);
            if (symbol < 0) return;
            if (symbol < 256) {
                if (!Put(char(symbol))) return;
                continue;
            }
            if (symbol == 256) return;
            const int l = symbol - 257;
            // The fixed table also gives codes to symbols 286 and 287, which have no length entry.
            if (l >= 29) return Fail("a length code past the table");
            // Symbol 266 gives l = 9: base 13 and one extra bit, so a length of 13 or 14.
            const size_t length = kLengthBase[l] + Bits(kLengthExtra[l]);
            const int d = Decode(distances);
            if (d < 0) return;
            if (d >= kDistanceCodes) return Fail("a distance code past the table");
            const size_t distance = kDistanceBase[d] + Bits(kDistanceExtra[d]);
            if (!error_.empty()) return;
            // Also keeps the index in the copy below from wrapping under zero.
            if (distance > out_.size()) return Fail("a distance reaches before the start");
            // Copies byte by byte because the source may overlap what is being written: after
            // "ab", distance 2 and length 5 append "ababa".
            for (size_t i = 0; i < length; ++i)
                if (!Put(out_[out_.size() - distance])) return;
        }
    }

    void Fixed() {
        static const std::array<Huffman, 2> tables = [] {
            std::array<Huffman, 2> t;
            std::array<uint8_t, kLiteralCodes> lengths{};
            for (int i = 0; i < kLiteralCodes; ++i)
                lengths[i] = uint8_t(i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8);
            Build(t[0], lengths.data(), kLiteralCodes);
            // Only the first 30 lengths are used, so the 5-bit patterns 30 and 31 match nothing
            // and Decode fails on them.
            lengths.fill(5);
            Build(t[1], lengths.data(), kDistanceCodes);
            return t;
        }();
        Codes(tables[0], tables[1]);
    }

    void Dynamic() {
        // The three counts must be read in this order; they range over 257-288, 1-32 and 4-19.
        const int nlen = int(Bits(5)) + 257, ndist = int(Bits(5)) + 1, ncode = int(Bits(4)) + 4;
        if (!error_.empty()) return;
        if (nlen > 286 || ndist > kDistanceCodes) return Fail("a block with too many codes");
        static constexpr std::array<uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
        // Holds first the 19 code-length lengths, then, once their table is built, the at most 286
        // + 30 lengths that overwrite them.
        std::array<uint8_t, 320> lengths{};
        for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = uint8_t(Bits(3));
        if (!error_.empty()) return;
        Huffman lengthCode;
        if (!Build(lengthCode, lengths.data(), 19)) return Fail("an over-full code-length table");
        int index = 0;
        // Literal and distance lengths form one sequence, so a repeat may run from the first set
        // into the second.
        while (index < nlen + ndist) {
            const int symbol = Decode(lengthCode);
            if (symbol < 0) return;
            if (symbol < 16) {
                lengths[index++] = uint8_t(symbol);
                continue;
            }
            uint8_t repeat = 0;
            int times = 0;
            // 16 repeats the previous length 3 to 6 times; 17 writes 3 to 10 zeros and 18 writes
            // 11 to 138.
            if (symbol == 16) {
                if (index == 0) return Fail("a repeat with nothing before it");
                repeat = lengths[index - 1];
                times = 3 + int(Bits(2));
            } else if (symbol == 17) {
                times = 3 + int(Bits(3));
            } else {
                times = 11 + int(Bits(7));
            }
            if (!error_.empty()) return;
            if (index + times > nlen + ndist) return Fail("code lengths run past the table");
            while (times-- > 0) lengths[index++] = repeat;
        }
        // Symbol 256 is the only way out of Codes without an error.
        if (lengths[256] == 0) return Fail("a block without an end code");
        Huffman literals, distances;
        if (!Build(literals, lengths.data(), nlen)) return Fail("an over-full literal table");
        if (!Build(distances, lengths.data() + nlen, ndist))
            return Fail("an over-full distance table");
        Codes(literals, distances);
    }

    std::string_view in_;
    size_t most_;
    std::string& out_;
    size_t pos_ = 0;
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::string error_;
};

}  // namespace

// `in` must not view `out`'s own text, which is cleared before the first read.
std::string InflateRaw(std::string_view in, size_t most, std::string& out) {
    return Inflater(in, most, out).Run();
}

}  // namespace sudsrun
