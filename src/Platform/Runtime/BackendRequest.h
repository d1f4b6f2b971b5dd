#pragma once
// What the player asks of its platform. The backend factory picks the backend that gives it; each backend
// reads the fields it has a use for.

namespace Engine {

struct BackendRequest {
    // False: no display at all (headless); frames advance by `frameTime`.
    bool window = true;
    // Headless runs that still draw, on an offscreen surface (screenshots).
    bool picture = false;
    int width = 540;
    int height = 960;
    float frameTime = 1.0f / 60.0f;
    // Touch counts as supported; without a touch screen, left-button drags play as finger 0.
    bool touch = true;
    // False: start-up frames go out unpaced until SurfaceBackend::StartPacing.
    bool paceFromFirstFrame = true;
};

} // namespace Engine
