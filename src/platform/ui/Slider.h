#pragma once
// A value between a minimum and a maximum shown as a bar. When `fillRect` names
// an element, its right anchor follows the value's fraction (left to right).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class UIRect;
template <class T>
class Fields;

class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<UIRect> fillRect;

    // The value, kept between the limits (and rounded with `wholeNumbers`).
    float value() const;
    void SetValue(float v);
    // Fraction of the way from the minimum to the maximum (0 when they coincide).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnCreate() override;
    static void Describe(Fields<Slider>& f);

  private:
    void UpdateFill();
    float value_ = 0.0f;
};

}  // namespace eng
