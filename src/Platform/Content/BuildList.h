#pragma once
// The scenes of the build, in build-index order, from assets/Build.json: {"scenes": ["Scenes/Splash", ...]}.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct BuildList {
    std::vector<std::string> scenes; // paths under the assets folder, without extension

    // Reads the list; on failure `problem` says what is wrong and the list is empty.
    static BuildList Load(std::string* problem);
    static std::filesystem::path FileFor(const std::string& scene);
    // The scene's name: the file name without folders.
    static std::string NameOf(const std::string& scene);
};

} // namespace Engine
