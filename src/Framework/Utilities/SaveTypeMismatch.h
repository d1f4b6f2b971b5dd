#pragma once
// Thrown by GameData::Load when the file is intact but holds another type than the one asked for: a caller's
// mistake that must not pass for a missing save.
#include <string>
#include <typeinfo>

namespace Velmora::Utilities {

class SaveTypeMismatch : public std::bad_cast {
public:
    SaveTypeMismatch(const std::string& path, std::string storedType, std::string requestedType);

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& StoredType() const { return _storedType; }
    const std::string& RequestedType() const { return _requestedType; }

private:
    std::string _storedType;
    std::string _requestedType;
    std::string _message;
};

} // namespace Velmora::Utilities
