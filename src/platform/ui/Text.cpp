#include "platform/ui/Text.h"

#include "platform/assets/Registry.h"
#include "platform/core/Log.h"

namespace eng {

void Text::SetFontSize(int value) {
    if (value < 0) {
        Log::Warning("Text: ignoring font size " + std::to_string(value));
        return;
    }
    fontSize = value;
}

void Text::Describe(Fields<Text>& f) {
    f.Add("text", &Text::text)
        .Add("color", &Text::color)
        .Add("fontSize", &Text::fontSize)
        .Add("alignment", &Text::alignment)
        .Add("raycastTarget", &Text::raycastTarget);
}

}  // namespace eng
