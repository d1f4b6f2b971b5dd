/*
 * Turns one frame's input and its duration into a flat run of bytes and back. Write checks the
 * limits and then appends the fields in a fixed order; Read takes them in that same order and
 * refuses values out of range. The bytes carry no field names, so each writing helper and its
 * reading twin must agree on order and width, or every later field shifts. ByteReader stays failed
 * once a read does not fit and gives zeros from then on, which lets Read check for a cut after a
 * group of fields.
 */
#include "Platform/Replay/InputSnapshot.h"

#include <cmath>
#include <cstdint>

#include "Platform/Replay/ByteReader.h"
#include "Platform/Replay/ByteWriter.h"

namespace Engine {
namespace {

// Nine bytes, the width recordings were first made with (when three key codes stood for the mouse buttons,
// whose bits were never set), so they still play.
constexpr std::size_t KeyBytes = 9;
// Nine bytes hold 72 bits, so key codes must stay below 72; more would need a wider list, which
// changes the layout.
static_assert(static_cast<std::size_t>(KeyCode::Count) <= KeyBytes * 8);

void WriteVec2(ByteWriter& out, Vec2 value) {
    out.F32(value.x);
    out.F32(value.y);
}

Vec2 ReadVec2(ByteReader& in) {
    // x has a statement of its own, so it comes off the reader before y, as WriteVec2 put them.
    const float x = in.F32();
    return {x, in.F32()};
}

void WriteKeys(ByteWriter& out, const InputFrame::KeySet& keys) {
    for (std::size_t byte = 0; byte < KeyBytes; ++byte) {
        std::uint8_t bits = 0;
        // Key n sits in byte n / 8 at bit n % 8: key 10 sets bit 2 of byte 1, the value 4. The
        // second bound leaves the spare bits after the last key zero, which ReadKeys insists on.
        for (std::size_t bit = 0; bit < 8 && byte * 8 + bit < keys.size(); ++bit)
            if (keys[byte * 8 + bit]) bits = static_cast<std::uint8_t>(bits | (1u << bit));
        out.U8(bits);
    }
}

// False when a bit names no key.
bool ReadKeys(ByteReader& in, InputFrame::KeySet& keys) {
    keys.reset();
    for (std::size_t byte = 0; byte < KeyBytes; ++byte) {
        // Past the end this yields zero, so a cut list looks like one with no keys down and
        // returns true; Read's Ok() check catches it.
        const std::uint8_t bits = in.U8();
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if ((bits & (1u << bit)) == 0) continue;
            // Leaves the rest of the list unread and the reader out of step, which does no harm
            // because Read refuses the frame before it gets to the touches.
            if (byte * 8 + bit >= keys.size()) return false;
            keys.set(byte * 8 + bit);
        }
    }
    return true;
}

// Packs three groups of three bits: held in 0 to 2, down in 3 to 5, up in 6 to 8. Button 1 held
// and pressed in the same frame sets bits 1 and 4, giving 18.
std::uint16_t MouseBits(const InputFrame& frame) {
    std::uint16_t bits = 0;
    for (int i = 0; i < InputFrame::MouseButtons; ++i) {
        if (frame.mouseHeld[i]) bits = static_cast<std::uint16_t>(bits | (1u << i));
        if (frame.mouseDown[i]) bits = static_cast<std::uint16_t>(bits | (1u << (3 + i)));
        if (frame.mouseUp[i]) bits = static_cast<std::uint16_t>(bits | (1u << (6 + i)));
    }
    return bits;
}

// A touch takes 54 bytes, in the order ReadTouch expects; the type and phase are one byte each.
void WriteTouch(ByteWriter& out, const TouchSample& touch) {
    out.I32(touch.fingerId);
    WriteVec2(out, touch.position);
    WriteVec2(out, touch.rawPosition);
    WriteVec2(out, touch.deltaPosition);
    out.F32(touch.deltaTime);
    out.I32(touch.tapCount);
    out.U8(static_cast<std::uint8_t>(touch.type));
    out.F32(touch.pressure);
    out.F32(touch.radius);
    out.F32(touch.altitudeAngle);
    out.F32(touch.azimuthAngle);
    out.U8(static_cast<std::uint8_t>(touch.phase));
}

bool Finite(Vec2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

// Always false, so a check can report and return in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, const char* problem) {
    if (error) *error = problem;
    return false;
}

bool ReadTouch(ByteReader& in, TouchSample& touch, std::string* error) {
    touch.fingerId = in.I32();
    touch.position = ReadVec2(in);
    touch.rawPosition = ReadVec2(in);
    touch.deltaPosition = ReadVec2(in);
    touch.deltaTime = in.F32();
    touch.tapCount = in.I32();
    // Type and phase stay plain bytes until their ranges are checked, so no unknown value is cast
    // to the enums.
    const std::uint8_t type = in.U8();
    touch.pressure = in.F32();
    touch.radius = in.F32();
    touch.altitudeAngle = in.F32();
    touch.azimuthAngle = in.F32();
    const std::uint8_t phase = in.U8();
    // Comes before the other checks, since the zeros of a cut record would pass them as a
    // plausible touch.
    if (!in.Ok()) return Fail(error, "a touch is cut short");
    // Takes Stylus as the highest type, as the next check takes Canceled as the highest phase; an
    // enumerator added after either needs its check moved.
    if (type > static_cast<std::uint8_t>(TouchType::Stylus))
        return Fail(error, "a touch has an unknown type");
    if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled))
        return Fail(error, "a touch has an unknown phase");
    touch.type = static_cast<TouchType>(type);
    touch.phase = static_cast<TouchPhase>(phase);
    if (!Finite(touch.position) || !Finite(touch.rawPosition) || !Finite(touch.deltaPosition) ||
        !std::isfinite(touch.deltaTime) || !std::isfinite(touch.pressure) || !std::isfinite(touch.radius) ||
        !std::isfinite(touch.altitudeAngle) || !std::isfinite(touch.azimuthAngle))
        return Fail(error, "a touch holds a number that is not finite");
    if (touch.tapCount < 0) return Fail(error, "a touch has a negative tap count");
    return true;
}

