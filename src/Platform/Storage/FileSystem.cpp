/*
 * Hands out the file system in use: one shared POSIX instance, unless an override is in force.
 */
#include "Platform/Storage/FileSystem.h"

#include "Platform/Storage/PosixFileSystem.h"

namespace Engine {
namespace {

FileSystem*& CurrentOverride() {
    static FileSystem* current = nullptr;
    return current;
}

} // namespace

FileSystem& FileSystem::Default() {
    static PosixFileSystem posix;
    FileSystem* replacement = CurrentOverride();
    return replacement != nullptr ? *replacement : posix;
}

// Overrides nest by remembering the one before, so they must end in reverse order, and the
// replacement must outlive its scope.
FileSystem::ScopedOverride::ScopedOverride(FileSystem& replacement) : _previous(CurrentOverride()) {
    CurrentOverride() = &replacement;
}

FileSystem::ScopedOverride::~ScopedOverride() {
    CurrentOverride() = _previous;
}

} // namespace Engine
