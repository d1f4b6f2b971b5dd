#pragma once
// Shows how much of the stamped outline has been licked: whenever the sampler's point list shrinks, the
// outline mesh's vertices nearest each licked point take the licked colour. The points themselves are
// left alone; only the drawing follows them. It works only on frames where the count changed.
//
// The outline mesh is a shared asset, so its own colours are put back whenever the outline stops showing.
#include <cstdint>
#include <vector>

#include "Gameplay/Candy/test.h"
#include "Platform/Math/Color.h"
#include "Platform/Scene/ScriptComponent.h"

class LickedOutline : public Engine::ScriptComponent {
public:
    // The outline's sampler; its mesh filter's mesh is the one recoloured.
    Engine::Ref<::test> sampler;
    Engine::Color lickedColor{1, 0.96f, 0.78f, 1};

    // How many of the sampled points have been licked (for tests and tools).
    size_t LickedCount() const { return _lickedCount; }

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    // Remembers the sampled points and which vertices belong to each; false when the mesh does not match.
    bool Capture();
    // The vertex each sampled point came from, in the sampler's order; notes _listedAs and _nearby.
    std::vector<uint32_t> ListCorners(const Engine::Mesh& mesh);
    // Fills _firstVertex and _vertices: which vertices belong to each listed corner.
    void GroupVertices(const Engine::Mesh& mesh, const std::vector<uint32_t>& corners);
    void Repaint();
    void Restore();

    Engine::Ref<Engine::Mesh> _mesh;
    std::vector<Engine::Vec3> _sampled;
    // The vertices of sampled point k are _vertices[_firstVertex[k] .. _firstVertex[k + 1]).
    std::vector<uint32_t> _firstVertex, _vertices;
    // Only while capturing, per vertex: the listed point it is the first corner of, and one of a triangle it
    // is in (none: the largest value).
    std::vector<uint32_t> _listedAs, _nearby;
    std::vector<Engine::Color> _original;
    size_t _lastCount = 0;
    size_t _lickedCount = 0;
    bool _captured = false;
    bool _unusable = false;
};
