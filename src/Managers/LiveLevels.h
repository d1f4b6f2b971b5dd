#pragma once
// While content reloads into the running game (development builds), the level being played follows its
// template: a new template of the current level, or a reloaded scene, brings the same level back at the same
// index, with the stored progress untouched.
namespace Velmora::Managers {

class LiveLevels {
public:
    // Subscribes to the current world's content reloader; does nothing where none runs.
    static void Follow();
};

} // namespace Velmora::Managers
