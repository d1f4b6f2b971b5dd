/*
 * Saves values to real files in a temporary folder and loads them back, whole, damaged, forged or
 * of the wrong type. The fixture points the data folder at that temporary folder, so a name given
 * to Save or Load is a file the tests can also read and overwrite directly. Save answers false
 * when it fails and leaves the earlier file as it was. Load answers null or a default value for a
 * missing or damaged file, and throws for a file of another type or one that cannot be read. The
 * small structs supply the payloads, from plain fields to shared object graphs.
 */
#include "Framework/Utilities/GameData.h"

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <gtest/gtest.h>

#include "Framework/Utilities/SaveFileFormat.h"
#include "Framework/Utilities/SaveTypeMismatch.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/FaultyFileSystem.h"
#include "Platform/Storage/TempFolder.h"

using namespace Velmora::Utilities;
using Engine::Testing::ReadBytes;
using Engine::Testing::TempFolder;
using Engine::Testing::WriteBytes;

namespace {

struct Settings {
    // The name goes into the file and is compared on loading, so it is part of the saved format:
    // changing it turns existing files into files of another type.
    static constexpr std::string_view SaveTypeName = "Tests.Settings";
    int volume = 0;
    std::string name;
    std::vector<float> curve;

    template <class Archive> void serialize(Archive& archive) { archive(volume, name, curve); }
    // Compares every member, the vector element by element, so one EXPECT_EQ covers a whole round
    // trip.
    bool operator==(const Settings&) const = default;
};

struct Other {
    static constexpr std::string_view SaveTypeName = "Tests.Other";
    int value = 0;
    template <class Archive> void serialize(Archive& archive) { archive(value); }
};

struct Node {
    static constexpr std::string_view SaveTypeName = "Tests.Node";
    int id = 0;
    std::vector<std::shared_ptr<Node>> links;
    std::weak_ptr<Node> parent; // back edges are weak, so that a cycle can be freed

    // The archive numbers shared objects, so a node reached along several links is written once
    // and referred to by its number afterwards.
    template <class Archive> void serialize(Archive& archive) { archive(id, links, parent); }
};

// Holds pointers of two types, which makes it possible to forge a file whose second pointer names
// the object of the first.
struct NodeAndOther {
    static constexpr std::string_view SaveTypeName = "Tests.NodeAndOther";
    std::shared_ptr<Node> node;
    std::shared_ptr<Other> other;
    template <class Archive> void serialize(Archive& archive) { archive(node, other); }
};

// Writes part of itself, then fails, when asked to.
struct Fragile {
    static constexpr std::string_view SaveTypeName = "Tests.Fragile";
    int value = 0;
    bool failWhenSaved = false;

    template <class Archive> void save(Archive& archive) const {
        archive(value);
        // The throw comes between the two writes, when some bytes are already in the archive. The
        // flag itself is not saved.
        if (failWhenSaved) throw std::runtime_error("not serialisable");
        archive(value);
    }
    // Both stored copies are read into the same member, so that loading consumes exactly the bytes
    // that save wrote.
    template <class Archive> void load(Archive& archive) { archive(value, value); }
};

// Writes no bytes, so a vector of these is stored as a count with nothing behind it.
struct Empty {
    template <class Archive> void serialize(Archive&) {}
};

struct Empties {
    static constexpr std::string_view SaveTypeName = "Tests.Empties";
    std::vector<Empty> items;
    template <class Archive> void serialize(Archive& archive) { archive(items); }
};

class GameDataTest : public ::testing::Test {
protected:
    // The folder is a member, so it exists before SetUp and is removed only after TearDown has
    // dropped the override.
    void SetUp() override { Engine::DataFolder::SetOverride(folder.Path()); }
    void TearDown() override { Engine::DataFolder::Clear(); }

    std::filesystem::path FileOf(std::string_view name) const { return folder / name; }

    TempFolder folder;
    const Settings settings{7, "loud", {0.0f, 0.5f, 1.0f}};
};

// Node i links to i-1 and i/2, so from the last node every node is reachable along many shared paths, and
// the longest path is a chain through all of them.
std::vector<std::shared_ptr<Node>> BuildGraph(int count) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<Node>();
        node->id = i;
        // Node 6 links to 5 and 3, while node 1 links to node 0 twice.
        if (i > 0) node->links = {nodes[i - 1], nodes[i / 2]};
        nodes.push_back(node);
    }
    return nodes;
}

