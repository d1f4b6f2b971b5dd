// The recording file: what goes in comes back bit for bit, idle frames cost a byte, and every kind of bad
// file is refused whole, with a message naming the problem, before a frame could be played.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Replay/ByteWriter.h"
#include "Platform/Replay/InputSnapshot.h"
#include "Platform/Replay/SessionFormat.h"
#include "Platform/Replay/SessionReader.h"
#include "Platform/Replay/SessionWriter.h"
#include "Platform/Storage/Crc32.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;

namespace {

// The two level numbers differ (4 and 12), so a reader that swapped them would fail the
// whole-header comparison. The preferences add a zero, a negative value and a key with bytes
// outside ASCII.
SessionHeader SampleHeader() {
    SessionHeader header;
    header.gameVersion = "0.1.0";
    header.contentHash = 0x0123456789ABCDEFull;
    header.seed = 977;
    header.startScene = "Game";
    header.startLevel = 4;
    header.startDisplayedLevel = 12;
    header.preferences = {{"CurrentLevelIndex", 4}, {"DisplayingLevel", 12}, {"Sound", 0}, {"h\xC3\xA9", -7}};
    return header;
}

// The raw position is kept a little off the position (x + 0.25 and 201 against x and 200.5), so
// mixing up the two fields shows when frames are compared.
TouchSample Touch(int finger, float x, TouchPhase phase) {
    TouchSample touch;
    touch.fingerId = finger;
    touch.position = {x, 200.5f};
    touch.rawPosition = {x + 0.25f, 201};
    touch.deltaPosition = {1.5f, -2};
    touch.deltaTime = 1.0f / 60;
    touch.tapCount = 2;
    touch.type = TouchType::Stylus;
    touch.pressure = 0.75f;
    touch.radius = 3;
    touch.altitudeAngle = 0.5f;
    touch.azimuthAngle = 1.25f;
    touch.phase = phase;
    return touch;
}

// Frames that change in every way a session does: fingers come and go, keys and buttons flip, an axis is
// added halfway, idle stretches repeat the frame before, and the frame time varies.
std::vector<std::pair<float, InputFrame>> SampleFrames() {
    std::vector<std::pair<float, InputFrame>> frames;
    // One frame lives across all rounds, so what a round does not set again carries over. That is
    // why the touches are cleared first, and why an axis added once stays to the end.
    InputFrame frame;
    frame.touchSupported = true;
    frame.screenSize = {1080, 1920};
    frame.axes = {{"Horizontal", 0, 0}, {"Jump", 0, 0}};
    for (int i = 0; i < 40; ++i) {
        frame.touches.clear();
        if (i >= 5 && i < 20)
            frame.touches.push_back(Touch(0, 100.0f + i, i == 5 ? TouchPhase::Began : TouchPhase::Moved));
        // Finger 3 is down only for i = 10 and 11, while finger 0 is down too, so the touch count
        // goes 1, 2, 1 without passing through zero. Its negative x checks that signs survive.
        if (i >= 10 && i < 12) frame.touches.push_back(Touch(3, -4, TouchPhase::Stationary));
        frame.mouseHeld[0] = i % 7 < 3;
        frame.mouseDown[1] = i == 9;
        frame.mouseUp[2] = i == 30;
        frame.mousePosition = {static_cast<float>(i), -0.0f};
        frame.mouseDelta = {i % 2 == 0 ? 0.0f : 1.0f, 0};
        frame.mouseScroll = {0, i == 33 ? 1.0f : 0.0f};
        frame.keysHeld.reset();
        frame.keysHeld[static_cast<size_t>(KeyCode::Space)] = i > 25;
        frame.keysDown[static_cast<size_t>(KeyCode::Space)] = i == 26;
        frame.keysUp[static_cast<size_t>(KeyCode::Escape)] = i == 27;
        // Climbs by 0.05 a round and is capped at 1 from about i = 20, so this axis changes in the
        // first half of the session and stands still in the second.
        frame.axes[0].value = std::min(1.0f, 0.05f * i);
        frame.axes[1].held = i > 25;
        // From here on a frame has three axes instead of two, so a frame can differ from the one
        // before in the number of axes and not just in their values.
        if (i == 20) frame.axes.push_back({"Steer", 0.5f, 1, true, false, true});
        const float frameTime = i < 30 ? 1.0f / 60 : 0.0213f;
        frames.emplace_back(frameTime, frame);
        // The mouse x is i, so two rounds never give equal frames; this copy is the one exact
        // repeat, frame time included. It also brings the list to 41 frames, the number the frame
        // count case of the bad files test expects in its message.
        if (i == 35) frames.emplace_back(frameTime, frame); // a repeat
    }
    return frames;
}

// Writes a finished session and hands back the path, so that a call can stand inside Open or
// ReadBytes. The checks are EXPECT because gtest's ASSERT macros need a function that returns
// void.
std::filesystem::path WriteSession(const std::filesystem::path& path,
                                   const std::vector<std::pair<float, InputFrame>>& frames) {
    std::string error;
    auto writer = SessionWriter::Create(path, SampleHeader(), &error);
    EXPECT_TRUE(writer) << error;
    for (const auto& [time, frame] : frames)
        EXPECT_TRUE(writer->WriteFrame(time, frame));
    EXPECT_TRUE(writer->Finish(&error)) << error;
    return path;
}

// Puts a right checksum over changed bytes, as a hostile file would, so the checks behind it are reached.
std::string Resealed(std::string bytes) {
    // The file ends with the four checksum bytes and then the end marker, and the checksum covers
    // what comes before it. Damage must therefore be done before this call, and the bytes must be
    // at least as long as those two parts, or the subtraction wraps around.
    const std::size_t crcAt = bytes.size() - SessionFormat::EndMarker.size() - 4;
    std::string crc;
    ByteWriter(crc).U32(Crc32::Of(std::string_view(bytes).substr(0, crcAt)));
    // Four bytes replace four, so the length and the end marker stay as they were.
    bytes.replace(crcAt, 4, crc);
    return bytes;
}

class SessionFileTest : public ::testing::Test {
protected:
    Testing::TempFolder folder;
};

TEST_F(SessionFileTest, EveryHeaderFieldAndFrameComesBackExactly) {
    const auto frames = SampleFrames();
    std::string error;
    auto reader = SessionReader::Open(WriteSession(folder / "session.vlmr", frames), &error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->Header(), SampleHeader());
    ASSERT_EQ(reader->FrameCount(), frames.size());
    // The second pass reads the same frames after Rewind, so anything the reader carries from one
    // frame to the next must be reset there, or the first frame of that pass would come out wrong.
    for (int pass = 0; pass < 2; ++pass) {
        float time = 0;
        InputFrame frame;
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(reader->Next(time, frame)) << i;
            // Compared with plain equality on purpose: the time must be the very same float, not a
            // close one.
            EXPECT_EQ(time, frames[i].first) << i;
            EXPECT_TRUE(frame == frames[i].second) << "frame " << i + 1;
        }
        EXPECT_FALSE(reader->Next(time, frame));
        reader->Rewind();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "session.vlmr.tmp"));
}

