#pragma once
// The JSON of one level template: the candy, its pieces, the needle, the effects and the stage-flow
// wiring on the root. Mesh assets are named by the paths the writer gives.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CandyLayout.h"

namespace Velmora::LevelGen {

struct LevelMeshes {
    std::string disc, outline, thin, middle, middleFace, needle;
    std::vector<std::string> pieces;
};

class LevelTemplate {
public:
    // Where the needle's model rests once the stage is set (below the needle's holder), and where it
    // flies in from.
    static constexpr float NeedleTipZ = 2.48f;

    static nlohmann::ordered_json Make(const CandyLayout& layout, int index, const LevelMeshes& meshes,
                                       uint32_t seed);
};

} // namespace Velmora::LevelGen
