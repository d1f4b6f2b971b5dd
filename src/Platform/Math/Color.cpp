/*
 * Formats a colour as fixed three-decimal text for logs.
 */
#include "Platform/Math/Color.h"

#include <cstdio>

namespace Engine {

std::string Color::ToString() const {
    // Four values of -FLT_MAX need 188 characters and the terminator, so this always fits.
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

} // namespace Engine
