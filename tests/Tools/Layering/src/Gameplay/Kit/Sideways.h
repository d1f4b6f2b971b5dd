#pragma once
// A fixture for the layering check: one game of the kit reaching into the candy game.
#include "Gameplay/Candy/Crack.h"
#include "UI/Panel.h"
