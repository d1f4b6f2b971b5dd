#pragma once
// Random operations on lists: shuffle in place, draw an element (optionally excluding values), remove a
// random element, filter out excluded values. Elements compare with their own operator==. Meant for
// occasional choices such as the next level: the exclusions build a filtered list. Every draw comes from the
// engine's shared generator, so seeding it makes shuffles and picks repeatable (recorded sessions).
#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Runtime/Random.h"

namespace Velmora::Utilities::Extensions {

class ShuffleListExtensions {
public:
    ShuffleListExtensions() = delete;

    // Fisher-Yates from the end; lists of 0 or 1 elements draw nothing.
    template <typename T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        if (n < 2) return;
        while (n > 1) {
            const size_t k = Draw(n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    template <typename T> static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot get a random element from an empty list");
        return list[Draw(list.size())];
    }

    template <typename T>
    static T RandomElement(const std::vector<T>& list, const std::vector<T>& excludedElements) {
        return RandomElement(list, std::span<const T>(excludedElements));
    }

    // The exclusions as an array (or any contiguous run of elements).
    template <typename T>
    static T RandomElement(const std::vector<T>& list,
                           std::span<const std::type_identity_t<T>> excludeElements) {
        if (list.empty()) throw std::out_of_range("Cannot get a random element from an empty list");
        return RandomElement(CollectAllowedElements(list, excludeElements));
    }

    template <typename T> static T RemoveRandomElement(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random element from an empty list");
        const size_t index = Draw(list.size());
        T element = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return element;
    }

    // The elements not in `excludedElements`, in their order, duplicates kept.
    template <typename T>
    static std::vector<T> CollectAllowedElements(const std::vector<T>& list,
                                                 std::span<const std::type_identity_t<T>> excludedElements) {
        if (list.empty()) throw std::out_of_range("Cannot collect from an empty list");
        std::vector<T> allowed;
        allowed.reserve(list.size());
        for (const T& element : list)
            if (std::find(excludedElements.begin(), excludedElements.end(), element) ==
                excludedElements.end())
                allowed.push_back(element);
        return allowed;
    }
    template <typename T>
    static std::vector<T> CollectAllowedElements(const std::vector<T>& list,
                                                 const std::vector<T>& excludedElements) {
        return CollectAllowedElements(list, std::span<const T>(excludedElements));
    }

private:
    static size_t Draw(size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(Engine::Random::Generator());
    }
};

} // namespace Velmora::Utilities::Extensions
