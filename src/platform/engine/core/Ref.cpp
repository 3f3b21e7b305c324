/*
 * Turns type information into readable names for messages, and raises the error for empty handles.
 */
#include "platform/engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string qualifiedTypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : info.name();
}

std::string demangledName(const std::type_info& info) {
    std::string full = qualifiedTypeName(info);
    // Log lines and scene files use the bare class name.
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

std::string shortTypeName(std::string_view name) {
    // Only the part before '<' is searched, so "a::List<b::C>" becomes "List<b::C>"; searching the
    // whole name would find the "::" inside the arguments and leave "C>".
    auto angle = name.find('<');
    auto head = name.substr(0, angle);
    auto colons = head.rfind("::");
    return std::string(colons == std::string_view::npos ? name : name.substr(colons + 2));
}

void throwMissingReference(const std::type_info& type) {
    throw MissingReferenceError("the reference to a " + demangledName(type) +
                                " is missing (never assigned, or its object was destroyed)");
}

}  // namespace engine
