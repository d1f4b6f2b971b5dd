#include "Platform/Analytics/Gzip.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

namespace Engine {

#ifdef __EMSCRIPTEN__
// The page sends through the browser, which compresses for itself; nothing here is called there.
std::string GzipCompress(std::string_view) {
    return {};
}
#else
std::string GzipCompress(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string{};
}
#endif

} // namespace Engine
