#pragma once
// Keyframed transform motion, shared as a data asset. Each track drives one transform (the animated object
// itself, or a descendant by path "Arm/Hand") through keys of local position, Euler rotation and scale,
// interpolated linearly; a track animates only the channels it names.
//   {"asset": "AnimationClip", "fields": {"wrapMode": "Loop", "tracks": [{"path": "", "scale": false,
//     "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 1, 0], "rotation": [0, 90,
//     0]}]}]}}
#include <string>
#include <vector>

#include "Platform/Content/DataAsset.h"
#include "Platform/Content/Record.h"
#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

// Once stops at the end (the last pose stays); ClampForever holds the last pose and keeps playing.
enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

struct TransformKey {
    VELMORA_RECORD;
    float time = 0;
    Vec3 position;
    // Euler angles in degrees; interpolated per angle, so a key pair 0 -> 360 turns a full circle.
    Vec3 rotation;
    Vec3 scale = Vec3::One();
};

struct TransformPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
};

struct TransformTrack {
    VELMORA_RECORD;
    std::string path;
    bool position = true;
    bool rotation = true;
    bool scale = true;
    std::vector<TransformKey> keys;

    // The pose at `time`, holding the first and last keys outside them. A track without keys gives the
    // identity.
    TransformPose Sample(float time) const;
};

class AnimationClip final : public DataAsset {
public:
    // Seconds; 0 means the time of the last key.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformTrack> tracks;

    float Length() const;
    // The clip time for a playing time, by the wrap mode.
    float WrapTime(float playingTime) const;
    void OnLoaded() override;
};

} // namespace Engine
