#pragma once
// Where the inspector's Save puts a field of a generated level (Resources/Levels/Level<n>.json): into that
// level's tuning file beside its shape file, edited in place like any content file, and the level is generated
// again at once so its template holds the value too. Development builds only.
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Authoring/ContentOrigin.h"

namespace Velmora::LevelGen {

class TuningSaver {
public:
    // An EditSaver redirect: true when `origin` is a generated level's (and the value was kept); throws
    // std::runtime_error when it is one but cannot be kept.
    static bool Save(const Engine::ContentOrigin& origin, const nlohmann::json& value, std::string& what);
};

} // namespace Velmora::LevelGen