TEST_F(SessionFileTest, AnIdleFrameCostsOneByte) {
    InputFrame idle;
    idle.axes = {{"Horizontal", 0.25f, 1}};
    // Each call replaces the same file with a session of that many equal frames. Subtracting the
    // sizes cancels the header, the first full frame and the trailer, which leaves the 100 repeats
    // of the longer file.
    auto size = [&](int frames) {
        WriteSession(folder / "idle.vlmr", std::vector<std::pair<float, InputFrame>>(frames, {0.02f, idle}));
        return std::filesystem::file_size(folder / "idle.vlmr");
    };
    EXPECT_EQ(size(101) - size(1), 100u);
}

// A repeated frame is one byte in the file but a whole snapshot to decode: the decoded total is what is
// bounded, so a small file of repeats cannot demand hours of work.
TEST_F(SessionFileTest, FramesThatDecodeToMoreThanTheBudgetAreRefused) {
    InputFrame idle;
    idle.axes = {{"Horizontal", 0.25f, 1}, {"Vertical", 0, 0}};
    std::string snapshot;
    ASSERT_TRUE(InputSnapshot::Write(0.02f, idle, snapshot, nullptr));
    const int frames = 300;
    const std::string bytes = Testing::ReadBytes(WriteSession(
        folder / "repeats.vlmr", std::vector<std::pair<float, InputFrame>>(frames, {0.02f, idle})));
    // The decoded size of the session: 300 snapshots of equal size, although the file stores 299
    // of them as one byte each.
    const std::uint64_t total = frames * snapshot.size();
    std::string error;
    // A budget of exactly the total is still accepted. One byte less fails, and only at the last
    // frame, 300.
    EXPECT_TRUE(SessionReader::FromBytes(bytes, "rec.vlmr", &error, total)) << error;
    EXPECT_FALSE(SessionReader::FromBytes(bytes, "rec.vlmr", &error, total - 1));
    EXPECT_NE(error.find("by frame 300 its frames decode to more than"), std::string::npos) << error;
    // Half the total is 150 snapshots, so frames 1 to 150 just fit and frame 151 is the first to
    // go over. The space after the number in the expected text keeps a longer number from
    // matching.
    EXPECT_FALSE(SessionReader::FromBytes(bytes, "rec.vlmr", &error, total / 2));
    EXPECT_NE(error.find("by frame 151 "), std::string::npos) << error;
}

