// Bitmap files through stb_image and stb_image_write (their implementations come with Debian's libstb).
#include <stb_image.h>
#include <stb_image_write.h>

#include "Platform/Rendering/ImageFile.h"

#include <cstring>
#include <string_view>
#include <system_error>

#include "Platform/Storage/AtomicFile.h"

namespace Engine {
namespace {

// Larger images are refused before decoding: a hostile header must not make us allocate gigabytes.
constexpr int MaximumSide = 8192;
// Compared with the size on disk, before stb opens the file.
constexpr uintmax_t MaximumFileSize = 64u << 20;

// Output callback for stb_image_write: `context` is the std::string WritePng hands over, and each
// call appends its bytes, so output arriving in pieces would still join up in order.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

bool ImageFile::Read(const std::filesystem::path& file, Bitmap& image, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = "Bitmap file " + file.string() + ": " + reason;
        return false;
    };
    // With an error code, a missing file comes back as an ordinary failure instead of an
    // exception.
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(file, code);
    if (code) return fail("cannot be read (" + code.message() + ")");
    if (size > MaximumFileSize) return fail("is larger than 64 MiB");
    int width = 0, height = 0, channels = 0;
    // Parses only the header, so the size limit is applied before pixels are allocated. At the
    // limit, 8192 x 8192 in RGBA takes 256 MiB.
    if (!stbi_info(file.string().c_str(), &width, &height, &channels))
        return fail(std::string("is not an image (") + stbi_failure_reason() + ")");
    if (width <= 0 || height <= 0 || width > MaximumSide || height > MaximumSide)
        return fail("is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
                    std::to_string(MaximumSide) + " a side");
    // Must precede the load. It makes the first row in memory the bottom one, and the setting
    // holds for this thread only.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 forces RGBA, while `channels` still receives the file's own count (3 for an RGB
    // image); hence the literal 4 given to the bitmap.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return fail(std::string("cannot be decoded (") + stbi_failure_reason() + ")");
    // The decoder's block becomes the bitmap's, rather than a copy of it.
    image = Bitmap(width, height, 4, data, stbi_image_free);
    return true;
}

bool ImageFile::WritePng(const std::filesystem::path& file, const Bitmap& image, std::string* error) {
    // The encoder trusts the dimensions and would read past a shorter array: 2 x 2 with 4 channels
    // needs 16 entries.
    if (image.Empty() ||
        image.pixels.size() != static_cast<size_t>(image.width * image.height * image.channels)) {
        if (error) *error = "Bitmap file " + file.string() + ": nothing to write";
        return false;
    }
    // The whole PNG is built in memory first, so a failed encode leaves an existing file alone.
    std::string bytes;
    // PNG rows run top-down; ours run bottom-up.
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, image.channels,
                                image.pixels.data(), image.width * image.channels)) {
        if (error) *error = "Bitmap file " + file.string() + ": cannot be encoded";
        return false;
    }
    if (!WriteFileAtomically(file, bytes)) {
        if (error) *error = "Bitmap file " + file.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace Engine
