#include "Platform/Storage/FileStatus.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace Engine {

FileStatus FileStatus::Failure(int errorNumber, std::string message) {
    FileStatus status;
    // errno 0 would read as success; a failure must stay a failure.
    status._errorNumber = errorNumber != 0 ? errorNumber : EIO;
    status._message = std::move(message);
    return status;
}

FileStatus FileStatus::FromErrno(std::string_view action, const std::string& path) {
    const int errorNumber = errno;
    // error_code::message uses the thread-safe strerror_r.
    const std::string reason = std::error_code(errorNumber, std::generic_category()).message();
    return Failure(errorNumber, fmt::format("{} \"{}\": {}", action, path, reason));
}

bool FileStatus::IsNotFound() const {
    return _errorNumber == ENOENT;
}

} // namespace Engine
