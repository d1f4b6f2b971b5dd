// Content that is small but shaped to make loading explode (deep nesting, long names, countless mistakes,
// references that fan out or chain, response lists that call each other) is refused, or runs, in bounded
// stack, memory and work.
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Content/DataAsset.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Counts how often the content reader reads one, so a test can see a file read once or many times.
struct Tally {
    // Shared by the whole process, so it outlives each test; the ResourceLimits constructor sets
    // it back to zero.
    inline static int reads = 0;
};

// Two references per asset let a test build a chain with `next` alone, or a lattice in which each
// file is reached by many paths. Writing a "tally" field into a file makes that file fail to load.
class LimitLink : public DataAsset {
public:
    Ref<LimitLink> next;
    Ref<LimitLink> other;
    Tally tally;
};

// Firing a relay invokes its own list, so a relay targeting another relay's Fire nests one
// invocation inside the other.
class LimitRelay : public ScriptComponent {
public:
    ResponseList<> onFire;
    void Fire() { onFire.Invoke(); }
};

} // namespace

// Has to stand outside the unnamed namespace, since it specializes an Engine template, and before
// the registration below that uses it. Read ignores the value in the file: it counts the visit and
// reports an error.
template <> struct Engine::FieldTraits<Tally> {
    static constexpr const char* name = "tally";
    static void Read(const Json&, Tally&, LoadContext& context) {
        ++Tally::reads;
        context.Error("this file is broken on purpose");
    }
    static void Write(const Tally&, Json& out) { detail::WriteNull(out); }
};

VELMORA_REGISTER(LimitLink) {
    type.Base<DataAsset>()
        .Field("next", &LimitLink::next)
        .Field("other", &LimitLink::other)
        .Field("tally", &LimitLink::tally);
}
// Fire is registered by name because AddTarget and the "method" key in content both look it up as
// text.
VELMORA_REGISTER(LimitRelay) {
    type.Base<ScriptComponent>().Field("onFire", &LimitRelay::onFire).Method<&LimitRelay::Fire>("Fire");
}

