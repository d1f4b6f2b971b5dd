/*
 * Checks text helpers that shorten, cut out, blank or fill in strings, mostly through tables of
 * input and expected output. Template filling takes an object and a format, and looks up each name
 * in braces among the members registered for the object's type, so the probe types and their
 * registrations below decide what the placeholders can find. Names that are not found stay in the
 * text as written, while a bad format specification or a member without a text form raises an
 * exception. The template tests need the headless world because their sources are components; the
 * plain string tests run without it.
 */
#include "Framework/Utilities/Extensions/StringExtensions.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::Extensions::StringExtensions;
using Comparison = StringExtensions::Comparison;

namespace StringExtensionsProbe {

// Offers one member for each lookup outcome: a number from a method, a float to format, a clash
// between a property and a field, and a reference that cannot be written as text.
class TemplateSource : public ScriptComponent {
public:
    float score = 3.14159f;
    std::string shared = "field";
    Ref<SceneObject> target;
    int Level() const { return 7; }
    std::string Shared() const { return "property"; }
};

// Adds a single field, so a template that mixes "won" with "Level" has to search both this type
// and its base.
class DerivedTemplateSource : public TemplateSource {
public:
    bool won = true;
};

// Not a component: it shows that a template can be filled from a plain value, here even a
// temporary.
struct TemplateRecord {
    VELMORA_RECORD;
    int coins = 12;
};

// Placeholders match the strings given here, not the C++ names. The field shared is registered as
// "Shared" on purpose, so that it collides with the property of that name.
VELMORA_REGISTER(TemplateSource) {
    type.Base<ScriptComponent>()
        .Property("Level", &TemplateSource::Level)
        .Property("Shared", &TemplateSource::Shared)
        .Field("score", &TemplateSource::score)
        .Field("Shared", &TemplateSource::shared)
        .Field("target", &TemplateSource::target);
}
VELMORA_REGISTER(DerivedTemplateSource) {
    type.Base<TemplateSource>().Field("won", &DerivedTemplateSource::won);
}
VELMORA_REGISTER(TemplateRecord) {
    type.Field("coins", &TemplateRecord::coins);
}

// Registers nothing of its own.
class PlainComponent : public ScriptComponent {};

} // namespace StringExtensionsProbe

