/*
 * Runs a level from its first frame to its first touch: it finds the player, announces the load,
 * then waits for OnFirstTouch to announce the start. The two finished states are not set here; the
 * level manager sets them and raises their events through the same RaiseLevelEvent.
 */
#include "Managers/Level.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/Log.h"
#include "Platform/Scene/SceneObject.h"

namespace Game::Scripts::Play {

using Velmora::EventBroadcastSystem::Events::GameEvent;

void RaiseLevelEvent(const Engine::Ref<GameEvent>& levelEvent, const char* eventName,
                     const Engine::Component& level) {
    if (!levelEvent) {
        Engine::Log::Error("{}: the level event '{}' is not set", level.Describe(), eventName);
        return;
    }
    levelEvent->Raise();
}

void Level::OnFirstFrame() {
    state = State::NotLoaded;
    FindPlayer();
    // Player and state are both set before the event goes out, so a listener can already read
    // player(), and an OnFirstTouch called from it is not refused.
    state = State::Loaded;
    RaiseLevelEvent(levelEvents.onLevelLoad, "onLevelLoad", *this);
}

namespace {

// Pre-order over the active objects under `object`: the first component the registry's `type` accepts.
Player* FindActive(const Engine::SceneObject& object, const Engine::TypeInfo& type,
                   const Engine::Object*& found) {
    // An inactive object rules out its whole subtree, so its children need no visit.
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& component : object.Components())
        if (void* typed = type.fromObject(component.get()); typed && !component->IsDestroying()) {
            // Player is only declared here, so the compiler cannot convert it to its engine base.
            // The search therefore hands back the same component twice: as the typed pointer and,
            // in `found`, as the engine object that FindPlayer needs to build the Ref.
            found = component.get();
            return static_cast<Player*>(typed);
        }
    for (const auto& child : object.Children())
        if (Player* player = FindActive(*child, type, found)) return player;
    return nullptr;
}

} // namespace

void Level::FindPlayer() {
    _player = {};
    // A program built without the kit has no player type, and so no player.
    const Engine::TypeInfo* playerType = Engine::TypeRegistry::Find("Player");
    if (!playerType) return;
    const Engine::Object* object = nullptr;
    if (Player* found = FindActive(sceneObject(), *playerType, object))
        _player = Engine::Ref<Player>::FromRegistered(found, *object);
}

void Level::OnFirstTouch() {
    // Repeated touches, and touches before loading or after the end, change nothing and raise
    // nothing.
    if (state != State::Loaded) return;
    state = State::Started;
    RaiseLevelEvent(levelEvents.onLevelStart, "onLevelStart", *this);
}

} // namespace Game::Scripts::Play

using Game::Scripts::Play::Level;
using Game::Scripts::Play::LevelEvents;

VELMORA_ENUM(Level::State, {{"NotLoaded", 0}, {"Loaded", 1}, {"Started", 2}, {"Succeed", 3}, {"Failed", 4}});

VELMORA_REGISTER(LevelEvents) {
    type.Field("onLevelLoad", &LevelEvents::onLevelLoad)
        .Field("onLevelUnload", &LevelEvents::onLevelUnload)
        .Field("onLevelStart", &LevelEvents::onLevelStart)
        .Field("onLevelSuccess", &LevelEvents::onLevelSuccess)
        .Field("onLevelFail", &LevelEvents::onLevelFail);
}

// `state` has no entry here; content sees only whether the level is finished.
VELMORA_REGISTER(Level) {
    type.Base<Engine::ScriptComponent>()
        .Field("levelEvents", &Level::levelEvents)
        .Method<&Level::OnFirstTouch>("OnFirstTouch")
        .Property("IsFinished", &Level::IsFinished);
}
