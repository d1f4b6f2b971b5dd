#pragma once
// Holds the level's current candy stage; the candy controller branches on it every frame, and the stage
// events set it through SetProgress.
#include <string>

#include "Gameplay/Candy/Progress.h"
#include "Platform/Content/Argument.h"
#include "Platform/Scene/ScriptComponent.h"

class StageController : public Engine::ScriptComponent {
public:
    Progress progress = Progress::lick;

    // Takes an exact member name ("lick", "crack", "end") or a decimal number; any other text throws
    // std::invalid_argument and leaves the stage as it was.
    void SetProgress(const std::string& type);

    // Empty when `type` is a text SetProgress takes, else why not; lets content be checked when it loads.
    static std::string ProblemWith(const Engine::Argument& type);

private:
    static bool Parse(const std::string& type, Progress& out);
};
