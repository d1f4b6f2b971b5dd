#pragma once
// A gzip member of `bytes` (what an HTTP body with "Content-Encoding: gzip" carries); empty on failure.
#include <string>
#include <string_view>

namespace Engine {

std::string GzipCompress(std::string_view bytes);

} // namespace Engine
