/*
 * Holds the frame rate wish and quit flag for the whole process; Quit only raises the flag, which
 * stays up until ResetForNewRun restores both defaults.
 */
#include "Platform/Runtime/Application.h"

namespace Engine {
namespace {
int targetFrameRate = -1;
bool quitRequested = false;
} // namespace

int Application::TargetFrameRate() {
    return targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond;
}
void Application::Quit() {
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}
void Application::ResetForNewRun() {
    targetFrameRate = -1;
    quitRequested = false;
}

} // namespace Engine
