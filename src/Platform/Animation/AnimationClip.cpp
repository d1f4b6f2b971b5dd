/*
 * Maps a playing time to a clip time and blends a track's keys into a pose at that time. WrapTime
 * folds or clamps by the wrap mode, and Sample then finds the two keys around the time it is
 * given. Sample's search and Length's use of the last key both need keys in ascending time.
 * OnLoaded establishes that order, so a clip whose tracks are filled in code must supply sorted
 * keys or call it.
 */
#include "Platform/Animation/AnimationClip.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"

namespace Engine {

TransformPose TransformTrack::Sample(float time) const {
    if (keys.empty()) return {};
    auto pose = [](const TransformKey& key) {
        return TransformPose{key.position, Quat::Euler(key.rotation), key.scale};
    };
    // Written as a negation so that a NaN time takes the first key. Past these two exits the time
    // lies strictly inside the keys, so the search below finds neither the first key nor the end,
    // and `next - 1` is valid.
    if (!(time > keys.front().time)) return pose(keys.front());
    if (time >= keys.back().time) return pose(keys.back());
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TransformKey& k) { return t < k.time; });
    const TransformKey& to = *next;
    const TransformKey& from = *(next - 1);
    const float span = to.time - from.time;
    // Keys at 1 and 3 with a time of 1.5 give 0.5 / 2 = 0.25.
    const float s = span > 0 ? (time - from.time) / span : 1;
    return {Vec3::LerpUnclamped(from.position, to.position, s),
            Quat::Euler(Vec3::LerpUnclamped(from.rotation, to.rotation, s)),
            Vec3::LerpUnclamped(from.scale, to.scale, s)};
}

float AnimationClip::Length() const {
    // An explicit length wins even over later keys: with length 2 and a last key at 3, time wraps
    // or clamps at 2.
    if (length > 0) return length;
    float last = 0;
    for (const TransformTrack& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    return last;
}

float AnimationClip::WrapTime(float playingTime) const {
    const float clipLength = Length();
    switch (wrapMode) {
    case WrapMode::Loop:
        return Scalar::Repeat(playingTime, clipLength);
    case WrapMode::PingPong:
        return Scalar::PingPong(playingTime, clipLength);
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    // Once and ClampForever give the same clip time: 5 in a clip of length 2 becomes 2. Whatever
    // else sets them apart is not decided here.
    return Scalar::Clamp(playingTime, 0.0f, clipLength);
}

void AnimationClip::OnLoaded() {
    // Stable, so keys sharing a time keep their authored order. With A and B both at 1, a time
    // just past 1 blends from B, which makes an instant jump from A to B possible.
    for (TransformTrack& track : tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
}

VELMORA_ENUM(WrapMode, {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3}});

VELMORA_REGISTER(TransformKey) {
    type.Field("time", &TransformKey::time)
        .Field("position", &TransformKey::position)
        .Field("rotation", &TransformKey::rotation)
        .Field("scale", &TransformKey::scale);
}

VELMORA_REGISTER(TransformTrack) {
    type.Field("path", &TransformTrack::path)
        .Field("position", &TransformTrack::position)
        .Field("rotation", &TransformTrack::rotation)
        .Field("scale", &TransformTrack::scale)
        .Field("keys", &TransformTrack::keys);
}

VELMORA_REGISTER(AnimationClip) {
    type.Base<DataAsset>()
        .Field("length", &AnimationClip::length)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Field("tracks", &AnimationClip::tracks);
}

} // namespace Engine
