#pragma once
// Collects the frame's debug shapes (from OnDebugDraw and anything else that draws). The list is cleared when
// the next frame begins, so after a frame has run it holds exactly what that frame drew: the renderer draws
// it and headless runs read it.
#include <vector>

#include "Platform/Debug/DebugShape.h"
#include "Platform/Runtime/EngineService.h"

namespace Engine {

class DebugDrawService final : public EngineService {
public:
    DebugDrawService() { _shapes.reserve(256); }

    // The service of the current world, added on first use.
    static DebugDrawService& Get();

    void Add(const DebugShape& shape) { _shapes.push_back(shape); }
    const std::vector<DebugShape>& Shapes() const { return _shapes; }

    void BeginFrame() override { _shapes.clear(); }

private:
    std::vector<DebugShape> _shapes;
};

} // namespace Engine
