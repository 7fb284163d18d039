/*
 * Turns JSON values into typed C++ fields, with the codec chosen at compile time from the field's
 * type. Plain values are converted at once, and std::vector hands each element to the codec of the
 * element's type, so nested types compose. References to objects and components take two steps:
 * Read gives the LoadContext a path and a fixup holding the field's address, and the fixup fills
 * the field later. A field with references must therefore stay at the same address between the two
 * steps.
 */
#pragma once
// How a designer-set value of each C++ type is read from JSON. Specialise
// FieldCodec<T> for a new field type; Read reports problems through ctx.Fail
// and returns false (never throws, never leaves a silent default).
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/LoadContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gcc12Quirks.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace eng {

using Json = nlohmann::json;

// Enable is the slot that specialisations below fill with enable_if, so one codec can serve a
// whole family of types: integers, floats, enums, component references.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the field type

// True when T has one accessible member called Describe; an overloaded or private one counts as
// none.
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(&T::Describe)>> : std::true_type {};

// Names of an enumeration's members, for reading enums by name (ints are accepted too):
//   template <> struct EnumNames<SoapGroundType> { static constexpr const char* names[] = {"Null",
//   ...}; };
// (members numbered from 0 in order).
template <class E>
struct EnumNames;

// The EnumNames specialisation must be visible before this trait is first used for E, since the
// answer is then fixed.
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& v, bool& out, LoadContext& ctx) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        // The integers 0 and 1 also pass; 2 fails, and so does 1.0, which JSON holds as a float.
        if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) {
            out = v.get<long long>() == 1;
            return true;
        }
        ctx.Fail("expected true or false");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& v, T& out, LoadContext& ctx) {
        if (v.is_number_integer()) {
            // The range is tested in long long, before the narrowing cast: for an 8-bit unsigned
            // field, 300 is refused instead of becoming 44.
            long long x = v.get<long long>();
            if (x < (long long)std::numeric_limits<T>::min() ||
                x > (long long)std::numeric_limits<T>::max()) {
                ctx.Fail("integer out of range");
                return false;
            }
            out = T(x);
            return true;
        }
        if (v.is_number_unsigned()) {
            out = T(v.get<unsigned long long>());
            return true;
        }
        ctx.Fail("expected an integer");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& v, T& out, LoadContext& ctx) {
        if (!v.is_number()) {
            ctx.Fail("expected a number");
            return false;
        }
        double d = v.get<double>();
        if (!std::isfinite(d)) {
            ctx.Fail("expected a finite number");
            return false;
        }
        out = T(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) {
            ctx.Fail("expected a string");
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
};

namespace detail {
// The error texts below trip a GCC 12 false positive (see Gcc12Quirks.h).
SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN
template <int N>
bool ReadFloats(const Json& v, float* out, LoadContext& ctx, int minCount = N) {
    // Reads minCount to N numbers into consecutive floats starting at out, which needs room for N.
    // Places the array does not reach keep their old values. A failure midway leaves the earlier
    // items written, so a caller that must keep its value on failure reads into a local first.
    if (!v.is_array() || int(v.size()) < minCount || int(v.size()) > N) {
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    // get_ref throws on a type mismatch; the array test above and the switch on the type below
    // rule that out.
    const auto& items = v.get_ref<const Json::array_t&>();
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& x = items[i];
        switch (x.type()) {
            case Json::value_t::number_float: {
                const double d = x.get_ref<const Json::number_float_t&>();
                // This break leaves only the switch and so reaches the Fail after it, while
                // accepted numbers continue the loop.
                if (!std::isfinite(d)) break;
                out[i] = float(d);
                continue;
            }
            case Json::value_t::number_integer:
                out[i] = float(x.get_ref<const Json::number_integer_t&>());
                continue;
            case Json::value_t::number_unsigned:
                out[i] = float(x.get_ref<const Json::number_unsigned_t&>());
                continue;
            default:
                break;
        }
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    return true;
}
SUDSRUN_GCC12_FALSE_POSITIVE_END
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const Json& v, glm::vec2& out, LoadContext& ctx) {
        return detail::ReadFloats<2>(v, &out.x, ctx);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const Json& v, glm::vec3& out, LoadContext& ctx) {
        return detail::ReadFloats<3>(v, &out.x, ctx);
    }
};
// Colours and other 4-vectors: [r, g, b] or [r, g, b, a] (alpha defaults to 1), or "#RRGGBB[AA]".
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const Json& v, glm::vec4& out, LoadContext& ctx) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // The digit test keeps stoi from throwing, and refuses the signs and spaces that stoi
            // would accept.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto hex = [&](int i) {
                    return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
                };
                // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502, 0 and, having no fourth
                // pair, alpha 1.
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return true;
            }
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        // Alpha is preset because a three-number array leaves it untouched: [0.2, 0.4, 0.6] gives
        // (0.2, 0.4, 0.6, 1).
        glm::vec4 c(0, 0, 0, 1);
        if (!detail::ReadFloats<4>(v, &c.x, ctx, 3)) return false;
        out = c;
        return true;
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const Json& v, glm::quat& out, LoadContext& ctx) {
        glm::vec3 e;
        if (!detail::ReadFloats<3>(v, &e.x, ctx)) return false;
        out = EulerToQuat(e);
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& v, E& out, LoadContext& ctx) {
        // Decided at compile time, since the names array does not exist for an enum without a
        // specialisation and naming it would not compile.
        if constexpr (HasEnumNames<E>::value) {
            constexpr int n = int(std::size(EnumNames<E>::names));
            if (v.is_string()) {
                for (int i = 0; i < n; ++i)
                    if (v.get<std::string>() == EnumNames<E>::names[i]) {
                        out = E(i);
                        return true;
                    }
                ctx.Fail("unknown value \"" + v.get<std::string>() + "\"");
                return false;
            }
            if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < n) {
                out = E(v.get<long long>());
                return true;
            }
            ctx.Fail("expected one of the enumeration's names");
            return false;
        } else {
            // Without names there is no member count to check against, so the number is cast as it
            // is.
            if (v.is_number_integer()) {
                out = E(v.get<long long>());
                return true;
            }
            ctx.Fail("expected an integer");
            return false;
        }
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) {
            ctx.Fail("expected an array");
            return false;
        }
        // Reserve first: references inside elements are bound to their final address.
        out.clear();
        // Reference codecs keep the address of their slot until the fixups run. Growing the vector
        // item by item could move the slots and leave those addresses dangling, and so would a
        // later resize that reallocates before the fixups have run.
        out.resize(v.size());
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope scope(ctx, std::to_string(i));
            // Read stands left of && so that it still runs after a failure: one pass covers every
            // element and reports the errors of each bad one.
            ok = FieldCodec<T>::Read(v[i], out[i], ctx) && ok;
        }
        return ok;
    }
};

// A reference to another object of the tree, by path from its root ("" or "."
// is the root itself, "Body/Hand" a descendant); null for none.
template <>
struct FieldCodec<Ref<GameObject>> {
    static bool Read(const Json& v, Ref<GameObject>& out, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return true;
        if (!v.is_string()) {
            ctx.Fail("expected an object path or null");
            return false;
        }
        // The field stays null, though Read succeeds, until the fixup runs with the object found
        // at the path.
        Ref<GameObject>* slot = &out;
        ctx.AddFixup(v.get<std::string>(), [slot](GameObject& go) {
            *slot = &go;
            return std::string();
        });
        return true;
    }
};

// A reference to a component: the first component of that type on the object at the path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return true;
        if (!v.is_string()) {
            ctx.Fail("expected an object path or null");
            return false;
        }
        Ref<T>* slot = &out;
        ctx.AddFixup(v.get<std::string>(), [slot](GameObject& go) {
            // The component is looked up when the fixup runs, so an object without one passes Read
            // and is reported later, through the text returned here.
            T* c = go.GetComponent<T>();
            if (!c)
                return std::string("object \"") + go.name +
                       "\" has no component of the field's type";
            *slot = c;
            return std::string();
        });
        return true;
    }
};

}  // namespace eng
