#pragma once
// A mixer asset: groups in a tree and exposed parameters by name.
//   {"asset": "AudioMixer", "fields": {
//     "groups": [{"name": "Master", "volumeParameter": "MasterVolume"},
//                {"name": "Effects", "parent": "Master", "volumeParameter": "EffectsVolume"}],
//     "parameters": [{"name": "MasterVolume", "value": 0}, {"name": "EffectsVolume", "value": 0}]}}
// A group's gain is the product of its own level and its ancestors'. Parameters that no group names are
// kept and readable but change nothing audible. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Audio/AudioMixerGroup.h"
#include "Platform/Audio/AudioMixerParameter.h"
#include "Platform/Content/DataAsset.h"

namespace Engine {

class AudioMixer : public DataAsset {
public:
    std::vector<AudioMixerGroup> groups;
    std::vector<AudioMixerParameter> parameters;

    // Checks the tree and binds groups to their parents and parameters; problems are logged naming the mixer.
    void OnLoaded() override;

    // False (and a warning, once per name) when no parameter has that name, or when `value` is not finite.
    bool SetFloat(std::string_view name, float value);
    // False when no parameter has that name; `value` is left alone then.
    bool GetFloat(std::string_view name, float& value) const;

    // Index of the group with that name; -1 when none. An empty name is the first group.
    int FindGroup(std::string_view name) const;
    // Linear gain of a group through its ancestors; 1 for -1 or an unknown index.
    float GroupGain(int group) const;

private:
    int FindParameter(std::string_view name) const;
    void WarnOnce(std::string_view name, std::string_view problem);
    std::string Label() const;

    std::vector<int> _parentOf;
    std::vector<int> _levelOf;
    std::vector<std::string> _warned;
};

} // namespace Engine
