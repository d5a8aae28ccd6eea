#pragma once
// Readable class names for logs and the driver's tree dump.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace stage::detail {

// Returns the demangled name of a type without the engine's "stage::" prefix.
inline std::string className(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Objects are made as makeRef's wrapper around their class; the class is the name.
    constexpr std::string_view made = "stage::detail::Made<";
    if (name.starts_with(made) && name.ends_with('>'))
        name = name.substr(made.size(), name.size() - made.size() - 1);
    constexpr std::string_view prefix = "stage::";
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
    return name;
}

}  // namespace stage::detail
