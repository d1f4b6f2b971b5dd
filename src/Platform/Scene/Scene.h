#pragma once
// A loaded scene: an ordered list of root objects. The engine keeps one active scene and one scene of
// objects kept across loads.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // -1 for scenes not in the build list (the kept-objects scene, scenes made in code).
    int BuildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    std::vector<std::unique_ptr<SceneObject>>& MutableRoots() { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace Engine
