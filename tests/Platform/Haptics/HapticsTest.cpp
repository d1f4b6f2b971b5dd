// The haptics service records every request, latest first, and hands each backend its kind's pattern.
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Haptics/Haptics.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class HapticsTest : public Testing::HeadlessWorld {};

struct RecordingBackend : HapticsBackend {
    // Points at a vector owned by the test, because the backend itself is given away to the
    // service. The vector has to be alive whenever Play is called.
    std::vector<std::pair<HapticKind, int>>* played;
    explicit RecordingBackend(std::vector<std::pair<HapticKind, int>>* out) : played(out) {}
    void Play(const HapticRequest& request, const HapticPattern& pattern) override {
        played->emplace_back(request.kind, pattern.pulseCount);
    }
};

TEST_F(HapticsTest, RequestsAreRecordedWithTheirArgumentsAndTime) {
    // Frames run first so that the recorded frame number, 3, differs from a default of zero.
    RunFrames(3);
    Haptics::Generate(HapticKind::Success, false, true, nullptr, 2);
    // A request of kind None is still recorded, and being the latest it pushes Success to index 1.
    Haptics::Generate(HapticKind::None);
    Haptics& haptics = Haptics::Current();
    ASSERT_EQ(haptics.RequestCount(), 2u);
    EXPECT_EQ(haptics.Recent(0).kind, HapticKind::None);
    const HapticRequest& first = haptics.Recent(1);
    EXPECT_EQ(first.kind, HapticKind::Success);
    EXPECT_FALSE(first.fallbackToRegularVibration);
    EXPECT_TRUE(first.rumbleGamepad);
    EXPECT_EQ(first.gamepadId, 2);
    EXPECT_EQ(first.frame, 3u);
    // Two requests are recorded, so the valid indexes are 0 and 1.
    EXPECT_THROW(haptics.Recent(2), std::out_of_range);
}

TEST_F(HapticsTest, OnlyTheLatestRequestsAreKept) {
    Haptics& haptics = Haptics::Current();
    // Five more than fit, so requests 0 to 4 are pushed out and request 5 is the oldest one left.
    for (int i = 0; i < Haptics::RecordedCapacity + 5; ++i)
        Haptics::Generate(static_cast<HapticKind>(i % 10));
    // The count covers every request made, including those no longer kept, so it is not a bound
    // for Recent once the record is full.
    EXPECT_EQ(haptics.RequestCount(), static_cast<uint64_t>(Haptics::RecordedCapacity + 5));
    // The last loop index is capacity + 4, and kinds repeat every ten requests.
    EXPECT_EQ(haptics.Recent(0).kind, static_cast<HapticKind>((Haptics::RecordedCapacity + 4) % 10));
    EXPECT_EQ(haptics.Recent(Haptics::RecordedCapacity - 1).kind, static_cast<HapticKind>(5));
    EXPECT_THROW(haptics.Recent(Haptics::RecordedCapacity), std::out_of_range);
}

TEST_F(HapticsTest, TheBackendGetsEachKindsPattern) {
    std::vector<std::pair<HapticKind, int>> played;
    Haptics::Current().SetBackend(std::make_unique<RecordingBackend>(&played));
    for (HapticKind kind : {HapticKind::Selection, HapticKind::Failure, HapticKind::None})
        Haptics::Generate(kind);
    // None still reaches the backend, with a pattern of zero pulses, so a backend has to cope with
    // an empty one.
    EXPECT_EQ(played, (std::vector<std::pair<HapticKind, int>>{
                          {HapticKind::Selection, 1}, {HapticKind::Failure, 3}, {HapticKind::None, 0}}));
}

TEST(HapticPatternTest, EveryKindButNoneIsFeltAndUnknownNumbersAreNot) {
    for (int number = 0; number < HapticKindCount; ++number) {
        const HapticPattern pattern = HapticPattern::For(static_cast<HapticKind>(number));
        const bool none = static_cast<HapticKind>(number) == HapticKind::None;
        // Comparing the two booleans checks both directions: None has no pulses, and a kind
        // without pulses must be None.
        EXPECT_EQ(pattern.pulseCount == 0, none) << number;
        for (int i = 0; i < pattern.pulseCount; ++i) {
            const HapticPulse& pulse = pattern.pulses[static_cast<size_t>(i)];
            EXPECT_GT(pulse.milliseconds, 0) << number;
            // One motor may rest during a pulse, but not both.
            EXPECT_GT(pulse.lowMotor + pulse.highMotor, 0) << number;
        }
    }
    // A number that stands for no kind gives an empty pattern, as None does.
    EXPECT_EQ(HapticPattern::For(static_cast<HapticKind>(42)).pulseCount, 0);
}

} // namespace
