#include "Framework/Utilities/Extensions/TypeExtensions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Velmora::Utilities::Extensions {

// Engine::Demangle shortens to the simple name for log lines; this keeps the namespaces.
std::string TypeExtensions::FullName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace Velmora::Utilities::Extensions
