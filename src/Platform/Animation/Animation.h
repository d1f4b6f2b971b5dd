#pragma once
// Plays AnimationClips on this object and its descendants. Play switches to a clip at once; CrossFade fades
// the named clip's weight up to 1 and every other clip's down to 0 over the given seconds. Where the playing
// weights add up to less than 1 the rest of the pose is the transform's own. Sampling runs late in step 5
// (an execution order of 1000), after game code has moved things, on game time; disabling the component
// freezes it.
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Math/Vec4.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

class Animation final : public ScriptComponent {
public:
    // The clip Play() without a name plays; it need not be listed in `clips`.
    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    // Play the default clip / the clip of that asset name from the start, stopping the others. False (and a
    // warning) when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Play(name) for response lists.
    void PlayClip(const std::string& name) { Play(name); }
    // Fades `name` in and every other clip out over `seconds` (at once when seconds <= 0).
    void CrossFade(const std::string& name, float seconds);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // The clip's current blend weight, 0 when it is not playing.
    float Weight(const std::string& name) const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct Binding {
        std::string path;
        Ref<Transform> target;
        Vec3 position, scale;
        Vec4 rotation;
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };
    struct State {
        const AnimationClip* clip = nullptr;
        Ref<AnimationClip> handle;
        float time = 0;
        float weight = 0;
        float targetWeight = 0;
        float fadeSpeed = 0;
        bool playing = false;
        bool finishing = false;       // a Once clip that reached its end: this frame's pose is its last
        std::vector<size_t> bindings; // per track
    };

    State* Find(const std::string& name);
    const State* Find(const std::string& name) const;
    void EnsureStates();
    bool StatesMatchClips() const;
    size_t BindingFor(const std::string& path);
    void Advance(float deltaTime);
    void Apply();

    std::vector<State> _states;
    std::vector<Binding> _bindings;
    // Binding index by path: clips may hold many tracks, and a search per track would make binding them
    // quadratic.
    std::unordered_map<std::string, size_t> _bindingByPath;
    size_t _missingPaths = 0;
};

} // namespace Engine
