#pragma once
// The name a tween runs under so that it can be stopped or rewound later: a
// string or an integer (the integer 1 and the string "1" are different ids).
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class TweenId {
  public:
    // No id: matches nothing.
    TweenId() = default;
    // An integer id.
    TweenId(int value) : key_((uint64_t(kInt) << 32) | uint32_t(value)) {}
    // A string id; equal strings give equal ids.
    TweenId(std::string_view name);
    TweenId(const char* name) : TweenId(std::string_view(name)) {}
    TweenId(const std::string& name) : TweenId(std::string_view(name)) {}

    bool IsNone() const { return key_ == 0; }
    // Opaque key; equal keys mean equal ids.
    uint64_t Key() const { return key_; }
    bool operator==(const TweenId& o) const { return key_ == o.key_; }

  private:
    static constexpr uint64_t kInt = 1, kString = 2;
    uint64_t key_ = 0;
};

}  // namespace eng
