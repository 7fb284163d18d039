/*
 * Ties labels to the rest of the engine: animation colour keys write their colour, the text table
 * supplies the words of keyed labels, and the loader fills their fields by name. The colour writer
 * is registered by a static initialiser, before any scene is built.
 */
#include "platform/ui/Text.h"

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Animation.h"
#include "platform/ui/TextTable.h"

namespace eng {

namespace {
// Authored colour keys on a UI object colour its label.
const bool kColorKeys = (Animation::AddColorWriter([](GameObject& go, const glm::vec4& c) {
                             Text* widget = go.GetComponent<Text>();
                             if (!widget) return false;
                             widget->color = c;
                             return true;
                         }),
                         true);
}  // namespace

void Text::SetFontSize(int value) {
    if (value < 0) {
        Log::Warning("Text: ignoring font size " + std::to_string(value));
        return;
    }
    fontSize = value;
}

void Text::SetKeyed(std::string textKey, std::string arg) {
    key = std::move(textKey);
    keyArg = std::move(arg);
    ReadKey();
}

void Text::ReadKey() {
    // Without a key the text stays as it is, which keeps a label's own text through a language
    // refresh.
    if (!key.empty()) text = TextTable::Get(key, keyArg);
}

void Text::Describe(Fields<Text>& f) {
    f.Add("text", &Text::text)
        .Set("key", &Text::SetKey)
        .Set("keyArg", &Text::SetKeyArg)
        .Add("color", &Text::color)
        .Add("fontSize", &Text::fontSize)
        .Add("alignment", &Text::alignment)
        .Add("outlineColor", &Text::outlineColor)
        .Add("raycastTarget", &Text::raycastTarget);
}

}  // namespace eng
