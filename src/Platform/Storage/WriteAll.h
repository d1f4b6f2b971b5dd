#pragma once
// Writes every byte to an open descriptor, across short writes and interruptions. Appends to the logs and
// the analytics queue go through it.
#include <string>
#include <string_view>

namespace Engine {

// False with `problem` set when the descriptor refuses the bytes.
bool WriteAll(int fd, std::string_view bytes, std::string& problem);

} // namespace Engine
