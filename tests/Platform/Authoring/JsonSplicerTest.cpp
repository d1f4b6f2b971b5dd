// Setting one value of a content file's text: exactly that value's characters change, everything else stays
// byte for byte, and a value not written yet joins its object in the object's own style.
#include <gtest/gtest.h>

#include "Platform/Authoring/JsonSplicer.h"
#include "Support/CaseName.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

// A component written as the generators write (one item a line, one space a level), with a neighbour that
// must not move.
constexpr const char* Laid = R"({
 "type": "Crack",
 "fields": {
  "speed": 1.5,
  "loops": true,
  "label": "lick",
  "tint": [
   1.0,
   0.5,
   0.25,
   1.0
  ],
  "offset": [0, 2,  0],
  "stage": "lick",
  "onDone": {
   "asset": "Events/LickComplete"
  }
 },
 "after": 7
}
)";

// One row per kind of value. `before` has to occur exactly once in Laid, so a row carries enough
// surrounding text to be unique: "lick" is both the label and the stage, so the text row runs on
// to the "tint" key and the enum row starts at its own key.
struct SpliceCase {
    const char* name;
    const char* pointer;
    Json value;
    const char* before; // the only text that may change ...
    const char* after;  // ... and what it becomes
};

class JsonSplicerKinds : public testing::TestWithParam<SpliceCase> {};

TEST_P(JsonSplicerKinds, ChangesExactlyThatValue) {
    const SpliceCase& row = GetParam();
    std::string expected = Laid;
    // The expected text is built by plain string replacement on Laid, without the splicer or a
    // JSON writer, so the comparison also catches a stray change to spacing or line breaks
    // anywhere else.
    const size_t at = expected.find(row.before);
    ASSERT_NE(at, std::string::npos);
    // find() takes the first match, so a second one could put the change in the wrong place and
    // blame the splicer. A bare "1.0" would fail here, since the tint holds it twice.
    ASSERT_EQ(expected.find(row.before, at + 1), std::string::npos) << "the row's old text is not unique";
    expected.replace(at, std::string(row.before).size(), row.after);
    EXPECT_EQ(JsonSplicer::Set(Laid, Json::json_pointer(row.pointer), row.value), expected);
}

// The floats reach Json as doubles, where 0.3f is slightly more than 0.3, yet the text must read
// 0.3. An array keeps its layout, so the tint stays one item a line and the offset stays on one
// line, though its double space becomes single. For the absent record the missing parent "extra"
// is made too, and the old last member, 7, gains the comma.
INSTANTIATE_TEST_SUITE_P(
    Fields, JsonSplicerKinds,
    testing::Values(
        SpliceCase{"number", "/fields/speed", 0.3f, "1.5", "0.3"},
        SpliceCase{"bool", "/fields/loops", false, "true", "false"},
        SpliceCase{"text", "/fields/label", "a \"quoted\" word", "\"lick\",\n  \"tint\"",
                   "\"a \\\"quoted\\\" word\",\n  \"tint\""},
        SpliceCase{"colour", "/fields/tint", Json::array({0.9f, 0.5f, 0.25f, 1.0f}), "1.0,\n   0.5",
                   "0.9,\n   0.5"},
        SpliceCase{"vector_on_one_line", "/fields/offset", Json::array({0, 2.5f, 0}), "[0, 2,  0]",
                   "[0, 2.5, 0]"},
        SpliceCase{"enum", "/fields/stage", "crack", "\"stage\": \"lick\"", "\"stage\": \"crack\""},
        SpliceCase{"reference", "/fields/onDone", Json{{"asset", "Events/CrackComplete"}},
                   "Events/LickComplete", "Events/CrackComplete"},
        SpliceCase{"absent_field", "/fields/count", 3, "  }\n },", "  },\n  \"count\": 3\n },"},
        SpliceCase{"absent_record", "/extra/depth", 2, "7\n}", "7,\n \"extra\": {\n  \"depth\": 2\n }\n}"}),
    [](const testing::TestParamInfo<SpliceCase>& info) { return Testing::CaseName(info.param.name); });

