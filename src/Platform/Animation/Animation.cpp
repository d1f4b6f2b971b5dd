/*
 * Blends the clips playing on one object by weight. Play and CrossFade first bring the state list
 * in line with the clips, then set times, weights and target weights. On a frame, Advance moves
 * weights and times, Apply sums the sampled tracks into bindings shared by path and writes the
 * results to the transforms, and clips that ended are stopped last. States refer to bindings by
 * index, so both lists are rebuilt together.
 */
#include "Platform/Animation/Animation.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Runtime/Time.h"

namespace Engine {
namespace {

Vec4 AsVec4(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Weighted sums of quaternions only blend when they lie in the same hemisphere.
void AddRotation(Vec4& sum, Quat rotation, float weight) {
    Vec4 q = AsVec4(rotation);
    // q and -q are the same rotation, so the flip changes only how the sum adds up. An all-zero
    // sum gives a dot of 0 and takes the first rotation as it is.
    if (Vec4::Dot(sum, q) < 0) q = q * -1.0f;
    sum = sum + q * weight;
}

} // namespace

// Walks the clips in the order EnsureStates adds them: the default first, then the listed ones,
// skipping empty entries and the default. With clip A and clips {A, empty, B} it expects the
// states A, B.
bool Animation::StatesMatchClips() const {
    size_t expected = clip ? 1 : 0;
    for (const Ref<AnimationClip>& listed : clips)
        if (listed && listed != clip) ++expected;
    // Equal sizes also keep the indexing below within _states.
    if (_states.size() != expected) return false;
    size_t i = 0;
    if (clip && _states[i++].handle != clip) return false;
    for (const Ref<AnimationClip>& listed : clips)
        if (listed && listed != clip && _states[i++].handle != listed) return false;
    return true;
}

// Clips that animate the same path get the same binding, which is what lets Apply mix them. A
// missing target still gets a binding, so a state's indices stay parallel to its clip's tracks;
// Apply skips it.
size_t Animation::BindingFor(const std::string& path) {
    if (auto found = _bindingByPath.find(path); found != _bindingByPath.end()) return found->second;
    Binding binding;
    binding.path = path;
    Transform* target = path.empty() ? &transform() : transform().Find(path);
    // A few missing paths are named; a clip of thousands of them must not become thousands of lines.
    constexpr size_t NamedMissingPaths = 8;
    // The count rises only for a missing target. The eighth one makes it 8, so that warning is the
    // last and carries the note.
    if (!target && _missingPaths++ < NamedMissingPaths)
        Log::Warning("Animation: {} has no child '{}' to animate{}", Describe(), QuotedText::Of(path),
                     _missingPaths == NamedMissingPaths ? " (further missing paths are not named)" : "");
    binding.target = Ref<Transform>(target);
    _bindings.push_back(std::move(binding));
    _bindingByPath.emplace(path, _bindings.size() - 1);
    return _bindings.size() - 1;
}

// Built again only when the clip list changes, so steady frames allocate nothing.
void Animation::EnsureStates() {
    if (StatesMatchClips()) return;
    // This also drops times and weights: after a change to the clip list, the next Play or
    // CrossFade starts with nothing playing.
    _states.clear();
    _bindings.clear();
    _bindingByPath.clear();
    _missingPaths = 0;
    auto add = [&](const Ref<AnimationClip>& handle) {
        State state;
        state.handle = handle;
        state.clip = handle.TryGet();
        for (const TransformTrack& track : state.clip->tracks)
            state.bindings.push_back(BindingFor(track.path));
        _states.push_back(std::move(state));
    };
    if (clip) add(clip);
    for (const Ref<AnimationClip>& listed : clips)
        if (listed && listed != clip) add(listed);
}

Animation::State* Animation::Find(const std::string& name) {
    EnsureStates();
    for (State& state : _states)
        if (state.handle && state.clip->Name() == name) return &state;
    return nullptr;
}

// Does not rebuild the states, so it finds nothing before the first Play or CrossFade.
const Animation::State* Animation::Find(const std::string& name) const {
    for (const State& state : _states)
        if (state.handle && state.clip->Name() == name) return &state;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning("Animation: {} has no default clip to play", Describe());
        return false;
    }
    // The default clip's state is first in the list, so Find picks it even when a listed clip has
    // the same name.
    return Play(clip->Name());
}

bool Animation::Play(const std::string& name) {
    State* chosen = Find(name);
    if (!chosen) {
        Log::Warning("Animation: {} has no clip named '{}'", Describe(), name);
        return false;
    }
    for (State& state : _states)
        state.playing = state.finishing = false, state.weight = state.targetWeight = 0;
    chosen->playing = true;
    chosen->time = 0;
    chosen->weight = chosen->targetWeight = 1;
    return true;
}

void Animation::CrossFade(const std::string& name, float seconds) {
    if (seconds <= 0) {
        Play(name);
        return;
    }
    State* chosen = Find(name);
    if (!chosen) {
        Log::Warning("Animation: {} has no clip named '{}'", Describe(), name);
        return;
    }
    for (State& state : _states) {
        if (&state == chosen || !state.playing) continue;
        state.targetWeight = 0;
        // The speed comes from the present weight, so a clip already half faded still takes the
        // full time: 0.6 over 0.3 s falls by 2 per second.
        state.fadeSpeed = state.weight / seconds;
    }
    // A clip that is already playing keeps its time and weight, so fading back to it does not make
    // the pose jump.
    if (!chosen->playing) {
        chosen->playing = true;
        chosen->finishing = false;
        chosen->time = 0;
        chosen->weight = 0;
    }
    chosen->targetWeight = 1;
    chosen->fadeSpeed = (1 - chosen->weight) / seconds;
}

void Animation::Stop() {
    for (State& state : _states)
        state.playing = state.finishing = false, state.weight = state.targetWeight = 0;
}

bool Animation::IsPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const State& state) { return state.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const State* state = Find(name);
    return state && state->playing;
}

