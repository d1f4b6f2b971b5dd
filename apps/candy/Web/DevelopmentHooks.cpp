// Development pages only: what a test needs to play the page with real browser touches, in the page's CSS
// pixels.
//   window.velmoraBotFinger(): where the game's own bot would put its finger in the coming frame,
//     {down, x, y}; call it once per frame (the bot's taps take a frame down and a frame up).
//   window.velmoraScreenRect(name): the on-screen rectangle {x, y, width, height} of the active UI object
//     of that name, or null.
//   window.velmoraCandyStage(): "lick", "crack" or "end" for the candy on the table, or null.
#ifdef VELMORA_DEVELOPMENT
#include <emscripten/emscripten.h>

#include <array>

#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/StageController.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/UI/RectTransform.h"

using namespace Engine;

namespace {

// Screen pixels (origin bottom-left) then the screen's size, read by the page after each call.
std::array<float, 6> out{};

// clang-format off
EM_JS(void, ExposeDevelopmentHooks, (float* out), {
    const at = out >> 2;
    // Screen pixels, origin bottom-left, to the page's CSS pixels, origin top-left.
    function toPage(x, y) {
        const rect = Module.canvas.getBoundingClientRect();
        const width = HEAPF32[at + 4];
        const height = HEAPF32[at + 5];
        return {x: rect.left + x / width * rect.width, y: rect.top + (1 - y / height) * rect.height};
    }
    window.velmoraBotFinger = function() {
        const down = Module._velmora_bot_finger();
        if (down < 0) return null;
        const point = toPage(HEAPF32[at], HEAPF32[at + 1]);
        return {down: down === 1, x: point.x, y: point.y};
    };
    window.velmoraCandyStage = function() {
        return ["lick", "crack", "end"][Module._velmora_candy_stage()] || null;
    };
    window.velmoraScreenRect = function(name) {
        const length = lengthBytesUTF8(name) + 1;
        const text = _malloc(length);
        stringToUTF8(name, text, length);
        const found = Module._velmora_screen_rect(text);
        _free(text);
        if (!found) return null;
        const topLeft = toPage(HEAPF32[at], HEAPF32[at + 1] + HEAPF32[at + 3]);
        const bottomRight = toPage(HEAPF32[at] + HEAPF32[at + 2], HEAPF32[at + 1]);
        return {x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y};
    };
});
// clang-format on

const bool exposed = (ExposeDevelopmentHooks(out.data()), true);

void NoteScreenSize() {
    const Vec2 screen = World::Current().GetInput().screenSize;
    out[4] = screen.x;
    out[5] = screen.y;
}

} // namespace

// 1 for a finger down, 0 for up, -1 while no world runs.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_bot_finger() {
    static CandyBot bot;
    if (!World::Exists()) return -1;
    const CandyBot::Finger finger = bot.Next();
    NoteScreenSize();
    out[0] = finger.position.x;
    out[1] = finger.position.y;
    return finger.down ? 1 : 0;
}

// The candy's stage as its number, -1 without a candy.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_candy_stage() {
    if (!World::Exists()) return -1;
    const Ref<Crack> crack = FindComponent<Crack>();
    if (!crack || !crack->stageController) return -1;
    return static_cast<int>(crack->stageController->progress);
}

extern "C" EMSCRIPTEN_KEEPALIVE int velmora_screen_rect(const char* name) {
    if (!World::Exists()) return 0;
    SceneObject* object = World::Current().FindObject(name);
    const Ref<RectTransform> rect = object ? object->GetComponent<RectTransform>() : Ref<RectTransform>();
    if (!rect) return 0;
    NoteScreenSize();
    const Rect screen = rect->ScreenRect();
    out[0] = screen.x;
    out[1] = screen.y;
    out[2] = screen.width;
    out[3] = screen.height;
    return 1;
}
#endif
