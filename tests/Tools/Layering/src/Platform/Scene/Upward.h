#pragma once
// A fixture for the layering check: the engine reaching up to a manager, in a header only.
#include "Platform/Scene/SceneObject.h"
#include "Managers/LevelManager.h"
