#pragma once
// Small numeric helpers of the library.
#include <limits>

namespace Velmora::Utilities {

class Helpers {
public:
    Helpers() = delete;

    // Maps `u` linearly from [xmin, xmax] to [ymin, ymax], unclamped (values outside extrapolate). An empty
    // or reversed input range cannot be mapped and gives `u` back; a reversed output range maps in reverse.
    static constexpr float Map(float u, float xmin, float xmax, float ymin, float ymax) {
        if (xmax - xmin < std::numeric_limits<float>::denorm_min()) return u;
        return (u - xmin) * (ymax - ymin) / (xmax - xmin) + ymin;
    }
};

} // namespace Velmora::Utilities
