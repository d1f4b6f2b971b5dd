/*
 * Moves save files between memory and disk for the header's templates, which do the serialising.
 * Writing wraps the payload with its type name and replaces the file atomically; reading loads the
 * whole file, unwraps it and compares the stored type name before handing out the payload.
 */
#include "Framework/Utilities/GameData.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "Framework/Utilities/SaveFileFormat.h"
#include "Framework/Utilities/SaveTypeMismatch.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/FileSystem.h"

namespace Velmora::Utilities {

std::string GameData::GetDirectory() {
    std::string directory = Engine::DataFolder::Path().string();
    // The empty test comes first because back() on an empty string is undefined.
    if (directory.empty() || directory.back() != std::filesystem::path::preferred_separator)
        directory += std::filesystem::path::preferred_separator;
    return directory;
}

bool GameData::WriteSaveFile(const std::string& pathFileName, std::string_view typeName,
                             std::string_view payload) {
    const std::optional<std::string> file = SaveFileFormat::Wrap(typeName, payload);
    if (!file) return false;
    return Engine::WriteFileAtomically(pathFileName, *file, Engine::FileSystem::Default());
}

std::optional<std::string_view> GameData::ReadSaveFile(const std::string& pathFileName,
                                                       std::string_view typeName, std::string& file) {
    const Engine::FileStatus read =
        Engine::FileSystem::Default().ReadFile(pathFileName, file, SaveFileFormat::MaxFileBytes);
    if (!read) {
        // ENOTDIR: a part of the path is a file, so nothing can have been saved there either.
        if (read.IsNotFound() || read.ErrorNumber() == ENOTDIR) return std::nullopt;
        if (read.ErrorNumber() == EFBIG) return std::nullopt; // over the limit: damaged, not read
        // Returning nothing here would make Load give a default value, and a later Save could then
        // overwrite progress that was only unreadable for the moment.
        throw std::system_error(std::error_code(read.ErrorNumber(), std::generic_category()),
                                fmt::format("Could not read the save file \"{}\"", pathFileName));
    }
    const std::optional<SaveFileFormat::Contents> contents = SaveFileFormat::Unwrap(file);
    if (!contents) return std::nullopt;
    // Compared only after unwrapping succeeds, so a damaged file counts as no save and not as
    // another type.
    if (contents->typeName != typeName)
        throw SaveTypeMismatch(pathFileName, std::string(contents->typeName), std::string(typeName));
    // The caller must keep `file` alive and unchanged until it has parsed this view.
    return contents->payload;
}

} // namespace Velmora::Utilities
