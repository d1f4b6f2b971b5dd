#pragma once
// Watches the candy and tells how far the level has come, for the progress bar and the feedback: one number
// from 0 to 1 (the licked share of the outline fills 0 .. lickShare, the cracked share of the pieces the
// rest), raised as a float event whenever it changes, and a game event for every piece that breaks. It only
// reads the candy controller, its sampler and its pieces; it changes nothing of them.
#include <cstddef>
#include <vector>

#include "Framework/Events/FloatEvent.h"
#include "Framework/Events/GameEvent.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/Piece.h"
#include "Platform/Scene/ScriptComponent.h"

class CandyProgress : public Engine::ScriptComponent {
public:
    Engine::Ref<Crack> crack;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::FloatEvent> onProgressChange;
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> onPieceCracked;
    // The part of the bar the lick stage fills.
    float lickShare = 0.5f;

    // The level's progress as last seen, 0 to 1.
    float Progress() const { return _progress; }

protected:
    void OnFrame() override;

private:
    float LickedShare() const;
    // Counts the broken pieces (a piece already gone counts as broken).
    size_t CrackedCount() const;

    std::vector<Engine::Ref<Piece>> _pieces;
    bool _piecesFound = false;
    size_t _cracked = 0;
    float _progress = 0;
    bool _told = false;
};
