// A fixture for the layering: the renderer's floor reaching up to physics, which stands on it. The check names
// it; compiled with the include roots velmora_render sees, it does not compile, and with those of
// velmora_physics it does.
#include "Platform/Physics/RayHit.h"
