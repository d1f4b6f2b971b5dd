// A session recorded through the player loop plays back the same, frame for frame: the same input values in
// every frame (whatever the live devices do meanwhile), the same frame times, the same random draws, the same
// physics, so the same transforms at the end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Runtime/PlayerLoop.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Replay/RecordingBackend.h"
#include "Platform/Replay/ReplayBackend.h"
#include "Platform/Replay/SessionReader.h"
#include "Platform/Replay/SessionWriter.h"
#include "Platform/Replay/TransformHash.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/Random.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;

namespace {

std::vector<std::string> journal;

// Writes down what it reads each frame and moves by it, with a random jitter, so any difference in input,
// time or random draws shows in the journal and in the transforms.
class Wanderer : public ScriptComponent {
public:
    void OnFrame() override {
        std::string line = fmt::format(
            "{} dt={} h={} jump={} mouse={},{} scroll={} any={}", Time::FrameCount(), Time::DeltaTime(),
            Input::GetAxis("Horizontal"), Input::GetButton("Jump"), Input::MousePosition().x,
            Input::GetMouseButtonDown(0), Input::MouseScrollDelta().y, Input::AnyKey());
        for (const TouchSample& touch : Input::Touches()) {
            line += fmt::format(" [{} {} {},{} d{},{} p{}]", touch.fingerId, static_cast<int>(touch.phase),
                                touch.position.x, touch.position.y, touch.deltaPosition.x,
                                touch.deltaPosition.y, touch.pressure);
            transform().Translate(Vec3{touch.deltaPosition.x, touch.deltaPosition.y, 0} * 0.01f);
        }
        const float jitter = Random::Range(-0.01f, 0.01f);
        line += fmt::format(" r={}", jitter);
        transform().Translate(Vec3{jitter, 0, Input::GetAxis("Horizontal") * Time::DeltaTime()});
        journal.push_back(line);
    }
};

// Alternates the frame time, as a window's measured frames vary.
class UnevenClock : public Backend {
public:
    explicit UnevenClock(HeadlessBackend& inner) : _inner(inner) {}
    bool PumpEvents(World& world) override { return _inner.PumpEvents(world); }
    float NextFrameTime() override { return ++_frames % 3 == 0 ? 1.0f / 30 : 1.0f / 60; }
    void EndFrame(World& world) override { _inner.EndFrame(world); }
    bool TouchSupported() const override { return true; }

private:
    HeadlessBackend& _inner;
    int _frames = 0;
};

void Script(HeadlessBackend& input, float offset) {
    input.TouchDown(0, {100 + offset, 100}, 3);
    for (uint64_t frame = 4; frame < 30; ++frame)
        input.TouchMove(0, {100 + offset + 3.0f * frame, 100 + 2.0f * frame}, frame);
    input.TouchUp(0, {200, 190}, 30);
    input.TouchDown(1, {400, 50}, 10);
    input.TouchUp(1, {410, 55}, 16);
    input.KeyDown(KeyCode::RightArrow, 5);
    input.KeyUp(KeyCode::RightArrow, 40);
    input.KeyDown(KeyCode::Space, 20);
    input.KeyUp(KeyCode::Space, 21);
    input.MouseMove({30 + offset, 40}, 12);
    input.MouseDown(0, 12);
    input.MouseUp(0, 14);
    input.Scroll({0, 2}, 25);
}

struct Outcome {
    std::vector<std::string> journal;
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;
};

// A fresh world with the wanderer over a ball that falls onto a box, played through `backend`.
Outcome Play(Backend& backend, std::uint32_t seed, std::uint64_t frames) {
    Application::ResetForNewRun();
    journal.clear();
    Random::Seed(seed);
    World world;
    SceneObject::Create("Wanderer")->AddComponent<Wanderer>();
    Ref<SceneObject> ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    Ref<SceneObject> ball = SceneObject::Create("Ball");
    ball->transform().SetPosition({0.3f, 3, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Outcome outcome;
    outcome.frames = PlayerLoop::Run(backend, world, frames).frames;
    outcome.hash = TransformHash::Of(world);
    outcome.journal = journal;
    return outcome;
}

class RecordReplayTest : public ::testing::Test {
protected:
    Outcome Record(std::uint32_t seed) {
        HeadlessBackend input;
        Script(input, 0);
        UnevenClock clock(input);
        std::string error;
        SessionHeader header;
        header.seed = seed;
        auto writer = SessionWriter::Create(folder / "session.vlmr", header, &error);
        EXPECT_TRUE(writer) << error;
        RecordingBackend recording(clock, *writer);
        Outcome outcome = Play(recording, seed, 90);
        EXPECT_TRUE(writer->Finish(&error)) << error;
        return outcome;
    }
    // Replays on a live backend that has input of its own, which the replay must not see.
    Outcome Replay(std::uint32_t seed, ReplayBackend** played = nullptr) {
        std::string error;
        reader = SessionReader::Open(folder / "session.vlmr", &error);
        EXPECT_TRUE(reader) << error;
        if (!reader) return {};
        live = std::make_unique<HeadlessBackend>(0.5f, false);
        Script(*live, 37);
        replay = std::make_unique<ReplayBackend>(*reader, live.get());
        if (played) *played = replay.get();
        return Play(*replay, seed, 0);
    }

    Testing::TempFolder folder;
    std::unique_ptr<SessionReader> reader;
    std::unique_ptr<HeadlessBackend> live;
    std::unique_ptr<ReplayBackend> replay;
};

TEST_F(RecordReplayTest, AReplayPlaysTheSameFramesWithTheSameResult) {
    const Outcome recorded = Record(2024);
    ASSERT_EQ(recorded.frames, 90u);
    ReplayBackend* played = nullptr;
    const Outcome replayed = Replay(reader ? reader->Header().seed : 2024, &played);
    EXPECT_EQ(replayed.frames, 90u);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->Finished());
    ASSERT_EQ(replayed.journal.size(), recorded.journal.size());
    for (size_t i = 0; i < recorded.journal.size(); ++i)
        EXPECT_EQ(replayed.journal[i], recorded.journal[i]);
    EXPECT_EQ(replayed.hash, recorded.hash);
    // The script did reach the game: fingers, keys and the uneven clock all show.
    EXPECT_NE(recorded.journal[9].find("[1 0 400,50"), std::string::npos) << recorded.journal[9];
    EXPECT_NE(recorded.journal[2].find("dt=0.033"), std::string::npos) << recorded.journal[2];
}

// The check is sharp: the same input with another seed already plays differently.
TEST_F(RecordReplayTest, AnotherSeedPlaysDifferently) {
    const Outcome recorded = Record(7);
    const Outcome reseeded = Replay(8);
    EXPECT_EQ(reseeded.frames, recorded.frames);
    EXPECT_NE(reseeded.journal, recorded.journal);
    EXPECT_NE(reseeded.hash, recorded.hash);
}

} // namespace

VELMORA_REGISTER(Wanderer) {
    type.Base<ScriptComponent>();
}
