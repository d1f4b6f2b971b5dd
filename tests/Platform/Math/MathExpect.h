#pragma once

#include "Platform/Math/Quat.h"
#include "Platform/Math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Testing {

inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, accepting q and -q; compared by what they do to the three axes so the check does not
// lean on the quaternion code under test.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float tolerance = 1e-5f) {
    for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
        auto r = VecNear(actual * axis, expected * axis, tolerance);
        if (!r) return r << " rotating axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Hand-derived rotation matrices of the left-handed world, applied in double precision.
struct Mat3 {
    double m[3][3];

    static Mat3 RotX(double degrees) {
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    }
    static Mat3 RotY(double degrees) {
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    }
    static Mat3 RotZ(double degrees) {
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
    Vec3 operator*(Vec3 v) const {
        double r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z;
        return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
    }
};

} // namespace Engine::Testing
