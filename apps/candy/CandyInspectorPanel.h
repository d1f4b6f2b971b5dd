#pragma once
// The inspector's panel of the candy game: the stage and what is left to lick and to crack.
namespace Engine {
class InspectorOverlay;
}

namespace Candy {

void AddCandyPanel(Engine::InspectorOverlay& inspector);

} // namespace Candy