// The returned head is the node made last, with id count - 1. Each node owns the one before it, so
// nesting grows by one object per node.
std::shared_ptr<Node> BuildChain(int count) {
    std::shared_ptr<Node> head;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<Node>();
        node->id = i;
        if (head) node->links = {head};
        head = node;
    }
    return head;
}

TEST_F(GameDataTest, GetDirectoryIsTheDataFolderAndOneSeparator) {
    EXPECT_EQ(GameData::GetDirectory(), folder.Path().string() + "/");
    // A folder that already ends in a separator must not get a second one.
    Engine::DataFolder::SetOverride(folder.Path().string() + "/");
    EXPECT_EQ(GameData::GetDirectory(), folder.Path().string() + "/");
}

TEST_F(GameDataTest, AValueRoundTripsInEitherForm) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    EXPECT_TRUE(std::filesystem::is_regular_file(FileOf("settings"))) << "no extension is added";
    EXPECT_EQ(GameData::Load<Settings>("settings"), settings);
    // By value and by shared pointer are two ways to read one file format: this file was saved by
    // value, and the next one is saved through a pointer and loaded by value.
    const auto shared = GameData::Load<std::shared_ptr<Settings>>("settings");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, settings);

    ASSERT_TRUE(GameData::Save(std::make_shared<Settings>(settings), "shared"));
    EXPECT_EQ(GameData::Load<Settings>("shared"), settings);

    ASSERT_TRUE(GameData::Save(Settings{1, "", {}}, "empty containers"));
    EXPECT_EQ(GameData::Load<Settings>("empty containers"), (Settings{1, "", {}}));
}

TEST_F(GameDataTest, ASavedNullPointerLoadsAsNull) {
    ASSERT_TRUE(GameData::Save(std::shared_ptr<Settings>(), "nothing"));
    EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("nothing"), nullptr);
    // A value cannot be null, so the same file gives a default-constructed Settings here.
    EXPECT_EQ(GameData::Load<Settings>("nothing"), Settings{});
}

TEST_F(GameDataTest, AThousandObjectGraphKeepsItsSharing) {
    const std::vector<std::shared_ptr<Node>> nodes = BuildGraph(1000);
    ASSERT_TRUE(GameData::Save(nodes.back(), "graph"));

    const auto root = GameData::Load<std::shared_ptr<Node>>("graph");
    ASSERT_NE(root, nullptr);
    std::vector<Node*> byId(1000, nullptr);
    // Walks the graph with its own stack, so a chain of 1000 nodes costs no call depth.
    std::vector<Node*> pending = {root.get()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        ASSERT_TRUE(node->id >= 0 && node->id < 1000);
        // Reaching an id again is normal in this graph, but it must be the same address; a second
        // address means that sharing turned into copies. Skipping visited nodes also keeps the
        // walk from repeating the many shared paths.
        if (byId[node->id] != nullptr) {
            ASSERT_EQ(byId[node->id], node) << "node " << node->id << " was loaded twice";
            continue;
        }
        byId[node->id] = node;
        for (const auto& link : node->links)
            pending.push_back(link.get());
    }
    // Node 0 has no links and is checked through node 1, both of whose links must lead to it.
    for (int i = 1; i < 1000; ++i) {
        ASSERT_NE(byId[i], nullptr) << i;
        ASSERT_EQ(byId[i]->links.size(), 2u);
        EXPECT_EQ(byId[i]->links[0].get(), byId[i - 1]);
        EXPECT_EQ(byId[i]->links[1].get(), byId[i / 2]);
    }
}

TEST_F(GameDataTest, ACycleThroughAWeakBackEdgeRoundTrips) {
    auto parent = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    parent->id = 1;
    child->id = 2;
    parent->links = {child};
    child->parent = parent;
    parent->parent = parent; // and one onto itself
    ASSERT_TRUE(GameData::Save(parent, "cycle"));

    const auto loaded = GameData::Load<std::shared_ptr<Node>>("cycle");
    ASSERT_NE(loaded, nullptr);
    // The object points to itself, so its number has to resolve while its own members are still
    // being read.
    EXPECT_EQ(loaded->parent.lock(), loaded);
    ASSERT_EQ(loaded->links.size(), 1u);
    EXPECT_EQ(loaded->links[0]->id, 2);
    EXPECT_EQ(loaded->links[0]->parent.lock(), loaded);
}

TEST_F(GameDataTest, SavingTwiceKeepsTheSecond) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    Settings second = settings;
    second.volume = 3;
    ASSERT_TRUE(GameData::Save(second, "settings"));
    EXPECT_EQ(GameData::Load<Settings>("settings"), second);
    // A successful save leaves no temporary file beside the final one.
    EXPECT_FALSE(std::filesystem::exists(Engine::TemporaryPathFor(FileOf("settings"))));
}