namespace {

// A template whose objects nest `depth` levels, each named `name`.
std::string Nested(int depth, const std::string& name = "L", const std::string& innermost = "") {
    // Nested(2) gives {"template": {"name": "L", "children": [{"name": "L", "children": []}]}}.
    // Each level adds one opening piece and one "]}", and `innermost` lands in the deepest
    // children list.
    std::string json = R"({"template": )";
    for (int level = 0; level < depth; ++level)
        json += R"({"name": ")" + name + R"(", "children": [)";
    json += innermost;
    for (int level = 0; level < depth; ++level)
        json += "]}";
    return json + "}";
}

class ContentLimits : public Testing::HeadlessWorld {};

// The deepest allowed tree is also copied, run for a frame and destroyed, since each of these has
// to cope with the full depth, not just the reader. One level more must give a single error and no
// roots. The message spells out 128, so a change of MaxObjectDepth has to be made here too.
TEST_F(ContentLimits, NestingUpToTheLimitLoadsAndRunsAndDeeperIsRefusedNamingThePath) {
    LoadedContent deepest = ContentLoader::LoadText(Nested(ContentLoader::MaxObjectDepth), "deep.json");
    ASSERT_TRUE(deepest.Ok()) << deepest.errors.front();
    Ref<SceneObject> copy = Instantiate(*deepest.roots.front());
    RunFrames(1);
    DestroyImmediate(copy);

    LoadedContent deeper = ContentLoader::LoadText(Nested(ContentLoader::MaxObjectDepth + 1), "deep.json");
    ASSERT_FALSE(deeper.Ok());
    EXPECT_TRUE(deeper.roots.empty());
    ASSERT_EQ(deeper.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks a prefix: the file name,
    // then the path of object names.
    EXPECT_EQ(deeper.errors.front().rfind("deep.json: L/L/", 0), 0u) << deeper.errors.front();
    EXPECT_NE(deeper.errors.front().find("/L: objects nest deeper than 128 levels"), std::string::npos)
        << deeper.errors.front();
}

// Far past any stack: the reader must stop at the limit instead of walking every level.
TEST_F(ContentLimits, ThirtyThousandLevelsAreRefusedNotOverflowed) {
    // This is 29 bytes a level, 870,000 in all, and each level nests both an object and an array.
    LoadedContent content = ContentLoader::LoadText(Nested(30000), "deep.json");
    ASSERT_FALSE(content.Ok());
    EXPECT_NE(content.errors.front().find("objects nest deeper than"), std::string::npos);
}

// Long names deep down make a long path: every message quotes it shortened, whatever the problem.
TEST_F(ContentLimits, MessagesStayShortWhateverTheNamesPathsAndValues) {
    // Forty names of 20,000 bytes make a path of about 800,000 bytes, and the file name adds 5,000
    // more. The innermost object has an unknown key, an unknown component type and a reference to
    // an asset that does not exist, so long text arrives as path, type and value.
    const std::string name(20000, 'n');
    const std::string bad = R"({"name": ")" + name + R"(", "bogus": 1, "components": [{"type": ")" + name +
                            R"("}, {"type": "LimitRelay", "fields": {"onFire": [{"target": {"asset": ")" +
                            name + R"("}, "method": "Fire"}]}}]})";
    LoadedContent content = ContentLoader::LoadText(Nested(40, name, bad), std::string(5000, 'f'));
    ASSERT_GE(content.errors.size(), 3u);
    // A message may quote several shortened pieces, so the bound is a multiple of the limit for
    // one piece.
    for (const std::string& error : content.errors)
        EXPECT_LT(error.size(), 6 * QuotedText::MaxBytes) << error.substr(0, 400);
    EXPECT_NE(content.errors.front().find("bytes left out"), std::string::npos);
}

// Of 1000 unknown keys the first 100 are listed and one last line counts the other 900. The key k0
// comes first in file order and in sorted order, so the check does not depend on how the reader
// walks the keys.
TEST_F(ContentLimits, PastAHundredProblemsOnlyACountIsKept) {
    std::string keys;
    for (int i = 0; i < 1000; ++i)
        keys += R"(, "k)" + std::to_string(i) + R"(": 0)";
    LoadedContent content = ContentLoader::LoadText(R"({"template": {"name": "A")" + keys + "}}", "many.json");
    ASSERT_EQ(content.errors.size(), LoadContext::MaxListedErrors + 1);
    EXPECT_EQ(content.errors[0], "many.json: A: unknown key 'k0'");
    EXPECT_EQ(content.errors.back(), "many.json: 900 more problems not listed");
}

class ResourceLimits : public ContentLimits {
protected:
    ResourceLimits() {
        UseAssets(folder.Path());
        Tally::reads = 0;
    }
    // `path` is the asset's name as references write it, without "Resources" or ".json"; `fields`
    // is raw JSON for the inside of the braces. The stream is a temporary, so the file is closed
    // and complete when the statement ends.
    void WriteLink(const std::string& path, const std::string& fields) {
        const std::filesystem::path file = folder / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"asset": "LimitLink", "fields": {)" + fields + "}}";
    }
    Testing::TempFolder folder;
};

TEST_F(ResourceLimits, AChainOfReferencesLongerThanTheLimitIsRefused) {
    const int longest = static_cast<int>(ResourceCache::MaxNestedLoads);
    // Writes one file more than the limit, 0 to 32, the last with no `next`. Loading from 0 nests
    // 33 files and is refused; from 1 it is exactly 32 and succeeds, right after the failure, so
    // the refused load must not have left its depth or its failures behind.
    for (int i = 0; i <= longest; ++i)
        WriteLink("Chain/" + std::to_string(i),
                  i < longest ? R"("next": {"asset": "Chain/)" + std::to_string(i + 1) + R"("})" : "");
    std::string problem;
    EXPECT_FALSE(Resources::LoadObject("Chain/0", &problem));
    EXPECT_NE(problem.find("asset references nest more than 32 files deep"), std::string::npos) << problem;
    EXPECT_TRUE(Resources::LoadObject("Chain/1", &problem)) << problem;
}

