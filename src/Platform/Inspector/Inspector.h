#pragma once
// The development inspector's panels, drawn with Dear ImGui over the running game: the scene tree with a
// search box, the selected object's components and their fields (through the reflection registry: numbers,
// booleans, texts, vectors, colours and each object's transform can be edited and apply at once, and Save writes
// them into their content files; references and response lists are shown), the frame's timings as a small graph with the counts of objects and draw calls, and panels the game
// adds. Nothing here runs while it is closed. Development builds on the desktop only.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Authoring/EditSaver.h"
#include "Platform/Inspector/EventLog.h"
#include "Platform/Objects/ObjectId.h"

namespace Engine {

class World;
class SceneObject;
class Component;
class Transform;
struct TypeInfo;

class Inspector {
public:
    // A panel of the game's own (its name is the window's title).
    void AddPanel(std::string name, std::function<void(World&)> draw);
    // Between ImGui's NewFrame and Render.
    void Draw(World& world, float frameSeconds);
    // Shows `object` in the Object panel, as a click on it in the scene tree does.
    void Select(const SceneObject& object);
    // Writes the edited fields back into their content files (the Object panel's Save button).
    EditSaver& Saver() { return _saver; }
    // Every game event raised while the inspector is open (the Events panel).
    EventLog& Events() { return _events; }

private:
    void DrawSceneTree(World& world);
    void DrawObject(const SceneObject& object);
    bool Matches(const SceneObject& object) const;
    void DrawSelected();
    void DrawFields(Component& component, const TypeInfo& type);
    void DrawTransform(Transform& transform);
    void DrawSave();
    void DrawTimings(World& world, float frameSeconds);
    void DrawEvents();

    ObjectId _selected;
    std::array<char, 64> _search{};
    // The last frames' times: the whole frame (as the backend measured it), then game logic, physics and
    // rendering.
    static constexpr size_t Samples = 120;
    std::array<std::array<float, Samples>, 4> _phaseMs{};
    size_t _nextSample = 0;
    std::vector<std::pair<std::string, std::function<void(World&)>>> _panels;
    EditSaver _saver;
    EventLog _events;
    std::string _saveResult;
};

} // namespace Engine
