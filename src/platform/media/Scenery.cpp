/*
 * Binds the keys of scenery data to struct members on two levels: the "props" key of SceneryStyle
 * fills a list whose entries use the keys bound for PropStyle.
 */
#include "platform/media/Scenery.h"

namespace eng {

void PropStyle::Describe(Fields<PropStyle>& f) {
    f.Add("kind", &PropStyle::kind)
        .Add("color", &PropStyle::color)
        .Add("accent", &PropStyle::accent)
        .Add("spacing", &PropStyle::spacing);
}

void SceneryStyle::Describe(Fields<SceneryStyle>& f) {
    f.Add("skyTop", &SceneryStyle::skyTop)
        .Add("ground", &SceneryStyle::ground)
        .Add("groundHeight", &SceneryStyle::groundHeight)
        .Add("clearance", &SceneryStyle::clearance)
        .Add("props", &SceneryStyle::props);
}

}  // namespace eng
