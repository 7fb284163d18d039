/*
 * Lists the five placement values by name for the field registry; the names match the struct's
 * members and none is validated here.
 */
#include "platform/ui/WidePlacement.h"

#include "platform/assets/Registry.h"

namespace eng {

void WidePlacement::Describe(Fields<WidePlacement>& f) {
    f.Add("fromAspect", &WidePlacement::fromAspect)
        .Add("anchorMin", &WidePlacement::anchorMin)
        .Add("anchorMax", &WidePlacement::anchorMax)
        .Add("pivot", &WidePlacement::pivot)
        .Add("anchoredPosition", &WidePlacement::anchoredPosition);
}

}  // namespace eng
