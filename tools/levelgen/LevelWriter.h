#pragma once
// Writes level templates and their meshes under an assets folder:
//   Resources/Levels/Level<n>.json                 the template
//   Resources/Meshes/Levels/Level<n>/<Part>.json   a Mesh asset per part, naming its glTF file
//   Meshes/Levels/Level<n>/<Part>.glb              the part's geometry (binary glTF, quantised)
//   Resources/Meshes/Candy/{Needle,Disc}.json, Meshes/Candy/{Needle,Disc}.glb   shared by every level
// The output depends on nothing but the shape files, so generating twice gives the same bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "CandyLayout.h"
#include "Platform/Rendering/Mesh.h"
#include "ShapeFile.h"

namespace Velmora::LevelGen {

struct LevelSummary {
    int index = 0;
    std::string name;
    std::filesystem::path shapeFile;
    int difficulty = 1;
    int points = 0;
    float spacing = 0;
    int pieces = 0;
};

class LevelWriter {
public:
    explicit LevelWriter(std::filesystem::path assetsRoot) : _assets(std::move(assetsRoot)) {}

    // Every shape file of `shapesFolder` ("<number>-<name>.json", in number order) becomes Level0, Level1,
    // ...; templates past the last one are removed. Throws ShapeError on a bad shape file or folder.
    std::vector<LevelSummary> WriteAll(const std::filesystem::path& shapesFolder);
    LevelSummary Write(const ShapeFile& shape, int index);
    void WriteSharedMeshes();
    // The shape files of a folder in level order.
    static std::vector<std::filesystem::path> ShapeFiles(const std::filesystem::path& shapesFolder);

private:
    // Writes the mesh's glTF file and its Mesh asset; returns the asset path to reference.
    std::string WriteMesh(const std::string& folder, const std::string& name, Engine::Mesh& mesh);
    void WriteText(const std::filesystem::path& relative, const std::string& text);
    void RemoveLevelsFrom(int index);

    std::filesystem::path _assets;
};

} // namespace Velmora::LevelGen
