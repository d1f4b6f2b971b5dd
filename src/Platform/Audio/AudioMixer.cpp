/*
 * Resolves a mixer's group tree by name once, then computes gains by index. OnLoaded fills
 * _parentOf and _levelOf, which run parallel to groups and hold -1 where there is no parent or
 * parameter. GroupGain climbs those links and reads parameter values live, so a SetFloat needs no
 * rebinding. Adding, removing or reordering groups or parameters needs another OnLoaded, because
 * the links are plain indices.
 */
#include "Platform/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/Decibels.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Engine {

void AudioMixer::OnLoaded() {
    const int count = static_cast<int>(groups.size());
    _parentOf.assign(groups.size(), -1);
    _levelOf.assign(groups.size(), -1);
    for (int i = 0; i < count; ++i) {
        const AudioMixerGroup& group = groups[static_cast<size_t>(i)];
        if (!group.parent.empty()) {
            // An unknown parent leaves -1 here, so after the error the group simply acts as a top
            // group.
            _parentOf[static_cast<size_t>(i)] = FindGroup(group.parent);
            if (_parentOf[static_cast<size_t>(i)] < 0)
                Log::Error("AudioMixer '{}': group '{}' names an unknown parent '{}'", Label(), group.name,
                           group.parent);
        }
        if (!group.volumeParameter.empty()) {
            _levelOf[static_cast<size_t>(i)] = FindParameter(group.volumeParameter);
            if (_levelOf[static_cast<size_t>(i)] < 0)
                Log::Error("AudioMixer '{}': group '{}' names an unknown parameter '{}'", Label(), group.name,
                           group.volumeParameter);
        }
    }
    // A loop of parents would make every gain lookup walk forever; cut it where it closes.
    for (int i = 0; i < count; ++i) {
        // A chain without a loop reaches -1 within count steps, so an index left after count + 1
        // steps means the chain loops. With two groups naming each other, the walk from 0 goes 1,
        // 0, 1 and group 0 is cut; the walk from 1 then goes 0, -1 and passes.
        int at = i;
        for (int steps = 0; at >= 0 && steps <= count; ++steps)
            at = _parentOf[static_cast<size_t>(at)];
        if (at >= 0) {
            Log::Error("AudioMixer '{}': group '{}' is its own ancestor; it is made a top group", Label(),
                       groups[static_cast<size_t>(i)].name);
            _parentOf[static_cast<size_t>(i)] = -1;
        }
    }
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const int index = FindParameter(name);
    if (index < 0) {
        WarnOnce(name, "is not an exposed parameter");
        return false;
    }
    // A NaN or infinity stored here would spread into the gain of every group below the one using
    // it.
    if (!std::isfinite(value)) {
        WarnOnce(name, "was given a value that is not finite; it keeps its last value");
        return false;
    }
    parameters[static_cast<size_t>(index)].value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const int index = FindParameter(name);
    if (index < 0) return false;
    value = parameters[static_cast<size_t>(index)].value;
    return true;
}

int AudioMixer::FindGroup(std::string_view name) const {
    // A mixer without groups has no first group, so even the empty name gives -1 then.
    if (name.empty()) return groups.empty() ? -1 : 0;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name) return static_cast<int>(i);
    return -1;
}

// Multiplies linear levels from the group up to its top ancestor: 0.5 under a parent at 0.5 gives
// 0.25. An index of -1 skips the loop and returns 1.
float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    // Bound the walk by the group count, so a mixer whose tree was never checked still ends.
    for (size_t steps = 0;
         group >= 0 && static_cast<size_t>(group) < _parentOf.size() && steps < groups.size(); ++steps) {
        const int level = _levelOf[static_cast<size_t>(group)];
        // The parameter list is public and may have shrunk since the links were made, so the index
        // is checked again.
        if (level >= 0 && static_cast<size_t>(level) < parameters.size())
            gain *= DecibelsToLinear(parameters[static_cast<size_t>(level)].value);
        group = _parentOf[static_cast<size_t>(group)];
    }
    return gain;
}

int AudioMixer::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Only the name is remembered, so a name already warned about stays silent even when the second
// problem is a different one.
void AudioMixer::WarnOnce(std::string_view name, std::string_view problem) {
    // Setters call every frame; one line per name says it without flooding the log.
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
    _warned.emplace_back(name);
    Log::Warning("AudioMixer '{}': parameter '{}' {}", Label(), name, problem);
}

std::string AudioMixer::Label() const {
    return !ResourcePath().empty() ? ResourcePath() : !Name().empty() ? Name() : std::string("(unnamed)");
}

VELMORA_REGISTER(AudioMixerGroup) {
    type.Field("name", &AudioMixerGroup::name)
        .Field("parent", &AudioMixerGroup::parent)
        .Field("volumeParameter", &AudioMixerGroup::volumeParameter);
}

VELMORA_REGISTER(AudioMixerParameter) {
    type.Field("name", &AudioMixerParameter::name).Field("value", &AudioMixerParameter::value);
}

// These strings are the field names a mixer asset uses in its content.
VELMORA_REGISTER(AudioMixer) {
    type.Base<DataAsset>().Field("groups", &AudioMixer::groups).Field("parameters", &AudioMixer::parameters);
}

} // namespace Engine
