#pragma once
// A settings asset found in the resources under its type's simple name ("GameSettings").
#include "Platform/Content/DataAsset.h"
#include "Platform/Content/Resources.h"

namespace Velmora::Settings {

template <typename T> class BaseSettings : public Engine::DataAsset {
public:
    // Asks the resources on every access; empty (and an error logged) when the asset is missing.
    static Engine::Ref<T> Current() { return Engine::Resources::Load<T>(Engine::TypeNameOf<T>()); }

protected:
    BaseSettings() = default;
};

} // namespace Velmora::Settings