float Animation::Weight(const std::string& name) const {
    const State* state = Find(name);
    return state && state->playing ? state->weight : 0;
}

void Animation::OnFirstFrame() {
    if (playAutomatically && clip) Play();
}

void Animation::Advance(float deltaTime) {
    for (State& state : _states) {
        if (!state.playing || !state.handle) continue;
        state.weight = Scalar::MoveTowards(state.weight, state.targetWeight, state.fadeSpeed * deltaTime);
        // Testing the target as well keeps a clip that has just begun fading in from weight 0 from
        // being stopped.
        if (state.targetWeight == 0 && state.weight <= 0) {
            state.playing = false;
            continue;
        }
        state.time += deltaTime;
        // Only marked here, because Apply skips states that are not playing and the last pose
        // would be lost.
        if (state.clip->wrapMode == WrapMode::Once && state.time >= state.clip->Length())
            state.finishing = true;
    }
}

void Animation::Apply() {
    for (Binding& binding : _bindings) {
        binding.position = binding.scale = {};
        binding.rotation = {};
        binding.positionWeight = binding.rotationWeight = binding.scaleWeight = 0;
    }
    for (const State& state : _states) {
        if (!state.playing || state.weight <= 0 || !state.handle) continue;
        const float clipTime = state.clip->WrapTime(state.time);
        const float w = state.weight;
        for (size_t i = 0; i < state.clip->tracks.size(); ++i) {
            const TransformTrack& track = state.clip->tracks[i];
            Binding& binding = _bindings[state.bindings[i]];
            const TransformPose pose = track.Sample(clipTime);
            // Each channel has its own weight, since a track may animate position but not rotation
            // or scale.
            if (track.position) binding.position += pose.position * w, binding.positionWeight += w;
            if (track.rotation) AddRotation(binding.rotation, pose.rotation, w), binding.rotationWeight += w;
            if (track.scale) binding.scale += pose.scale * w, binding.scaleWeight += w;
        }
    }
    for (Binding& binding : _bindings) {
        Transform* target = binding.target.TryGet();
        if (!target) continue;
        // Weights of 1 or more are averaged: two clips at 0.8 sum to 1.6 and are divided by it.
        // Below 1 the transform fills the rest, so at 0.25 it gives 0.75 of its present position.
        if (const float w = binding.positionWeight; w > 0)
            target->SetLocalPosition(w >= 1 ? binding.position / w
                                            : binding.position + target->LocalPosition() * (1 - w));
        if (const float w = binding.scaleWeight; w > 0)
            target->SetLocalScale(w >= 1 ? binding.scale / w
                                         : binding.scale + target->LocalScale() * (1 - w));
        if (const float w = binding.rotationWeight; w > 0) {
            Vec4 sum = binding.rotation;
            if (w < 1) AddRotation(sum, target->LocalRotation(), 1 - w);
            target->SetLocalRotation(Quat{sum.x, sum.y, sum.z, sum.w}); // normalised by the transform
        }
    }
}

void Animation::OnFrame() {
    if (_states.empty()) return;
    Advance(Time::DeltaTime());
    Apply();
    // Runs after Apply, so a finished clip's last pose has been written and the transforms keep
    // it.
    for (State& state : _states)
        if (state.finishing) state.playing = state.finishing = false, state.weight = state.targetWeight = 0;
}

VELMORA_REGISTER(Animation) {
    type.Base<ScriptComponent>()
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method<&Animation::PlayClip>("PlayClip")
        .Method<&Animation::Stop>("Stop")
        .ExecutionOrder(1000);
}

} // namespace Engine