bool ReadAxis(ByteReader& in, InputFrame::AxisState& axis, std::string* error) {
    const std::uint8_t nameBytes = in.U8();
    const std::string_view name = in.Bytes(nameBytes);
    axis.value = in.F32();
    axis.raw = in.F32();
    const std::uint8_t flags = in.U8();
    if (!in.Ok()) return Fail(error, "an axis is cut short");
    if (name.empty()) return Fail(error, "an axis has no name");
    // Three flags are in use, so 7 is the highest value: held 1, down 2, up 4. An axis both held
    // and down reads as 3.
    if (flags > 7) return Fail(error, "an axis has unknown flags");
    if (!std::isfinite(axis.value) || !std::isfinite(axis.raw))
        return Fail(error, "an axis holds a number that is not finite");
    // The name is a view into the input bytes, so it is copied for the frame to outlive them.
    axis.name.assign(name);
    axis.held = (flags & 1) != 0;
    axis.down = (flags & 2) != 0;
    axis.up = (flags & 4) != 0;
    return true;
}

} // namespace

bool InputSnapshot::Write(float frameTime, const InputFrame& frame, std::string& out, std::string* error) {
    // Every refusal comes before `out` is cleared, so a false return leaves its old contents. The
    // counts and name lengths go out as single bytes, so these limits must not exceed 255.
    if (frame.touches.size() > MaxTouches)
        return Fail(error, "more touches in one frame than a recording holds");
    if (frame.axes.size() > MaxAxes) return Fail(error, "more input axes than a recording holds");
    for (const InputFrame::AxisState& axis : frame.axes)
        if (axis.name.empty() || axis.name.size() > MaxAxisNameBytes)
            return Fail(error, "an input axis name is empty or longer than a recording holds");
    out.clear();
    ByteWriter writer(out);
    writer.F32(frameTime);
    writer.U8(frame.touchSupported ? 1 : 0);
    WriteVec2(writer, frame.screenSize);
    writer.U16(MouseBits(frame));
    WriteVec2(writer, frame.mousePosition);
    WriteVec2(writer, frame.mouseDelta);
    WriteVec2(writer, frame.mouseScroll);
    WriteKeys(writer, frame.keysHeld);
    WriteKeys(writer, frame.keysDown);
    WriteKeys(writer, frame.keysUp);
    writer.U8(static_cast<std::uint8_t>(frame.touches.size()));
    for (const TouchSample& touch : frame.touches)
        WriteTouch(writer, touch);
    writer.U8(static_cast<std::uint8_t>(frame.axes.size()));
    for (const InputFrame::AxisState& axis : frame.axes) {
        writer.U8(static_cast<std::uint8_t>(axis.name.size()));
        writer.Bytes(axis.name);
        writer.F32(axis.value);
        writer.F32(axis.raw);
        writer.U8(static_cast<std::uint8_t>((axis.held ? 1 : 0) | (axis.down ? 2 : 0) | (axis.up ? 4 : 0)));
    }
    return true;
}

