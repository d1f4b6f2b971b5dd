#pragma once
// A named data object authored as a JSON file under assets/Resources and shared by reference. The engine owns
// it for the whole run; runtime state (listener lists, say) is never written back.
#include <string>

#include "Platform/Objects/Object.h"

namespace Engine {

class DataAsset : public Object {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The resource path it was loaded from ("Events/LevelLoaded"); empty for assets made in code.
    const std::string& ResourcePath() const { return _resourcePath; }

    // Called once its fields are read.
    virtual void OnLoaded() {}

protected:
    DataAsset() = default;

private:
    friend class ResourceCache;
    friend class ContentLoader;
    std::string _name;
    std::string _resourcePath;
};

} // namespace Engine
