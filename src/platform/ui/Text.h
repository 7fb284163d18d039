#pragma once
// A text label on a UI element: what it reads (its own text, or a key into the
// language's text table, see TextTable.h), its colour (with alpha), font size
// and alignment inside its rectangle. Labels take no pointer presses unless
// `raycastTarget` is set.
#include <glm/glm.hpp>
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace eng {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAlignment> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

template <class T>
class Fields;

class Text : public Component {
  public:
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // A ring drawn around every glyph so that the label reads over any
    // background; drawn in its grey (the mean of r, g, b) at its alpha, none when 0.
    glm::vec4 outlineColor{0.0f};
    bool raycastTarget = false;

    // A text of its own: the label no longer follows a key.
    void SetText(const std::string& value) {
        text = value;
        key.clear();
    }
    // The text of `textKey` in the current language, with `arg` for its "{}";
    // read again whenever the language changes (TextTable::Refresh).
    void SetKeyed(std::string textKey, std::string arg = {});
    // Reads the text of the label's key again; nothing for a label without one.
    void ReadKey();
    const std::string& textKey() const { return key; }
    void SetColor(const glm::vec4& value) { color = value; }
    float alpha() const { return color.w; }
    void SetAlpha(float value) { color.w = value; }
    // Negative sizes are refused (logged; the size stays).
    void SetFontSize(int value);

    static void Describe(Fields<Text>& f);

  private:
    void SetKey(std::string textKey) { SetKeyed(std::move(textKey), keyArg); }
    void SetKeyArg(std::string arg) { SetKeyed(key, std::move(arg)); }
    std::string key, keyArg;
};

}  // namespace eng
