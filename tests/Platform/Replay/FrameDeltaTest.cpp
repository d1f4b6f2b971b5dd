// A frame record rebuilt from the previous frame's snapshot: what the writer makes reads back, and runs that
// reach past either snapshot, make no progress or are cut short are refused, never read out of bounds.
#include <string>

#include <gtest/gtest.h>

#include "Platform/Replay/ByteReader.h"
#include "Platform/Replay/ByteWriter.h"
#include "Platform/Replay/FrameDelta.h"

using namespace Engine;

namespace {

std::string Rebuilt(const std::string& previous, const std::string& record, std::string* error) {
    ByteReader in(record);
    std::string current;
    if (!FrameDelta::Read(in, previous, 64, current, error)) return "refused";
    return in.AtEnd() ? current : "bytes left over";
}

TEST(FrameDeltaTest, WhatIsWrittenReadsBack) {
    const std::string pairs[][2] = {{"", "first frame"},      {"same", "same"},
                                    {"abcdefgh", "abcXefgh"}, {"short", "short and longer"},
                                    {"longer one", "long"},   {"aXbXcXd", "aYbYcYd"}};
    for (const auto& [previous, current] : pairs) {
        std::string record;
        ByteWriter out(record);
        FrameDelta::Write(previous, current, out);
        std::string error;
        EXPECT_EQ(Rebuilt(previous, record, &error), current)
            << previous << " -> " << current << ": " << error;
    }
}

TEST(FrameDeltaTest, RunsThatDoNotFitAreRefused) {
    // Hand-made records: length, then (kept, new, bytes) runs.
    auto record = [](std::initializer_list<int> counts, const std::string& bytes = "") {
        std::string out;
        ByteWriter writer(out);
        for (int count : counts)
            writer.Count(static_cast<std::uint64_t>(count));
        return out + bytes;
    };
    struct Case {
        const char* what;
        std::string previous, record, expected;
    };
    const Case cases[] = {
        // New bytes past the end of the previous snapshot, then an empty kept run there: fine.
        {"kept nothing past the previous end", "ab", record({4, 0, 3}, "xyz") + record({0, 1}, "w"), "xyzw"},
        {"repeat", "ab", record({0}), "ab"},
        {"repeat of nothing", "", record({0}), "refused"},
        {"kept past the previous end", "ab", record({3, 3, 0}), "refused"},
        {"new bytes past the length", "ab", record({2, 0, 3}, "xyz"), "refused"},
        {"a run of nothing", "ab", record({2, 0, 0}), "refused"},
        {"cut short", "ab", record({4, 0, 4}, "xy"), "refused"},
        {"longer than allowed", "", record({65, 0, 65}, std::string(65, 'x')), "refused"},
        {"overlong count", "", std::string(11, '\xFF'), "refused"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Rebuilt(c.previous, c.record, &error), c.expected) << c.what << ": " << error;
    }
}

} // namespace
