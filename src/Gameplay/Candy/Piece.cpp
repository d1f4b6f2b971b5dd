/*
 * Turns a broadcast naming this object into a fall: the handler frees the kinematic body and
 * schedules the object's destruction, using the broadcaster looked up at creation.
 */
#include "Gameplay/Candy/Piece.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

void Piece::OnCreate() {
    crackManager = &CrackManager::Instance();
}

void Piece::OnEnable() {
    rigid = GetComponent<Engine::Rigidbody>();
    if (crackManager) crackManager->SubscribeOnChange(Callback());
}

void Piece::OnDisable() {
    // The broadcaster may already be gone when the whole world is torn down.
    if (crackManager) crackManager->UnsubscribeOnChange(Callback());
}

void Piece::CrackManager_OnChange(const Engine::Ref<Engine::SceneObject>& piece) {
    // Broadcasts can name other pieces, so the address is compared; a repeat for this one returns
    // before a second removal is scheduled.
    if (piece != &sceneObject() || _cracked) return;
    _cracked = true;
    // A body added after the piece was enabled still counts.
    if (!rigid) rigid = GetComponent<Engine::Rigidbody>();
    // Clearing this flag is also what PieceTumble waits for before it lifts and launches the
    // piece.
    if (rigid)
        rigid->kinematic = false;
    else
        Engine::Log::Error("Piece {} has no Rigidbody, so it cannot fall; it is removed where it stands",
                           sceneObject().Path());
    Engine::Destroy(Engine::Ref<Engine::SceneObject>(&sceneObject()), HideDelaySeconds);
}

// Only warns and changes nothing; the missing body is tested first, so the flag is read only from
// one that exists.
void Piece::OnValidate() {
    const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>();
    if (!body)
        Engine::Log::Warning("{}: a piece needs a Rigidbody to fall when it is cracked", Describe());
    else if (!body->kinematic)
        Engine::Log::Warning("{}: the piece's Rigidbody is not kinematic, so it falls as soon as it is shown",
                             Describe());
}

VELMORA_REGISTER(Piece) {
    type.Base<Engine::ScriptComponent>();
}
