/*
 * Shows the scene's candy in an inspector panel: its stage, the points and pieces left, and the
 * needle. AddCandyPanel hands over DrawCandy, which looks the Crack component up anew on each
 * call, so nothing is kept between draws or levels. Without VELMORA_INSPECTOR, AddCandyPanel is an
 * empty function and callers need no #ifdef.
 */
#include "CandyInspectorPanel.h"

#ifdef VELMORA_INSPECTOR
#include <imgui.h>

#include "Gameplay/Candy/Crack.h"
#include "Platform/Inspector/InspectorOverlay.h"
#include "Platform/Runtime/World.h"
#ifdef VELMORA_LEVELGEN
#include "TuningSaver.h"
#endif

namespace Candy {
namespace {

const char* StageName(Progress progress) {
    switch (progress) {
    case Progress::lick:
        return "lick";
    case Progress::crack:
        return "crack";
    case Progress::end:
        return "end";
    }
    // Reached only by a value outside the three stages. The switch has no default, so a compiler
    // that warns of unhandled enumerators points here when a stage is added.
    return "?";
}

void DrawCandy(Engine::World&) {
    const Engine::Ref<Crack> crack = Engine::FindComponent<Crack>();
    if (!crack) {
        ImGui::TextDisabled("No candy in the scene");
        return;
    }
    ImGui::Text("stage %s", crack->stageController ? StageName(crack->stageController->progress) : "(none)");
    ImGui::Text("points left %zu", crack->test ? crack->test->points.size() : size_t{0});
    ImGui::Text("pieces left %zu", crack->Pieces().size());
    ImGui::Text("needle %s", crack->GoodToGo() ? "ready" : "not ready");
}

} // namespace

void AddCandyPanel(Engine::InspectorOverlay& inspector) {
    inspector.Panels().AddPanel("Candy", &DrawCandy);
#ifdef VELMORA_LEVELGEN
    // The levels are generated: what is saved of them goes into their tuning files, which the generator keeps.
    inspector.Panels().Saver().AddRedirect(&Velmora::LevelGen::TuningSaver::Save);
#endif
}

} // namespace Candy
#else
namespace Candy {
void AddCandyPanel(Engine::InspectorOverlay&) {}
} // namespace Candy
#endif
