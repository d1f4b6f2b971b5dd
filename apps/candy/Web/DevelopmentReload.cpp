// Development pages only: `?watch` in the page's address is the page's `--watch`. Once the game shows its
// first frame, content saved under the development server's assets folder (tools/pageserver --watch) is
// applied to the running game.
#ifdef VELMORA_DEVELOPMENT
#include <emscripten/emscripten.h>

#include "../LiveContent.h"

namespace {

// clang-format off
EM_JS(void, WatchWhenTheAddressAsks, (), {
    if (!new URLSearchParams(location.search).has("watch")) return;
    (function start() {
        if (Module.velmoraFrameCount > 0) Module._velmora_watch_content();
        else setTimeout(start, 50);
    })();
});
// clang-format on

const bool asked = (WatchWhenTheAddressAsks(), true);

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_watch_content() {
    Candy::StartLiveContent();
}
#endif