// Fills `frameTime` and `frame` as it goes, so after a false return they may hold a mix of old and
// new values and are not to be used. The shortest valid record is 68 bytes: 66 up to the key
// lists, then two zero counts. One touch makes it 122.
bool InputSnapshot::Read(std::string_view bytes, float& frameTime, InputFrame& frame, std::string* error) {
    ByteReader in(bytes);
    frameTime = in.F32();
    const std::uint8_t device = in.U8();
    frame.screenSize = ReadVec2(in);
    const std::uint16_t mouse = in.U16();
    frame.mousePosition = ReadVec2(in);
    frame.mouseDelta = ReadVec2(in);
    frame.mouseScroll = ReadVec2(in);
    // All three lists are read, in order, whatever the first holds.
    const bool heldKnown = ReadKeys(in, frame.keysHeld);
    const bool downKnown = ReadKeys(in, frame.keysDown);
    const bool upKnown = ReadKeys(in, frame.keysUp);
    const bool keysKnown = heldKnown && downKnown && upKnown;
    if (!in.Ok()) return Fail(error, "the frame is cut short");
    // The finite test is needed beside the range: NaN compares false both ways and would slip
    // through.
    if (!std::isfinite(frameTime) || frameTime < 0 || frameTime > MaxFrameTime)
        return Fail(error, "the frame time is negative, not finite or longer than an hour");
    if (device > 1) return Fail(error, "the device flags are unknown");
    // Nine bits are in use, so 511 is the highest value accepted.
    if (mouse >= (1u << 9)) return Fail(error, "the mouse buttons are unknown");
    if (!keysKnown) return Fail(error, "a key is unknown");
    if (!Finite(frame.screenSize) || !Finite(frame.mousePosition) || !Finite(frame.mouseDelta) ||
        !Finite(frame.mouseScroll))
        return Fail(error, "the mouse or screen holds a number that is not finite");
    frame.touchSupported = device == 1;
    for (int i = 0; i < InputFrame::MouseButtons; ++i) {
        frame.mouseHeld[i] = (mouse & (1u << i)) != 0;
        frame.mouseDown[i] = (mouse & (1u << (3 + i))) != 0;
        frame.mouseUp[i] = (mouse & (1u << (6 + i))) != 0;
    }

    // A missing count reads as zero and passes here; the axis count then fails as well, and the
    // check after it reports the cut.
    const std::size_t touches = in.U8();
    if (touches > MaxTouches) return Fail(error, "the frame holds more touches than a recording may");
    frame.touches.resize(touches);
    for (TouchSample& touch : frame.touches)
        if (!ReadTouch(in, touch, error)) return false;

    const std::size_t axes = in.U8();
    if (!in.Ok()) return Fail(error, "the frame is cut short");
    if (axes > MaxAxes) return Fail(error, "the frame holds more axes than a recording may");
    frame.axes.resize(axes);
    for (InputFrame::AxisState& axis : frame.axes)
        if (!ReadAxis(in, axis, error)) return false;
    // Leftover bytes mean that the writer and reader disagree on the layout, so the frame is
    // refused even though each field read well.
    if (!in.AtEnd()) return Fail(error, "the frame has bytes after its last field");
    return true;
}

} // namespace Engine
