/*
 * Type-independent helpers for the Singleton template: readable type names and registration of a
 * reset callback with the engine.
 */
#include "framework/Singleton.h"

namespace singleton_detail {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; the text is already copied, and free accepts null.
    std::free(demangled);
    return name;
}

void OnEngineClear(void (*reset)()) {
    eng::Engine::Get().AddResetListener(reset);
}

}  // namespace singleton_detail
