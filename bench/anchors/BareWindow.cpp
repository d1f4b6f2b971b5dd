// The anchor of the player's start-up, frame cost and memory figures: the least a program can do to show
// frames the way the player does (SDL2, a GLES 3.0 context through EGL, a window or SDL's offscreen
// surface), clearing and presenting each frame and nothing else. It prints one line when its first frame
// is presented, with the milliseconds since it started, as the player does for its first interactive frame.
// Windowed frames keep to --fps (the game's 60 unless told) with the player's own pacer, so that waiting
// costs both sides the same.
//   bare-window [--offscreen] [--frames N] [--width W] [--height H] [--fps N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "Platform/Runtime/FramePacer.h"

namespace {

const auto Started = std::chrono::steady_clock::now();

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
}

struct Options {
    bool offscreen = false;
    long frames = 1;
    int width = 540, height = 960;
    int fps = 60;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--offscreen")
            options.offscreen = true;
        else if (arg == "--frames" && hasValue)
            options.frames = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--width" && hasValue)
            options.width = std::atoi(argv[++i]);
        else if (arg == "--height" && hasValue)
            options.height = std::atoi(argv[++i]);
        else if (arg == "--fps" && hasValue)
            options.fps = std::atoi(argv[++i]);
        else
            return false;
    }
    return options.frames > 0 && options.width > 0 && options.height > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: bare-window [--offscreen] [--frames N] [--width W] [--height H] [--fps N]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | (options.offscreen ? SDL_WINDOW_HIDDEN : 0));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0); // the pacer waits, not the display: the cost of presenting, not of waiting for it
    Engine::FramePacer pacer;
    if (!options.offscreen) pacer.SetRate(options.fps);
    for (long frame = 1; frame <= options.frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.2f, 0.3f, static_cast<float>(frame % 256) / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (frame == 1) {
            std::printf("First frame presented: %.1f ms after the process started\n", MillisecondsSinceStart());
            std::fflush(stdout);
        }
        pacer.WaitForNextFrame();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
