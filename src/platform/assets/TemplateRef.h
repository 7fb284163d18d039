#pragma once
// A reference to an object template, as a component field holds it. Loading and
// instantiating are in platform/assets/Template.h.
#include <memory>

namespace eng {

class Template;
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace eng
