#pragma once
// `velmora new-game NAME DIR`: writes a game project that builds against the installed framework, from the
// template folder installed beside the tool (share/velmora/templates/NewGame) and the framework's content.
#include <filesystem>
#include <string>

namespace Velmora::Authoring {

// Returns the process exit code: 2 for a name that cannot name a CMake project and its executable (a letter,
// then letters, digits or '_'), or a folder that already holds one of the game's files (nothing is written).
int NewGame(const std::string& name, const std::filesystem::path& folder);

} // namespace Velmora::Authoring
