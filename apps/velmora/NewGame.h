#pragma once
// `velmora new-game NAME DIR`: writes a game project that builds against the installed framework, from the
// template folder installed beside the tool (share/velmora/templates/NewGame) and the framework's content.
#include <filesystem>
#include <string>

namespace Velmora::Authoring {

// A name a CMake project, an executable and a C++ identifier can all carry: a letter, then letters, digits
// or '_', at most 64 characters.
bool IsGameName(const std::string& name);

// The template a new game is written from: the installed one, else the source tree's.
std::filesystem::path NewGameTemplateFolder();

// Returns the process exit code: 2 for a bad name or a folder that already holds one of the files.
int NewGame(const std::string& name, const std::filesystem::path& folder,
            const std::filesystem::path& templateFolder = NewGameTemplateFolder());

} // namespace Velmora::Authoring
