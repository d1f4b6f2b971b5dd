#pragma once
// Writes level templates and their meshes under an assets folder:
//   Resources/Levels/Level<n>.json                 the template, with the level's tuning laid over it
//                                                  (LevelTuning: <shape>.tuning.json beside the shape file)
//   Resources/Meshes/Levels/Level<n>/<Part>.json   a CandyPartMesh per part: the shape file and the part's
//                                                  name, from which the game makes the part when it loads
//   Resources/Meshes/Candy/{Needle,Disc}.json, Meshes/Candy/{Needle,Disc}.glb   shared by every level
// The shape files must lie inside the assets folder, since the game reads them.
// The output depends on nothing but the shape and tuning files, so generating twice gives the same bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "Gameplay/Candy/Shapes/CandyLayout.h"
#include "Gameplay/Candy/Shapes/ShapeFile.h"
#include "Platform/Rendering/Mesh.h"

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
    // `shapeAsset`: the shape file's path inside the assets folder, which the part meshes name.
    LevelSummary Write(const ShapeFile& shape, int index, const std::string& shapeAsset);
    void WriteSharedMeshes();
    // The shape files of a folder in level order (the tuning files beside them are not shape files).
    static std::vector<std::filesystem::path> ShapeFiles(const std::filesystem::path& shapesFolder);
    // A shape file's path inside the assets folder; throws ShapeError for one outside it.
    std::string ShapeAsset(const std::filesystem::path& file) const;

private:
    // Writes the CandyPartMesh asset of one part; returns its asset path.
    std::string WritePart(const std::string& folder, const std::string& part, const std::string& shapeAsset);
    void WriteText(const std::filesystem::path& relative, const std::string& text);
    void RemoveLevelsFrom(int index);

    std::filesystem::path _assets;
};

} // namespace Velmora::LevelGen
