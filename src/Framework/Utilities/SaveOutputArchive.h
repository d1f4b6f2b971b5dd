#pragma once
// The cereal archive that writes save-file payloads: compact little-endian binary, like cereal's portable
// binary archive but with the byte order fixed rather than recorded. It refuses, while writing, anything that
// SaveInputArchive would refuse when reading (too deep, too large, a count with too few bytes behind it), so
// that every save that succeeds can be loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include <cereal/cereal.hpp>

#include "Framework/Utilities/SaveFileFormat.h"

namespace Velmora::Utilities {

class SaveOutputArchive : public cereal::OutputArchive<SaveOutputArchive, cereal::AllowEmptyClassElision> {
public:
    // Appends to `bytes`, which must outlive the archive.
    explicit SaveOutputArchive(std::string& bytes) : OutputArchive(this), _bytes(bytes) {}

    template <std::size_t ElementSize> void SaveBinary(const void* data, std::size_t size) {
        if (size > SaveFileFormat::MaxPayloadBytes - _bytes.size())
            throw cereal::Exception("the saved data is larger than a save file may be");
        if (size == 0) return; // an empty container may hand over a null pointer
        const std::size_t start = _bytes.size();
        _bytes.append(static_cast<const char*>(data), size);
        SaveFileFormat::SwapToOrFromFileOrder<ElementSize>(_bytes.data() + start, size);
    }

    // The reader refuses a count larger than the bytes left after it, which bounds what a damaged count can
    // make it allocate; a container whose elements write no bytes would break that rule, so it is refused.
    void NoteCount(std::uint64_t count) {
        const std::uint64_t end = count > std::numeric_limits<std::uint64_t>::max() - _bytes.size()
                                      ? std::numeric_limits<std::uint64_t>::max()
                                      : _bytes.size() + count;
        _countsEndAt = std::max(_countsEndAt, end);
    }
    // Call once everything is written.
    void CheckCounts() const {
        if (_bytes.size() < _countsEndAt)
            throw cereal::Exception("a container of elements that write no bytes cannot be saved");
    }

    void Enter() {
        if (++_depth > SaveFileFormat::MaxNestingDepth)
            throw cereal::Exception("the saved data is nested too deeply");
    }
    void Leave() { --_depth; }

private:
    std::string& _bytes;
    std::uint64_t _countsEndAt = 0;
    int _depth = 0;
};

// cereal finds these by argument-dependent lookup; each is the archive's way of writing one kind of value.

template <class T> void prologue(SaveOutputArchive& archive, const T&) {
    archive.Enter();
}

template <class T> void epilogue(SaveOutputArchive& archive, const T&) {
    archive.Leave();
}

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_SAVE_FUNCTION_NAME(SaveOutputArchive& archive,
                                                                    const T& value) {
    static_assert(!std::is_floating_point_v<T> || std::numeric_limits<T>::is_iec559,
                  "save files store IEEE 754 floating point only");
    archive.template SaveBinary<sizeof(T)>(std::addressof(value), sizeof(T));
}

template <class T>
void CEREAL_SAVE_FUNCTION_NAME(SaveOutputArchive& archive, const cereal::NameValuePair<T>& pair) {
    archive(pair.value);
}

template <class T> void CEREAL_SAVE_FUNCTION_NAME(SaveOutputArchive& archive, const cereal::SizeTag<T>& tag) {
    archive(tag.size);
    archive.NoteCount(static_cast<std::uint64_t>(tag.size));
}

template <class T>
void CEREAL_SAVE_FUNCTION_NAME(SaveOutputArchive& archive, const cereal::BinaryData<T>& data) {
    using Element = std::remove_pointer_t<T>;
    static_assert(!std::is_floating_point_v<Element> || std::numeric_limits<Element>::is_iec559,
                  "save files store IEEE 754 floating point only");
    archive.template SaveBinary<sizeof(Element)>(data.data, static_cast<std::size_t>(data.size));
}

} // namespace Velmora::Utilities

CEREAL_REGISTER_ARCHIVE(Velmora::Utilities::SaveOutputArchive)
