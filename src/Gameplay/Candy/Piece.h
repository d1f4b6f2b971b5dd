#pragma once
// One breakable outer piece of the candy. It listens to the crack broadcaster while it is enabled; when the
// broadcast names its own scene object it drops under physics and is removed 1.5 seconds of game time later.
//
// It subscribes when enabled rather than on its first frame, so the order of first frames between the candy
// controller and the pieces does not matter: enabling runs when the level template is instantiated, before
// any first frame (and before anything can crack it), and again whenever the controller shows a hidden piece.
#include "Gameplay/Candy/CrackManager.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Scene/ScriptComponent.h"

class Piece : public Engine::ScriptComponent {
public:
    static constexpr float HideDelaySeconds = 1.5f;

    bool Cracked() const { return _cracked; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void CrackManager_OnChange(const Engine::Ref<Engine::SceneObject>& piece);
    CrackManager::CrackIt Callback() { return CrackManager::Callback<&Piece::CrackManager_OnChange>(*this); }

    Engine::Ref<CrackManager> crackManager;
    Engine::Ref<Engine::Rigidbody> rigid;
    // A piece broken twice while it falls is already on its way out.
    bool _cracked = false;
};
