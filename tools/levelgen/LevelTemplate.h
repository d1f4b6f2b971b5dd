#pragma once
// The JSON of one level template: the candy, its pieces, the needle, the effects and the stage-flow
// wiring on the root. Mesh assets are named by the paths the writer gives.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Gameplay/Candy/Shapes/CandyLayout.h"

namespace Velmora::LevelGen {

struct LevelMeshes {
    std::string disc, outline, thin, middle, middleFace, middleGroove, needle, shadow;
    // Each piece's mesh and its share of the stamped groove (none for a piece that does not border the
    // shape), in the same order.
    std::vector<std::string> pieces, grooves;
};

class LevelTemplate {
public:
    // Where the needle's point rests once the stage is set, from the needle (which the controller keeps
    // 2.52 in front of the finger's hit): just in front of the candy's surface.
    static constexpr float NeedleTipZ = 2.48f;
    // The tip rests this far above the finger, so the finger does not hide it (about 6 % of the view's
    // height, a finger's width on a phone).
    static constexpr float NeedleTipAbove = 0.7f;
    // The invisible catcher of the finger's ray around the disc: wide enough for every screen shape, and just
    // behind the disc's front, so the disc is hit first wherever it is.
    static constexpr float TouchCatcherSize = 40.0f;
    static constexpr float TouchCatcherZ = 0.08f;

    static nlohmann::ordered_json Make(const CandyLayout& layout, int index, const LevelMeshes& meshes,
                                       uint32_t seed);
};

} // namespace Velmora::LevelGen
