// Random list helpers: exclusions, failures with their messages, and the shared generator of removals.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Utilities/Extensions/ShuffleListExtensions.h"
#include "Platform/Runtime/Random.h"

using Velmora::Utilities::Extensions::ShuffleListExtensions;

namespace {

// Turns a throwing call into a string that can sit in a table. A call that returns normally gives
// the fixed text at the end, which matches no expected message, and an exception of another type
// passes through and fails the test.
template <typename F> std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "no out_of_range";
}

TEST(ShuffleListExtensionsTest, ExcludedValuesAreNeverDrawn) {
    const std::vector<int> list{0, 1, 2, 3};
    const std::vector<int> excluded{0, 2};
    const std::array<int, 2> excludedArray{0, 2};
    std::set<int> seen;
    // Each round draws twice, once with the exclusions as a vector and once as a span. With 400
    // draws over two allowed values, missing one of them by chance is practically impossible, so
    // the set comparison shows both that 0 and 2 stay out and that 1 and 3 can each be reached.
    for (int i = 0; i < 200; ++i) {
        seen.insert(ShuffleListExtensions::RandomElement(list, excluded));
        seen.insert(ShuffleListExtensions::RandomElement(list, std::span<const int>(excludedArray)));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST(ShuffleListExtensionsTest, MisuseFailsWithItsMessage) {
    const std::vector<int> empty;
    const std::vector<int> list{0, 1, 2, 3};
    // Not const, unlike the lists above, because removal changes the list it is given.
    std::vector<int> emptyToRemoveFrom;
    // The message is computed while the array is being built, so the calls have already run when
    // the loop compares them.
    struct Case {
        const char* what;
        std::string message;
        std::string expected;
    };
    const Case cases[] = {
        {"draw from empty", MessageOf([&] { ShuffleListExtensions::RandomElement(empty); }),
         "Cannot get a random element from an empty list"},
        // Empty is refused before filtering, so the collect message never shows through.
        {"draw with exclusions from empty",
         MessageOf([&] { ShuffleListExtensions::RandomElement(empty, std::vector<int>{1}); }),
         "Cannot get a random element from an empty list"},
        {"everything excluded", MessageOf([&] {
             ShuffleListExtensions::RandomElement(list, std::vector<int>{3, 2, 1, 0});
         }),
         "Cannot get a random element from an empty list"},
        {"collect from empty",
         MessageOf([&] { ShuffleListExtensions::CollectAllowedElements(empty, std::vector<int>{}); }),
         "Cannot collect from an empty list"},
        {"remove from empty",
         MessageOf([&] { ShuffleListExtensions::RemoveRandomElement(emptyToRemoveFrom); }),
         "Cannot remove a random element from an empty list"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, c.expected) << c.what;
}

TEST(ShuffleListExtensionsTest, CollectingKeepsOrderAndDuplicates) {
    // Excluding 6 from 5, 5, 6 leaves both fives: equal values are kept one by one and not merged.
    EXPECT_EQ(ShuffleListExtensions::CollectAllowedElements(std::vector<int>{5, 5, 6}, std::vector<int>{6}),
              (std::vector<int>{5, 5}));
    // An exclusion that occurs nowhere in the list removes nothing, and the result stays unsorted.
    EXPECT_EQ(ShuffleListExtensions::CollectAllowedElements(std::vector<std::string>{"b", "a", "b"},
                                                            std::vector<std::string>{"c"}),
              (std::vector<std::string>{"b", "a", "b"}));
}

TEST(ShuffleListExtensionsTest, ShuffleKeepsTheElements) {
    // A single element has just one order, so the result is known exactly even though the shuffle
    // is random.
    std::vector<int> one{7};
    ShuffleListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i)
        many[static_cast<size_t>(i)] = i;
    std::vector<int> shuffled = many;
    ShuffleListExtensions::Shuffle(shuffled);
    EXPECT_NE(shuffled, many); // one chance in 50! of a false failure
    // The original is ascending from 0 to 49, so sorting must restore it exactly; a lost or
    // doubled element would show up here.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

// Shuffles, picks and removals all draw from the engine's generator, so one seed repeats a session's choices
// (the level picked past the last one, say) however much time passes between the draws.
TEST(ShuffleListExtensionsTest, EveryDrawFollowsTheSharedGenerator) {
    // Records a run of 28 values: 6 from the shuffle, 16 from the eight rounds of two picks, and 6
    // from the removals. The removals must stay last, because the check at the end of the test
    // reads them from the tail.
    auto drawAll = [] {
        std::vector<int> list{10, 11, 12, 13, 14, 15};
        std::vector<int> order;
        std::vector<int> shuffled = list;
        ShuffleListExtensions::Shuffle(shuffled);
        order.insert(order.end(), shuffled.begin(), shuffled.end());
        for (int i = 0; i < 8; ++i) {
            order.push_back(ShuffleListExtensions::RandomElement(list));
            order.push_back(ShuffleListExtensions::RandomElement(list, std::vector<int>{10, 15}));
        }
        // Each removal shortens the list by one, which is what ends the loop.
        while (!list.empty())
            order.push_back(ShuffleListExtensions::RemoveRandomElement(list));
        return order;
    };
    Engine::Random::Seed(42);
    const std::vector<int> first = drawAll();
    // Without this second seeding the generator would carry on from where the first run left it,
    // and the two runs would differ.
    Engine::Random::Seed(42);
    EXPECT_EQ(drawAll(), first);
    Engine::Random::Seed(43);
    EXPECT_NE(drawAll(), first);
    // The last six entries are the removed values. Sorted, they equal the starting list, so each
    // element was taken out exactly once.
    std::vector<int> removed(first.end() - 6, first.end());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<int>{10, 11, 12, 13, 14, 15}));
}

TEST(SharedRandomTest, RangesStayInsideTheirBounds) {
    Engine::Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound, giving -2 to 2 here, while the float range
        // below accepts both ends.
        const int n = Engine::Random::Range(-2, 3);
        EXPECT_TRUE(n >= -2 && n < 3) << n;
        const float f = Engine::Random::Range(1.5f, 2.5f);
        EXPECT_TRUE(f >= 1.5f && f <= 2.5f) << f;
        const float v = Engine::Random::Value();
        EXPECT_TRUE(v >= 0 && v <= 1) << v;
    }
    // An empty or reversed integer range gives the first argument back: both (4, 4) and (4, 1)
    // yield 4.
    EXPECT_EQ(Engine::Random::Range(4, 4), 4);
    EXPECT_EQ(Engine::Random::Range(4, 1), 4);
}

} // namespace