namespace {

using namespace StringExtensionsProbe;

TEST(StringExtensionsTest, TruncateKeepsShortTextAndCutsLongTextAtWholeCharacters) {
    EXPECT_EQ(StringExtensions::Truncate("0123456789", 10), "0123456789");
    EXPECT_EQ(StringExtensions::Truncate("0123456789", 11), "0123456789");
    EXPECT_EQ(StringExtensions::Truncate("0123456789", 4), "0123");
    EXPECT_EQ(StringExtensions::Truncate("0123456789", 0), "");
    EXPECT_EQ(StringExtensions::Truncate("", 3), "");
    EXPECT_EQ(StringExtensions::Truncate("", -1), "");
    // The length counts characters, not bytes: a limit of 2 keeps three bytes here. Cutting by
    // bytes would split the second character and leave invalid UTF-8.
    EXPECT_EQ(StringExtensions::Truncate("h\xC3\xA9llo", 2), "h\xC3\xA9"); // "hé": the 2-byte é stays whole
    // A negative length is refused only when there is text to cut; the empty string above accepts
    // -1 and comes back empty.
    EXPECT_THROW(StringExtensions::Truncate("abc", -1), std::out_of_range);
}

class StringTemplateTest : public Testing::HeadlessWorld {};

TEST_F(StringTemplateTest, ToStringFillsPlaceholdersFromPropertiesThenFieldsAndKeepsTheRest) {
    auto source = SceneObject::Create("Source")->AddComponent<DerivedTemplateSource>();
    // The part after the colon is a format specification applied to the value: 7 with "03" gives
    // "007" and 3.14159 with ".2f" gives "3.14". An empty specification means the default form. An
    // unknown name keeps its specification too, and an empty or unclosed placeholder is copied
    // through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"L{Level}, {Missing}!", "L7, {Missing}!"},
        {"{{Level}}", "{{Level}}"}, // the key is "{Level", which names nothing
        {"{Level:03}/{score:.2f}", "007/3.14"},
        {"{Missing:.2f}", "{Missing:.2f}"},
        {"{Shared}", "property"}, // a property before a field of the same name
        {"{won} {Level:}", "True 7"},
        {"{}{Level", "{}{Level"},
        {"", ""},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(StringExtensions::ToString(*source, format), expected) << format;
}

TEST_F(StringTemplateTest, ToStringRaisesForAFormatTheTypeRefusesOrAMemberWithoutText) {
    auto source = SceneObject::Create("Source")->AddComponent<TemplateSource>();
    EXPECT_THROW(StringExtensions::ToString(*source, "{Level:zz}"), fmt::format_error);
    try {
        StringExtensions::ToString(*source, "{target}");
        // Without this line the test would pass when no exception is thrown, since the check on
        // the message sits inside the handler.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The field 'target' of TemplateSource has no text form");
    }
}

TEST_F(StringTemplateTest, ToStringOfAnUnregisteredTypeOrARecord) {
    auto plain = SceneObject::Create("Plain")->AddComponent<PlainComponent>();
    // With no registered member of either name, the lookup finds nothing and the format comes back
    // unchanged.
    EXPECT_EQ(StringExtensions::ToString(*plain, "{Level} {coins}"), "{Level} {coins}");
    EXPECT_EQ(StringExtensions::ToString(TemplateRecord{}, "{coins} coins"), "12 coins");
}

struct SubstringCase {
    const char* text;
    const char* from;
    const char* until;
    Comparison comparison;
    const char* expected;
};

TEST(StringExtensionsTest, SubstringTakesTheTextBetweenTheFirstFromAndTheNextUntil) {
    // In the first row "=" is at index 3, so the search for ";" starts at 4, stops at 9 and yields
    // "value". An empty from means the start of the text and an empty until means its end.
    // Ignoring case affects the matching alone: the result keeps the capitals of the source. In
    // "x==" the second sign ends the text right after the first, which leaves an empty result and
    // not an error.
    const std::vector<SubstringCase> cases = {
        {"key=value;rest", "=", ";", Comparison::Ordinal, "value"},
        {"key=value;rest", "=", "", Comparison::Ordinal, "value;rest"},
        {"key=value;rest", "", ";", Comparison::Ordinal, "key=value"},
        {"key=value;rest", "", "", Comparison::Ordinal, "key=value;rest"},
        {"a;b=c;d", "=", ";", Comparison::Ordinal, "c"}, // until is searched after from
        {"KEY=Value;rest", "key=", "REST", Comparison::OrdinalIgnoreCase, "Value;"},
        {"x==", "=", "=", Comparison::Ordinal, ""},
    };
    for (const SubstringCase& c : cases)
        EXPECT_EQ(StringExtensions::Substring(c.text, c.from, c.until, c.comparison), c.expected) << c.text;
    // Leaving out until behaves like passing an empty one.
    EXPECT_EQ(StringExtensions::Substring("key=value;rest", "="), "value;rest");
}

TEST(StringExtensionsTest, SubstringNamesTheMissingAnchor) {
    // Gives back the exception's message, or a fixed text when nothing was thrown, so that each
    // expectation can name the anchor it blames.
    auto messageOf = [](const char* text, const char* from, const char* until, Comparison comparison) {
        try {
            StringExtensions::Substring(text, from, until, comparison);
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::string fromMissing = "from: Failed to find an instance of the first anchor";
    const std::string untilMissing = "until: Failed to find an instance of the last anchor";
    EXPECT_EQ(messageOf("key=value;rest", "#", ";", Comparison::Ordinal), fromMissing);
    EXPECT_EQ(messageOf("KEY=value", "key", "", Comparison::Ordinal), fromMissing);
    EXPECT_EQ(messageOf("a;b=c", "=", ";", Comparison::Ordinal), untilMissing);
    // An empty from matches even in an empty text, so the blame falls on until.
    EXPECT_EQ(messageOf("", "", ";", Comparison::Ordinal), untilMissing);
}

TEST(StringExtensionsTest, RemoveBetweenPairsTagsFromTheRightWithinALine) {
    // Pairing starts at the last end tag and takes the nearest start tag before it on the same
    // line; the tags stay and the text between them goes. In "[x[y]z]" the final "]" pairs with
    // the second "[", so "y]z" is removed and the first "[" is left without a partner. In "abab"
    // the two tags touch, so there is nothing to remove, and an empty start tag likewise leaves
    // the text as it was.
    const std::vector<std::vector<std::string>> cases = {
        // source, start tag, end tag, expected
        {"a<x>b<y>c", "<", ">", "a<>b<>c"},
        {"[x[y]z]", "[", "]", "[x[]"},
        {"<a\nb>", "<", ">", "<a\nb>"},
        {"<a>\n<b>", "<", ">", "<>\n<>"},
        {"x<a\n<b>c>", "<", ">", "x<a\n<>"},
        {"a>b<c", "<", ">", "a>b<c"},
        {"<<>>", "<", ">", "<<>"}, // the last end tag takes the nearest start tag, with one ">" between
        {"pre<!--one-->mid<!--two-->post", "<!--", "-->", "pre<!---->mid<!---->post"},
        {"$(a)$ $(b)$", "$(", ")$", "$()$ $()$"}, // no substitution syntax: '$' is plain text
        {"abab", "ab", "ab", "abab"},
        {"<a>", "", ">", "<a>"},
        {"plain", "<", ">", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::RemoveBetween(c[0], c[1], c[2]), c[3]) << c[0];
}

} // namespace
