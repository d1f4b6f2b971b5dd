#include "Platform/Backends/BackendFactory.h"

#include <type_traits>

#include "Platform/Backends/SurfaceBackend.h"

#ifdef __EMSCRIPTEN__
#include "Platform/Backends/Web/BrowserLoop.h"
#include "Platform/Backends/Web/WebBackend.h"
#else
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#endif

namespace Engine {
namespace {

// Every backend class offers `static std::unique_ptr<B> Create(const BackendRequest&, std::string* error)`.
template <class B> MadeBackend Make(const BackendRequest& request) {
    MadeBackend made;
    std::unique_ptr<B> backend = B::Create(request, &made.error);
    if constexpr (std::is_base_of_v<SurfaceBackend, B>) made.surface = backend.get();
    made.backend = std::move(backend);
    return made;
}

[[maybe_unused]] bool Always(const BackendRequest&) {
    return true;
}
[[maybe_unused]] bool Windowed(const BackendRequest& request) {
    return request.window;
}
[[maybe_unused]] bool Offscreen(const BackendRequest& request) {
    return !request.window && request.picture;
}
[[maybe_unused]] bool Headless(const BackendRequest& request) {
    return !request.window && !request.picture;
}

struct Row {
    const char* name;
    bool (*serves)(const BackendRequest& request);
    MadeBackend (*make)(const BackendRequest& request);
    PlayerLoopResult (*runLoop)(Backend& backend, World& world, uint64_t maxFrames);
    // Its surface may open on a thread of its own while the first frames run (BackendOpening); such a row
    // runs the plain PlayerLoop. What must start on the caller's thread first, and its end.
    bool opensInBackground;
    bool (*startHere)(const BackendRequest& request, std::string* error);
    void (*stopHere)();
};

// The first row that serves a request makes its backend. The page has one backend, its canvas, whatever
// it is asked: it takes no command line that could ask for another.
constexpr Row Rows[] = {
#ifdef __EMSCRIPTEN__
    {"web", Always, Make<WebBackend>, &BrowserLoop::Run, false, nullptr, nullptr},
#else
    {"window", Windowed, Make<SdlBackend>, &PlayerLoop::Run, true, &SdlBackend::StartVideo, &SdlBackend::StopVideo},
    {"offscreen", Offscreen, Make<SdlBackend>, &PlayerLoop::Run, true, &SdlBackend::StartVideo,
     &SdlBackend::StopVideo},
    {"headless", Headless, Make<HeadlessBackend>, &PlayerLoop::Run, false, nullptr, nullptr},
#endif
};

const Row* Serving(const BackendRequest& request) {
    for (const Row& row : Rows)
        if (row.serves(request)) return &row;
    return nullptr;
}

} // namespace

MadeBackend BackendFactory::Create(const BackendRequest& request) {
    const Row* row = Serving(request);
    if (!row) {
        MadeBackend none;
        none.error = "no backend of this build serves the request";
        return none;
    }
    MadeBackend made = row->make(request);
    made.name = row->name;
    made.runLoop = row->runLoop;
    return made;
}

bool BackendFactory::OpensInBackground(const BackendRequest& request) {
    const Row* row = Serving(request);
    return row && row->opensInBackground;
}

bool BackendFactory::StartOpeningHere(const BackendRequest& request, std::string* error) {
    const Row* row = Serving(request);
    return !row || !row->startHere || row->startHere(request, error);
}

void BackendFactory::StopOpeningHere(const BackendRequest& request) {
    const Row* row = Serving(request);
    if (row && row->stopHere) row->stopHere();
}

} // namespace Engine
