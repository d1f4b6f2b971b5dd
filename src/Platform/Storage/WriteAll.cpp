/*
 * Loops over write, dropping the accepted front part each time, until nothing is left.
 */
#include "Platform/Storage/WriteAll.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Engine {

bool WriteAll(int fd, std::string_view bytes, std::string& problem) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        // Zero also ends the loop, since retrying without progress could go on forever.
        if (done <= 0) {
            problem = done < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

} // namespace Engine
