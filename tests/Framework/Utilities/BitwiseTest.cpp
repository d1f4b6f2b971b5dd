/*
 * Checks setting, clearing and reading single bits of an int through one table of cases, then
 * attaches the same class to a scene object by its registered type name. The table runs without a
 * world; only the component test needs one.
 */
#include "Framework/Utilities/Bitwise.h"

#include <climits>
#include <vector>

#include "Platform/Content/TypeRegistry.h"
#include "Support/HeadlessWorld.h"

using Velmora::Utilities::Bitwise;

namespace {

enum class Operation { Set, Reset, Get };

struct BitCase {
    Operation operation;
    int index;
    int data;
    int expected; // for Get: 1 = true, 0 = false
};

TEST(BitwiseTest, SetsClearsAndReadsOneBitAndLeavesIndicesOutsideTheWordAlone) {
    // Bit 31 is the sign bit, so setting it in 0 gives INT_MIN and clearing it in -1 gives
    // INT_MAX. Shifting a 32-bit int by 32 or by a negative count is undefined in C++, so such
    // indices must be caught before the shift: set and reset return the data unchanged, and get
    // reads false even from -1, where every bit is set.
    const std::vector<BitCase> cases = {
        {Operation::Set, 3, 0, 8},        {Operation::Set, 3, 8, 8},
        {Operation::Set, 31, 0, INT_MIN}, {Operation::Set, 32, 5, 5},
        {Operation::Set, -1, 5, 5},       {Operation::Reset, 0, 7, 6},
        {Operation::Reset, 1, 5, 5},      {Operation::Reset, 31, -1, INT_MAX},
        {Operation::Reset, 32, 7, 7},     {Operation::Reset, -3, 7, 7},
        {Operation::Get, 31, INT_MIN, 1}, {Operation::Get, 0, 6, 0},
        {Operation::Get, 2, 6, 1},        {Operation::Get, -1, -1, 0},
        {Operation::Get, 32, -1, 0},      {Operation::Get, INT_MIN, -1, 0},
    };
    for (const BitCase& c : cases) {
        int result = c.operation == Operation::Set     ? Bitwise::SetBitValue(c.index, c.data)
                     : c.operation == Operation::Reset ? Bitwise::ResetBitValue(c.index, c.data)
                                                       : Bitwise::GetBitValue(c.index, c.data);
        EXPECT_EQ(result, c.expected)
            << "operation " << static_cast<int>(c.operation) << ", index " << c.index << ", data " << c.data;
    }
}

class BitwiseComponentTest : public Engine::Testing::HeadlessWorld {};

TEST_F(BitwiseComponentTest, CanBeAttachedByItsRegisteredName) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find("Bitwise");
    ASSERT_NE(type, nullptr);
    auto object = Engine::SceneObject::Create("Holder");
    // The component is added through its type information alone, as a loader that knows only the
    // name would do.
    object->AddComponent(*type);
    EXPECT_TRUE(object->GetComponent<Bitwise>());
}

} // namespace