TEST_F(SessionFileTest, BadFilesAreRefusedWithWhatIsWrong) {
    const std::string good = Testing::ReadBytes(WriteSession(folder / "good.vlmr", SampleFrames()));
    // The frames start after the preamble and the header. The header's length is stored from byte
    // 10, low byte first; two bytes are enough for this small header. The casts matter where char
    // is signed, since a byte of 0x80 or more would otherwise count as negative.
    const std::size_t framesAt = SessionFormat::PreambleBytes + static_cast<unsigned char>(good[10]) +
                                 256 * static_cast<unsigned char>(good[11]);
    // The trailer opens with the frame count, low byte first, so this is the byte to raise to turn
    // 41 into 42.
    const std::size_t countAt = good.size() - SessionFormat::TrailerBytes;
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    // Damage that is not resealed must be caught by the magic, the end marker or the checksum. The
    // resealed cases carry a matching checksum, so the refusal has to come from the check of the
    // field itself. Appended bytes count as truncation because the file no longer ends with its
    // marker.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "is not a recording"},
        {"foreign", [](std::string) { return std::string("{\"scene\": \"Game\"}"); }, "is not a recording"},
        {"magic only", [](std::string b) { return b.substr(0, 8); }, "is truncated"},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "is truncated"},
        {"last byte lost", [](std::string b) { return b.substr(0, b.size() - 1); }, "is truncated"},
        {"a frame byte flipped",
         [&](std::string b) {
             b[framesAt + 20] ^= 0x10;
             return b;
         },
         "is damaged: its checksum does not match"},
        {"bytes appended", [](std::string b) { return b + "x"; }, "is truncated"},
        {"another version",
         [](std::string b) {
             b[8] = 2;
             return Resealed(b);
         },
         "recording format 2; this build reads format 1"},
        {"header longer than the file",
         [](std::string b) {
             // Byte 13 belongs to the header length as well, far above the low byte, so 0x7F makes
             // the length enormous.
             b[13] = 0x7F;
             return Resealed(b);
         },
         "header length reaches past its frames"},
        {"header one byte short",
         [](std::string b) {
             --b[10];
             return Resealed(b);
         },
         "is damaged"},
        {"first frame repeats nothing",
         [&](std::string b) {
             // A zero byte where a frame starts means "same as the frame before", which the first
             // frame cannot be.
             b[framesAt] = 0;
             return Resealed(b);
         },
         "frame 1: the first frame repeats a frame that does not exist"},
        {"frame count off by one",
         [&](std::string b) {
             ++b[countAt];
             return Resealed(b);
         },
         "holds 41 frames but its end says 42"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Each damage function takes its string by value, so it works on a fresh copy and the good
        // bytes stay intact for the next case.
        EXPECT_FALSE(SessionReader::FromBytes(c.damage(good), "rec.vlmr", &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // A search from the back limited to position 0 is a test for a prefix: the message must
        // begin with the name given to FromBytes.
        EXPECT_EQ(error.rfind("rec.vlmr ", 0), 0u) << c.what << ": " << error;
    }
}

TEST_F(SessionFileTest, MissingAndOversizedFilesAreRefusedUnread) {
    std::string error;
    EXPECT_FALSE(SessionReader::Open(folder / "none.vlmr", &error));
    EXPECT_NE(error.find("Cannot read the recording"), std::string::npos) << error;
    { std::ofstream(folder / "huge.vlmr").put('V'); }
    // One byte over the limit is the smallest size that must be refused. Growing the file this way
    // avoids writing out 256 MiB.
    std::filesystem::resize_file(folder / "huge.vlmr", SessionFormat::MaxFileBytes + 1); // sparse
    EXPECT_FALSE(SessionReader::Open(folder / "huge.vlmr", &error));
    EXPECT_NE(error.find("over the 256 MiB a recording may have"), std::string::npos) << error;
}

// A recording is only ever replaced by a finished one: an unfinished or failed session leaves the old file
// as it was and no temporary file behind.
TEST_F(SessionFileTest, OnlyAFinishedSessionReplacesTheFile) {
    const std::string before = Testing::ReadBytes(WriteSession(folder / "kept.vlmr", SampleFrames()));
    std::string error;
    {
        auto abandoned = SessionWriter::Create(folder / "kept.vlmr", SampleHeader(), &error);
        ASSERT_TRUE(abandoned) << error;
        // No Finish follows, so the writer's end of life at the closing brace is what has to clear
        // away the temporary file.
        abandoned->WriteFrame(0.02f, InputFrame{});
    }
    InputFrame crowded;
    // 65 touches are more than a frame may hold, and the NaN below stands for values that are not
    // finite.
    crowded.touches.resize(65);
    InputFrame notFinite;
    notFinite.mouseDelta.x = std::numeric_limits<float>::quiet_NaN();
    for (const InputFrame& bad : {crowded, notFinite}) {
        auto failed = SessionWriter::Create(folder / "kept.vlmr", SampleHeader(), &error);
        ASSERT_TRUE(failed) << error;
        EXPECT_TRUE(failed->WriteFrame(0.02f, InputFrame{}));
        EXPECT_FALSE(failed->WriteFrame(0.02f, bad));
        // A refused frame spoils the session for good: Finish fails too and reports the frame at
        // fault, here the second, as the one before it was accepted.
        EXPECT_FALSE(failed->Finish(&error));
        EXPECT_NE(error.find("frame 2: "), std::string::npos) << error;
    }
    EXPECT_EQ(Testing::ReadBytes(folder / "kept.vlmr"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "kept.vlmr.tmp"));

    SessionHeader badHeader = SampleHeader();
    // An empty preference key is refused already by Create, before any frame is written.
    badHeader.preferences.emplace("", 1);
    EXPECT_FALSE(SessionWriter::Create(folder / "other.vlmr", badHeader, &error));
    EXPECT_NE(error.find("preference key"), std::string::npos) << error;
}

} // namespace
