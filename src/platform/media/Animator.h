#pragma once
// A character's animation controller, as far as the game needs it: named bool,
// float and trigger parameters that the renderer's pose logic reads, and the
// component's enabled flag (off while a character is a ragdoll).
#include <map>
#include <string>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"

namespace eng {

// Parameter defaults as written in assets: {"Running": false, ...}.
struct AnimatorBools {
    std::map<std::string, bool, std::less<>> values;
};
template <>
struct FieldCodec<AnimatorBools> {
    static bool Read(const Json& v, AnimatorBools& out, LoadContext& ctx);
};

class Animator : public Component {
  public:
    std::string controller;  // asset name of the pose set the renderer uses
    float speed = 1.0f;

    // A parameter never set reads false / 0.
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // A trigger stays set until the renderer's pose logic (or ResetTrigger) consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    const std::map<std::string, bool, std::less<>>& bools() const { return bools_.values; }

    static void Describe(Fields<Animator>& f);

  private:
    AnimatorBools bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace eng
