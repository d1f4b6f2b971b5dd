#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Thrown when code uses an empty handle or one whose object was destroyed; the engine's error boundaries log
// it and skip the rest of the call.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
