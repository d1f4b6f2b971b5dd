// Recording and reading back sessions: the cost per frame of a finger dragging across the screen, the bytes
// it takes, and the allocations of the steady state (none are allowed in a per-frame path).
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Platform/Replay/SessionReader.h"
#include "Platform/Replay/SessionWriter.h"
#include "Platform/Storage/AtomicFile.h"

using namespace Engine;

namespace {

// The state of frame `i` of a drag: one moving finger, the mouse following it, the default axes.
void DragFrame(InputFrame& frame, int i) {
    // The same frame object is passed in again for each step, so values not assigned here carry
    // over from the previous call.
    frame.touchSupported = true;
    frame.screenSize = {1080, 1920};
    frame.touches.resize(1);
    TouchSample& touch = frame.touches[0];
    touch.phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
    touch.deltaPosition = {2.5f, 1.25f};
    // The drag restarts every 300 frames: frame 299 is at (847.5, 773.75), within the screen, and
    // frame 300 is back at (100, 400). The deltas stay constant, even across that jump.
    touch.position = touch.rawPosition = {100 + 2.5f * static_cast<float>(i % 300),
                                          400 + 1.25f * static_cast<float>(i % 300)};
    touch.deltaTime = 1.0f / 60;
    frame.mousePosition = touch.position;
    frame.mouseDelta = touch.deltaPosition;
    frame.mouseHeld[0] = true;
    // Filled on the first call for a given frame only; later calls find the names in place and
    // just update values, which keeps this setup out of the measured loops.
    if (frame.axes.empty())
        for (const char* name : {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Submit",
                                 "Cancel", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
            frame.axes.push_back({name});
    // Indices 8 and 9 are "Mouse X" and "Mouse Y" in the list above, so reordering the names means
    // changing these too.
    frame.axes[8].value = frame.axes[8].raw = 0.25f;
    frame.axes[9].value = frame.axes[9].raw = 0.125f;
}

std::filesystem::path SessionFile() {
    return std::filesystem::temp_directory_path() / "velmora-replay-bench.vlmr";
}

void RecordDragFrame(benchmark::State& state) {
    std::string error;
    auto writer = SessionWriter::Create(SessionFile(), SessionHeader{}, &error);
    if (!writer) {
        state.SkipWithError(error.c_str());
        return;
    }
    InputFrame frame;
    // Shared by the warm-up and the measured loop, so the drag carries on from frame 10 and no
    // second Began is recorded.
    int i = 0;
    for (; i < 10; ++i) { // past the first frames: steady state
        DragFrame(frame, i);
        writer->WriteFrame(1.0f / 60, frame);
    }
    const std::size_t before = AllocationCounter::Count();
    const std::uint64_t bytesBefore = writer->BytesWritten();
    for (auto _ : state) {
        DragFrame(frame, i++);
        writer->WriteFrame(1.0f / 60, frame);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
    state.counters["bytes_per_frame"] = benchmark::Counter(
        static_cast<double>(writer->BytesWritten() - bytesBefore), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    // The session is dropped without Finish, so the file to clean up is the one at the temporary
    // path. The writer goes first, so that it no longer exists when its file is removed.
    writer.reset();
    std::filesystem::remove(TemporaryPathFor(SessionFile()));
}
BENCHMARK(RecordDragFrame);

void ReadDragFrame(benchmark::State& state) {
    std::string error;
    {
        auto writer = SessionWriter::Create(SessionFile(), SessionHeader{}, &error);
        InputFrame frame;
        for (int i = 0; i < 3600; ++i) { // a minute at 60 frames per second
            DragFrame(frame, i);
            writer->WriteFrame(1.0f / 60, frame);
        }
        writer->Finish(&error);
    }
    std::unique_ptr<SessionReader> reader = SessionReader::Open(SessionFile(), &error);
    // Removed before the check so that a failed open leaves no file behind either; nothing below
    // uses the path.
    std::filesystem::remove(SessionFile());
    if (!reader) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["file_bytes_per_minute"] = static_cast<double>(reader->FileBytes());
    float frameTime = 0;
    InputFrame frame;
    // One read before the baseline lets the frame take its shape outside the count.
    reader->Next(frameTime, frame);
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state)
        if (!reader->Next(frameTime, frame)) {
            // At the end of the recording, start over and read at once, so each iteration still
            // yields a frame. With one of the 3600 frames read beforehand, this first happens on
            // iteration 3600.
            reader->Rewind();
            reader->Next(frameTime, frame);
        }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadDragFrame);

} // namespace
