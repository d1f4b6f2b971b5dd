/*
 * Formats the error text once, at construction.
 */
#include "Framework/Utilities/SaveTypeMismatch.h"

#include <fmt/format.h>

namespace Velmora::Utilities {

// `_message` is declared last, so it formats the members already filled, not the moved-from
// parameters.
SaveTypeMismatch::SaveTypeMismatch(const std::string& path, std::string storedType, std::string requestedType)
    : _storedType(std::move(storedType)), _requestedType(std::move(requestedType)),
      _message(fmt::format("The save file \"{}\" holds a \"{}\", which cannot be loaded as a \"{}\"", path,
                           _storedType, _requestedType)) {}

} // namespace Velmora::Utilities
