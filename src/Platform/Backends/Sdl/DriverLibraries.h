#pragma once
// The GL driver keeps a few allocations for the life of the process, and SDL unloads it with the last window;
// after that the leak checker can no longer trace them to the driver and reports them as ours. The desktop's
// KeepLoaded pins every library loaded so far; the page's (Backends/Web) has no driver library to pin.

namespace Engine {

class DriverLibraries {
public:
    // Call once a GL context exists, so that the driver's libraries are among those loaded.
    static void KeepLoaded();
};

} // namespace Engine
