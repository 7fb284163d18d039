#pragma once
// A set of object layers, one bit per layer (GameObject::layer, 0..31), as ray
// casts take it. Read from JSON as an integer bit mask or a list of layer numbers.
#include <cstdint>

#include "platform/assets/FieldCodec.h"

namespace eng {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u);
    }
};

template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Json& v, LayerMask& out, LoadContext& ctx) {
        if (v.is_number_integer()) {
            const long long x = v.get<long long>();
            // -1 is the usual spelling of "every layer".
            if (x < -1 || x > 0xFFFFFFFFll) {
                ctx.Fail("layer mask out of range");
                return false;
            }
            out = LayerMask(x == -1 ? 0xFFFFFFFFu : uint32_t(x));
            return true;
        }
        if (v.is_array()) {
            uint32_t bits = 0;
            for (const auto& e : v) {
                if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 31) {
                    ctx.Fail("expected layer numbers from 0 to 31");
                    return false;
                }
                bits |= 1u << e.get<int>();
            }
            out = LayerMask(bits);
            return true;
        }
        ctx.Fail("expected a layer mask (an integer or a list of layer numbers)");
        return false;
    }
};

}  // namespace eng
