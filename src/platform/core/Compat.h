#pragma once
// The few places where the web toolchain (emscripten's clang 14 with libc++ 14,
// wasm32) differs from the native one, kept in one file so that the rest of the
// code reads the same on both: coroutines, bit_cast, float from_chars and the
// pointer width.
#include <charconv>
#include <cstring>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng::coro
#else
// libc++ 14 keeps coroutines under experimental/; clang 14 finds the traits there.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#pragma clang diagnostic ignored "-W#warnings"
#include <experimental/coroutine>
#pragma clang diagnostic pop
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif
#include <cerrno>
#include <cstdlib>

namespace eng {

// True where pointers are 8 bytes; record sizes tuned for cache lines hold there only.
inline constexpr bool kPointers64 = sizeof(void*) == 8;

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

// std::from_chars for a float in the general format: no leading blanks, no '+',
// no hexadecimal; the same result on both toolchains for the texts the game reads.
inline std::from_chars_result FromChars(const char* first, const char* last, float& out) noexcept {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(_LIBCPP_VERSION)
    return std::from_chars(first, last, out);
#else
    const size_t n = size_t(last - first);
    char buf[64];
    if (n == 0 || n >= sizeof(buf)) return {first, std::errc::invalid_argument};
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    const char c = buf[0];
    const bool starts = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'i' || c == 'I' ||
                        c == 'n' || c == 'N';
    if (!starts || std::memchr(buf, 'x', n) || std::memchr(buf, 'X', n))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = value;
    return {stop, std::errc()};
#endif
}

}  // namespace eng
