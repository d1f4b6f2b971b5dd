#pragma once
// The outcome of one file-system step: success, or the errno it failed with and a message naming the path.
#include <string>
#include <string_view>

namespace Engine {

class FileStatus {
public:
    FileStatus() = default;
    static FileStatus Failure(int errorNumber, std::string message);
    // Failure from the current errno, worded "<action> "<path>": <strerror>".
    static FileStatus FromErrno(std::string_view action, const std::string& path);

    explicit operator bool() const { return _errorNumber == 0; }
    bool IsNotFound() const;
    int ErrorNumber() const { return _errorNumber; }
    const std::string& Message() const { return _message; }

private:
    int _errorNumber = 0;
    std::string _message;
};

} // namespace Engine
