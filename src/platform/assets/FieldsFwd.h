#pragma once
// The field table a type describes itself with, declared only: enough for a
// header to say `static void Describe(eng::Fields<T>& f);`. The .cpp that
// defines Describe includes platform/assets/Registry.h.
namespace eng {

template <class T>
class Fields;

}  // namespace eng