// Every link refers to both links of the layer below, whose bottom is broken: without remembering the
// failure, each path down would read the bottom again (2^12 times here).
TEST_F(ResourceLimits, ABrokenFileReferredToFromEverywhereIsReadOncePerLoad) {
    const int layers = 12;
    for (int layer = 0; layer < layers; ++layer)
        for (const char* side : {"a", "b"}) {
            // Layer 0 points at Lattice/1a and Lattice/1b, and so on down to layer 11, which
            // points at the two broken files of layer 12.
            const std::string below = "Lattice/" + std::to_string(layer + 1);
            WriteLink("Lattice/" + std::to_string(layer) + side,
                      R"("next": {"asset": ")" + below + R"(a"}, "other": {"asset": ")" + below + R"(b"})");
        }
    WriteLink("Lattice/" + std::to_string(layers) + "a", R"("tally": 0)");
    WriteLink("Lattice/" + std::to_string(layers) + "b", R"("tally": 0)");
    std::string problem;
    EXPECT_FALSE(Resources::LoadObject("Lattice/0a", &problem));
    EXPECT_EQ(problem.rfind((folder / "Resources/Lattice/0a.json").string() + ": LimitLink: field 'next': asset", 0), 0u)
        << problem;
    // Each layer fails because of the one below, so a message that repeated every reason in full
    // would grow with the depth of the lattice.
    EXPECT_LT(problem.size(), 4 * QuotedText::MaxBytes) << problem;
    // One read for each of the two bottom files. Both are reached because a failure in `next` does
    // not stop `other` from being read.
    EXPECT_EQ(Tally::reads, 2);
    EXPECT_FALSE(Resources::LoadObject("Lattice/0a", &problem));
    EXPECT_EQ(Tally::reads, 4) << "a later load tries the broken files again";
}

TEST_F(ContentLimits, ResponseListsNestUpToTheLimitAndACycleThrowsInsteadOfOverflowing) {
    const int longest = ResponseListBase::MaxNestedInvokes;
    std::vector<Ref<LimitRelay>> relays;
    // Makes one relay more than the limit. The loop below links relays 0 to 63 into 64 nested
    // lists, the most allowed, and leaves the last relay unconnected for the cycle.
    for (int i = 0; i <= longest; ++i)
        relays.push_back(SceneObject::Create("Relay")->AddComponent<LimitRelay>());
    for (int i = 0; i + 1 < longest; ++i)
        relays[i]->onFire.AddTarget(*relays[i + 1], "Fire");
    EXPECT_NO_THROW(relays[0]->onFire.Invoke());

    // Relay 63 now fires relay 64, which is one list too deep already; the self-call behind it
    // would go on without end if nothing threw.
    relays[longest - 1]->onFire.AddTarget(*relays[longest], "Fire");
    relays[longest]->onFire.AddTarget(*relays[longest], "Fire"); // and it calls itself from there on
    try {
        relays[0]->onFire.Invoke();
        FAIL() << "the cycle ran to the end";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("more than 64 deep"), std::string::npos) << error.what();
    }
    // Two nested lists are far below the limit, so this throws only if the unwound cycle left its
    // depth counted. The target is a new relay with an empty list, placed on the first relay's
    // object, so the cycle is not entered again.
    Ref<LimitRelay> single = SceneObject::Create("Single")->AddComponent<LimitRelay>();
    single->onFire.AddTarget(*relays[0]->sceneObject().AddComponent<LimitRelay>(), "Fire");
    EXPECT_NO_THROW(single->onFire.Invoke()) << "the depth is given back when the cycle unwinds";
}

} // namespace
