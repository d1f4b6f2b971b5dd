// In the page the GL driver is the browser's WebGL: no library of ours to keep loaded.
#include "Platform/Backends/Sdl/DriverLibraries.h"

namespace Engine {

void DriverLibraries::KeepLoaded() {}

} // namespace Engine
