#pragma once
// A picture on a UI element: a colour (tint, with alpha), an optional sprite by
// name and, for filled images, the fraction shown (0..1). Images take pointer
// presses (block what lies below, and reach the button they belong to) while
// `raycastTarget` is set, whatever their alpha: invisible tap areas still work.
#include <glm/glm.hpp>
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace eng {

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr const char* names[] = {"Simple", "Filled"};
};
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<ImageFillMethod> {
    static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

template <class T>
class Fields;

class Image : public Component {
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite;  // sprite asset name; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a value that is not a number leaves it unchanged).
    void SetFillAmount(float value);
    void SetColor(const glm::vec4& value) { color = value; }
    float alpha() const { return color.w; }
    void SetAlpha(float value) { color.w = value; }
    void SetSprite(const std::string& name) { sprite = name; }

    static void Describe(Fields<Image>& f);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