TEST_F(GameDataTest, ANameNeverSavedLoadsAsTheEmptyValue) {
    Engine::LogCapture log;
    EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("never"), nullptr);
    EXPECT_EQ(GameData::Load<Settings>("never"), Settings{});
    // A missing folder counts as never saved, just like a missing file, and neither is logged.
    EXPECT_EQ(GameData::Load<Settings>("no-such-folder/never"), Settings{});
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameDataTest, EveryTruncationLoadsAsEmptyAndStaysOnDisk) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    const std::string whole = ReadBytes(FileOf("settings"));
    Engine::LogCapture log;
    // Starts with an empty file and ends one byte short of the whole, so every header field and
    // every part of the payload is cut somewhere.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string cut = whole.substr(0, length);
        WriteBytes(FileOf("settings"), cut);
        EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("settings"), nullptr);
        // Loading must neither delete nor rewrite a damaged file.
        EXPECT_EQ(ReadBytes(FileOf("settings")), cut);
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameDataTest, EveryFlippedBitLoadsAsEmptyAndStaysOnDisk) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    const std::string whole = ReadBytes(FileOf("settings"));
    // The flips also hit the stored type name. Those must load as null and not raise the type
    // mismatch error, so damage has to be noticed before the names are compared.
    for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
        SCOPED_TRACE(bit);
        std::string damaged = whole;
        // Bit 13, for example, is bit 5 of byte 1. The XOR works on int, hence the cast back to
        // char.
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        WriteBytes(FileOf("settings"), damaged);
        EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("settings"), nullptr);
        EXPECT_EQ(ReadBytes(FileOf("settings")), damaged);
    }
}

TEST_F(GameDataTest, TrailingBytesAndAnOversizedFileLoadAsEmpty) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    WriteBytes(FileOf("settings"), ReadBytes(FileOf("settings")) + "x");
    EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("settings"), nullptr);

    // Grows the file to one byte over the limit. The size check afterwards shows that the refused
    // file was left alone.
    std::filesystem::resize_file(FileOf("settings"), SaveFileFormat::MaxFileBytes + 1);
    EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("settings"), nullptr);
    EXPECT_EQ(std::filesystem::file_size(FileOf("settings")), SaveFileFormat::MaxFileBytes + 1);
}

// Files that pass the checksum but whose payload lies: written by hand, as a changed type or a crafted file
// would produce them.
TEST_F(GameDataTest, APayloadThatLiesLoadsAsEmptyWithoutBuildingIt) {
    // Writes the values one after another as raw archive content. Their C++ types decide how many
    // bytes each takes, so counts and object numbers are spelled with explicit widths.
    const auto craft = [](auto&&... values) {
        std::string payload;
        SaveOutputArchive archive(payload);
        archive(values...);
        return payload;
    };
    // The top bit of an object number means that the object follows here for the first time;
    // without it the number refers to one already read, and 0 is null. In the pointer case below
    // the root is object 1 and its node is object 2, with id 5, no links and no parent. The second
    // pointer then says 2, which is a Node and not an Other. A plain 9 refers to an object that
    // never appeared.
    const std::uint32_t firstNew = 0x80000001u, secondNew = 0x80000002u;
    const struct {
        const char* name;
        std::string_view type;
        std::string payload;
    } cases[] = {
        {"a string count far beyond the file", Settings::SaveTypeName,
         craft(firstNew, 7, std::uint64_t{1} << 40)},
        {"a vector count far beyond the file", Settings::SaveTypeName,
         craft(firstNew, 7, std::uint64_t{0}, std::uint64_t{1} << 60)},
        {"a pointer to an object of another type", NodeAndOther::SaveTypeName,
         craft(firstNew, secondNew, 5, std::uint64_t{0}, std::uint32_t{0}, std::uint32_t{2})},
        {"a pointer to an object never read", Settings::SaveTypeName, craft(std::uint32_t{9})},
        {"the payload ends early", Settings::SaveTypeName, craft(firstNew, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wrapping adds a correct type name and checksum, so the file passes those checks and only
        // reading the payload can reveal the problem.
        WriteBytes(FileOf("crafted"), *SaveFileFormat::Wrap(c.type, c.payload));
        // The requested type must match the wrapped name, or Load would raise the mismatch error
        // before it looked at the payload.
        if (c.type == Settings::SaveTypeName)
            EXPECT_EQ(GameData::Load<std::shared_ptr<Settings>>("crafted"), nullptr);
        else
            EXPECT_EQ(GameData::Load<std::shared_ptr<NodeAndOther>>("crafted"), nullptr);
    }
}

TEST_F(GameDataTest, AFileOfAnotherTypeRaisesTheInvalidCastError) {
    ASSERT_TRUE(GameData::Save(settings, "settings"));
    // The error is caught by its standard base class and its text is checked: it has to name the
    // file, the type found and the type asked for.
    try {
        GameData::Load<std::shared_ptr<Other>>("settings");
        FAIL() << "no error";
    } catch (const std::bad_cast& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(FileOf("settings").string()), std::string::npos) << message;
        EXPECT_NE(message.find("\"Tests.Settings\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"Tests.Other\""), std::string::npos) << message;
    }
    EXPECT_THROW(GameData::Load<Other>("settings"), SaveTypeMismatch);
}

TEST_F(GameDataTest, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
    // A folder under the save's name exists but cannot be read as a file. Unlike an absent name,
    // this is an error and not an empty value.
    std::filesystem::create_directory(FileOf("folder"));
    try {
        GameData::Load<Settings>("folder");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(FileOf("folder").string()), std::string::npos) << message;
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
    }
}

