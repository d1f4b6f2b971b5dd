#pragma once
// Names of an enumeration's members, declared once next to the enumeration:
//   VELMORA_ENUM(HapticType, {{"Selection", 0}, {"Success", 1}, ...});
// Content reads enumeration fields by name or number through it; text conversions use it too.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

template <typename E> class EnumRegistry {
    static_assert(std::is_enum_v<E>);

public:
    using Underlying = std::underlying_type_t<E>;
    struct Member {
        std::string name;
        Underlying value;
    };

    static bool Register(std::vector<Member> members) {
        Storage() = std::move(members);
        return true;
    }
    static const std::vector<Member>& Members() { return Storage(); }
    static bool IsRegistered() { return !Members().empty(); }
    static std::optional<E> FromName(std::string_view name) {
        for (const Member& member : Members())
            if (member.name == name) return static_cast<E>(member.value);
        return std::nullopt;
    }
    // The member name, or the number in decimal for a value no member names.
    static std::string Name(E value) {
        for (const Member& member : Members())
            if (member.value == static_cast<Underlying>(value)) return member.name;
        return std::to_string(static_cast<long long>(value));
    }

private:
    static std::vector<Member>& Storage() {
        static std::vector<Member> members;
        return members;
    }
};

} // namespace Engine

#define VELMORA_ENUM_CONCAT_(a, b) a##b
#define VELMORA_ENUM_CONCAT(a, b) VELMORA_ENUM_CONCAT_(a, b)
#define VELMORA_ENUM(Type, ...)                                                                              \
    [[maybe_unused]] static const bool VELMORA_ENUM_CONCAT(velmoraEnum_, __LINE__) =                         \
        ::Engine::EnumRegistry<Type>::Register(__VA_ARGS__)