TEST(JsonSplicer, AnEmptyObjectTakesTheFieldOnOneLine) {
    EXPECT_EQ(JsonSplicer::Set("{\"fields\": {}, \"x\": 1}", Json::json_pointer("/fields/on"), true),
              "{\"fields\": {\"on\": true}, \"x\": 1}");
}

// Two levels are missing and no member shows an indent to copy, so one space a level is expected:
// "a" at one, "b" at two, the array's items at three. The line break after the outer brace
// survives.
TEST(JsonSplicer, AnEmptyObjectOnLinesOfItsOwnTakesTheFieldLaidOut) {
    EXPECT_EQ(JsonSplicer::Set("{\n}\n", Json::json_pointer("/a/b"), Json::array({1, 2})),
              "{\n \"a\": {\n  \"b\": [\n   1,\n   2\n  ]\n }\n}\n");
}

// Three line breaks are new here: before "b", before the 2 and before the closing bracket. Each
// must be \r\n, or the file would end up with mixed endings.
TEST(JsonSplicer, WindowsLineBreaksStay) {
    EXPECT_EQ(JsonSplicer::Set("{\r\n \"a\": 1\r\n}\r\n", Json::json_pointer("/b"), Json::array({2})),
              "{\r\n \"a\": 1,\r\n \"b\": [\r\n  2\r\n ]\r\n}\r\n");
}

TEST(JsonSplicer, CompactFilesStayCompact) {
    EXPECT_EQ(JsonSplicer::Set(R"({"a":{"b":1},"c":[1,2]})", Json::json_pointer("/a/d"), Json::array({1, 2})),
              R"({"a":{"b":1,"d":[1,2]},"c":[1,2]})");
}

// The pointer's 1 counts from zero and means the second element; the first has the same key "v"
// and must keep its value.
TEST(JsonSplicer, SetsInsideArraysByIndex) {
    EXPECT_EQ(JsonSplicer::Set(R"({"list": [{"v": 1}, {"v": 2}]})", Json::json_pointer("/list/1/v"), 5),
              R"({"list": [{"v": 1}, {"v": 5}]})");
}

// Brackets inside strings must not count as structure: taking the "}" in the first value for a
// real one would close the object before "e" is reached. The second call looks up a key whose
// decoded form is a"b, while the file writes it with a backslash.
TEST(JsonSplicer, KeysWithEscapesAndBracketsInTextsAreFound) {
    const char* text = R"({"a\"b": "}]", "c": {"d": "[{"}, "e": 1})";
    EXPECT_EQ(JsonSplicer::Set(text, Json::json_pointer("/e"), 2), R"({"a\"b": "}]", "c": {"d": "[{"}, "e": 2})");
    EXPECT_EQ(JsonSplicer::Set(text, Json::json_pointer("/a\"b"), "x"), R"({"a\"b": "x", "c": {"d": "[{"}, "e": 1})");
}

struct RefusedCase {
    const char* name;
    const char* text;
    const char* pointer;
    // Part of the message is enough to match; the wording around it may change.
    const char* says;
};

class JsonSplicerRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(JsonSplicerRefuses, SaysWhy) {
    const RefusedCase& row = GetParam();
    try {
        JsonSplicer::Set(row.text, Json::json_pointer(row.pointer), 1);
        // Reached when Set returns normally. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "accepted";
    } catch (const JsonSpliceError& error) {
        EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
}

// The half-written text already has a complete element at /a/0, but the whole text must parse
// before anything is set. The array has one element, so index 3 is refused rather than filled up
// to. A key written twice is valid to many parsers, but leaves no single place to write to.
INSTANTIATE_TEST_SUITE_P(
    Bad, JsonSplicerRefuses,
    testing::Values(RefusedCase{"half_written", R"({"a": [1, )", "/a/0", "not JSON"},
                    RefusedCase{"through_a_number", R"({"a": 1})", "/a/b", "/a holds no fields"},
                    RefusedCase{"past_an_array", R"({"a": [1]})", "/a/3", "/a/3: no such element"},
                    RefusedCase{"key_written_twice", R"({"a": 1, "a": 2})", "/a", "written twice"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return Testing::CaseName(info.param.name); });

} // namespace
