#pragma once
// A mesh asset that the candy makes when it loads, from the level's shape file and the part's name:
//   {"asset": "CandyPartMesh", "fields": {"shape": "LevelShapes/02-triangle.json", "part": "Piece3"}}
// Levels carry their few-kilobyte shape files instead of every part's geometry, which keeps the page small
// however many levels there are. A bad shape file or part is logged, naming both, and shows a placeholder.
#include <string>

#include "Platform/Rendering/Mesh.h"

namespace Velmora::LevelGen {

class CandyPartMesh : public Engine::Mesh {
public:
    // The shape file, a path inside the assets folder, and the part (CandyParts::Names).
    std::string shapeFile;
    std::string part;

    void OnLoaded() override;
};

} // namespace Velmora::LevelGen
