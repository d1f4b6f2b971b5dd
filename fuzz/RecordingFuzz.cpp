// Any bytes given to the replay reader are either refused with a message or read whole: every frame it
// accepted plays back, and each one survives being written and read again unchanged. The input is tried as
// it is and once more with a valid end and checksum, so that the checks behind the checksum are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Replay/ByteWriter.h"
#include "Platform/Replay/InputSnapshot.h"
#include "Platform/Replay/SessionFormat.h"
#include "Platform/Replay/SessionReader.h"
#include "Platform/Storage/Crc32.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Read(std::string bytes) {
    std::string error;
    std::unique_ptr<Engine::SessionReader> reader =
        Engine::SessionReader::FromBytes(std::move(bytes), "fuzz", &error);
    if (!reader) {
        Check(error.rfind("fuzz ", 0) == 0);
        return;
    }
    float frameTime = 0, again = 0;
    Engine::InputFrame frame, reread;
    std::string snapshot;
    std::uint64_t frames = 0;
    while (reader->Next(frameTime, frame)) {
        ++frames;
        Check(Engine::InputSnapshot::Write(frameTime, frame, snapshot, &error));
        Check(Engine::InputSnapshot::Read(snapshot, again, reread, &error));
        Check(again == frameTime && reread == frame);
    }
    Check(frames == reader->FrameCount());
}

// The input with its last bytes replaced by a right checksum and the end marker.
std::string Sealed(std::string_view data) {
    std::string bytes(data);
    if (bytes.size() < 12) bytes.resize(12);
    bytes.resize(bytes.size() - 12);
    std::string trailer;
    Engine::ByteWriter(trailer).U32(Engine::Crc32::Of(bytes));
    trailer += Engine::SessionFormat::EndMarker;
    return bytes + trailer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(std::string(bytes));
    Read(Sealed(bytes));
    return 0;
}
