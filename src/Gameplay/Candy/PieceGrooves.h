#pragma once
// The pieces carry away their share of the stamped groove: while the intact disc shows, each share takes the
// colours the disc's groove has at the same places (licked or not), so that the shape the player traced is
// still there, in the same colours, when the pieces take the disc's place, and breaks with them.
//
// A share's triangles each lie within one triangle of the disc's groove (they were cut from it), so giving
// every corner the groove's colour at its place makes the share look exactly as that stretch of the groove.
// The meshes are shared assets, so their own colours are put back when the pieces go.
#include <array>
#include <cstdint>
#include <vector>

#include "Gameplay/Candy/LickedOutline.h"
#include "Platform/Math/Color.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Scene/ScriptComponent.h"

class PieceGrooves : public Engine::ScriptComponent {
public:
    // The disc's groove, and the pieces' shares of it (their meshes lie in this object's plane, as the
    // groove's lies in the disc's).
    Engine::Ref<LickedOutline> outline;
    std::vector<Engine::Ref<Engine::MeshHolder>> grooves;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    // Where each share's corner lies on the groove: three of its vertices and their weights.
    struct Source {
        std::array<uint32_t, 3> corners{};
        std::array<float, 3> weights{};
    };
    struct Share {
        Engine::Ref<Engine::Mesh> mesh;
        std::vector<Source> sources;
        std::vector<Engine::Color> original;
    };

    // False when the groove or a share cannot be read; the shares keep their own colours then.
    bool Capture(const Engine::Mesh& groove);
    void Paint(const Engine::Mesh& groove);
    void Restore();

    std::vector<Share> _shares;
    uint64_t _paintedVersion = 0;
    bool _captured = false;
    bool _unusable = false;
};
