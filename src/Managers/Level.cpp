#include "Managers/Level.h"

#include "Platform/Log/Log.h"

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
    state = State::Loaded;
    RaiseLevelEvent(levelEvents.onLevelLoad, "onLevelLoad", *this);
}

void Level::OnFirstTouch() {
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

VELMORA_REGISTER(Level) {
    type.Base<Engine::ScriptComponent>()
        .Field("levelEvents", &Level::levelEvents)
        .Method("OnFirstTouch", &Level::OnFirstTouch)
        .Property("IsFinished", &Level::IsFinished);
}
