#pragma once
// GCC 12 at -O2 misreads the bounds of the copy it inlines for
// `"text" + std::string` (a temporary string grown at its front) and reports an
// array-bounds, string-overflow or restrict warning where nothing is wrong. These
// bracket exactly the code it misreads; with any other compiler they are empty.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN                                              \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Warray-bounds\"") \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")                       \
            _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define SUDSRUN_GCC12_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN
#define SUDSRUN_GCC12_FALSE_POSITIVE_END
#endif
