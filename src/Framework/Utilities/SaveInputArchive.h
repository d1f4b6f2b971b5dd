#pragma once
// The cereal archive that reads save-file payloads written by SaveOutputArchive. Reading damaged or hostile
// bytes throws cereal::Exception and never allocates more than the payload can justify, recurses past
// SaveFileFormat::MaxNestingDepth, or hands out a shared pointer as a type it was not created as.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include <cereal/cereal.hpp>
#include <cereal/types/memory.hpp>

#include "Framework/Utilities/SaveFileFormat.h"
#include "Framework/Utilities/SaveOutputArchive.h"

namespace Velmora::Utilities {

class SaveInputArchive : public cereal::InputArchive<SaveInputArchive, cereal::AllowEmptyClassElision> {
public:
    // Reads from `payload`, which must outlive the archive.
    explicit SaveInputArchive(std::string_view payload) : InputArchive(this), _rest(payload) {}

    template <std::size_t ElementSize> void LoadBinary(void* data, std::size_t size) {
        if (size > _rest.size()) throw cereal::Exception("the saved data ends early");
        if (size == 0) return; // an empty container may hand over a null pointer, which memcpy must not get
        std::memcpy(data, _rest.data(), size);
        _rest.remove_prefix(size);
        SaveFileFormat::SwapToOrFromFileOrder<ElementSize>(static_cast<char*>(data), size);
    }

    // Every element takes at least one byte (the writer makes sure), so a larger count is damage.
    void CheckCount(std::uint64_t count) const {
        if (count > _rest.size()) throw cereal::Exception("a container count exceeds the saved data");
    }
    bool IsAtEnd() const { return _rest.empty(); }

    void Enter() {
        if (++_depth > SaveFileFormat::MaxNestingDepth)
            throw cereal::Exception("the saved data is nested too deeply");
    }
    void Leave() { --_depth; }

    // cereal keeps shared pointers by id as void; the type is kept beside them, so that an id that comes back
    // in a slot of another type is refused instead of cast.
    template <class T> void RegisterPointer(std::uint32_t id, const std::shared_ptr<T>& pointer) {
        const std::uint32_t key = id & ~cereal::detail::msb_32bit;
        _pointerTypes.insert_or_assign(key, std::type_index(typeid(T)));
        registerSharedPointer(key, pointer);
    }
    template <class T> std::shared_ptr<T> RegisteredPointer(std::uint32_t id) {
        if (id == 0) return nullptr;
        const auto found = _pointerTypes.find(id);
        if (found == _pointerTypes.end()) throw cereal::Exception("a pointer refers to an object never read");
        if (found->second != std::type_index(typeid(T)))
            throw cereal::Exception("a pointer refers to an object of another type");
        return std::static_pointer_cast<T>(getSharedPointer(id));
    }

private:
    std::string_view _rest;
    std::unordered_map<std::uint32_t, std::type_index> _pointerTypes;
    int _depth = 0;
};

template <class T> void prologue(SaveInputArchive& archive, const T&) {
    archive.Enter();
}

template <class T> void epilogue(SaveInputArchive& archive, const T&) {
    archive.Leave();
}

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(SaveInputArchive& archive, T& value) {
    static_assert(!std::is_floating_point_v<T> || std::numeric_limits<T>::is_iec559,
                  "save files store IEEE 754 floating point only");
    archive.template LoadBinary<sizeof(T)>(std::addressof(value), sizeof(T));
}

template <class T> void CEREAL_LOAD_FUNCTION_NAME(SaveInputArchive& archive, cereal::NameValuePair<T>& pair) {
    archive(pair.value);
}

template <class T> void CEREAL_LOAD_FUNCTION_NAME(SaveInputArchive& archive, cereal::SizeTag<T>& tag) {
    archive(tag.size);
    archive.CheckCount(static_cast<std::uint64_t>(tag.size));
}

template <class T> void CEREAL_LOAD_FUNCTION_NAME(SaveInputArchive& archive, cereal::BinaryData<T>& data) {
    using Element = std::remove_pointer_t<T>;
    static_assert(!std::is_floating_point_v<Element> || std::numeric_limits<Element>::is_iec559,
                  "save files store IEEE 754 floating point only");
    archive.template LoadBinary<sizeof(Element)>(data.data, static_cast<std::size_t>(data.size));
}

// Replaces cereal's shared-pointer reading for this archive (the same steps, the same bytes) to record and
// check the type of every pointer id. Weak pointers and polymorphic pointers come through here too.
template <class T>
void CEREAL_LOAD_FUNCTION_NAME(SaveInputArchive& archive,
                               cereal::memory_detail::PtrWrapper<std::shared_ptr<T>&>& wrapper) {
    using Stored = std::remove_const_t<T>;
    static_assert(!cereal::traits::has_load_and_construct<Stored, SaveInputArchive>::value,
                  "types in save files are built by their default constructor");
    std::uint32_t id = 0;
    archive(cereal::make_nvp<SaveInputArchive>("id", id));
    if ((id & cereal::detail::msb_32bit) == 0) {
        wrapper.ptr = archive.template RegisteredPointer<Stored>(id);
        return;
    }
    std::shared_ptr<Stored> pointer(
        cereal::detail::Construct<Stored, SaveInputArchive>::load_andor_construct());
    // Registered before its contents are read, so that pointers inside it may refer back to it (cycles).
    archive.RegisterPointer(id, pointer);
    archive(cereal::make_nvp<SaveInputArchive>("data", *pointer));
    wrapper.ptr = std::move(pointer);
}

} // namespace Velmora::Utilities

CEREAL_REGISTER_ARCHIVE(Velmora::Utilities::SaveInputArchive)
CEREAL_SETUP_ARCHIVE_TRAITS(Velmora::Utilities::SaveInputArchive, Velmora::Utilities::SaveOutputArchive)