TEST_F(GameDataTest, ASaveIntoAMissingFolderReturnsFalse) {
    Engine::LogCapture log;
    EXPECT_FALSE(GameData::Save(settings, "no-such-folder/settings"));
    // Save does not create missing folders; once the folder exists, the same kind of name works.
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
    std::filesystem::create_directory(folder / "sub");
    EXPECT_TRUE(GameData::Save(settings, "sub/settings"));
    EXPECT_EQ(GameData::Load<Settings>("sub/settings"), settings);
}

TEST_F(GameDataTest, AFailedSaveLeavesTheEarlierSaveIntact) {
    ASSERT_TRUE(GameData::Save(Fragile{1}, "fragile"));
    const std::string before = ReadBytes(FileOf("fragile"));

    // The exception thrown while serialising must not reach the caller. It becomes false, and the
    // half-written data never touches the file.
    EXPECT_FALSE(GameData::Save(Fragile{2, true}, "fragile")) << "serialisation throws";
    EXPECT_EQ(ReadBytes(FileOf("fragile")), before);

    // One failure for each stage of replacing the file: writing the temporary copy, flushing it,
    // and renaming it over the old one.
    for (const char* step : {"WriteNewFile", "SyncFile", "Rename"}) {
        SCOPED_TRACE(step);
        Engine::Testing::FaultyFileSystem fs;
        fs.failOperation = step;
        // Declared after fs, so the override ends before the file system it points to is
        // destroyed. Each pass starts with a fresh one.
        Engine::FileSystem::ScopedOverride useFaulty(fs);
        Engine::LogCapture log;
        EXPECT_FALSE(GameData::Save(Fragile{3}, "fragile"));
        EXPECT_EQ(ReadBytes(FileOf("fragile")), before);
        // When the rename fails, the temporary file is already complete, and it must still be
        // removed.
        EXPECT_FALSE(std::filesystem::exists(Engine::TemporaryPathFor(FileOf("fragile"))));
    }
    // The value is from the first save, not the 2 or 3 of the failed ones.
    EXPECT_EQ(GameData::Load<Fragile>("fragile").value, 1);
}

// Every save that succeeds must load; data the reader would refuse is refused when saving instead.
TEST_F(GameDataTest, WhatCouldNotBeLoadedIsNotSaved) {
    ASSERT_TRUE(GameData::Save(settings, "kept"));
    const std::string before = ReadBytes(FileOf("kept"));
    EXPECT_FALSE(GameData::Save(Empties{std::vector<Empty>(3)}, "kept")) << "elements of no bytes";
    // A link of the chain nests about six levels deep.
    EXPECT_FALSE(GameData::Save(BuildChain(2000), "kept")) << "nested too deeply";
    EXPECT_EQ(ReadBytes(FileOf("kept")), before);

    // At about six levels a link, 1500 links nest some 9000 deep and are accepted, while the 2000
    // above reach about 12000 and are refused, so the limit lies between. What is accepted must
    // also load.
    ASSERT_TRUE(GameData::Save(BuildChain(1500), "deep"));
    const auto deep = GameData::Load<std::shared_ptr<Node>>("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->id, 1499);
}

} // namespace
