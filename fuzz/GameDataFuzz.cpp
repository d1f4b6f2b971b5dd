// Any bytes in a save file must load as a graph or as nothing, never crash, and leave the file as it was.
// The first byte picks how the rest reaches the loader: as the whole file (the envelope's checks), or
// wrapped in a valid envelope (the object reader itself, as a changed type or a crafted file would reach it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "Framework/Utilities/GameData.h"
#include "Framework/Utilities/SaveFileFormat.h"
#include "Framework/Utilities/SaveTypeMismatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/PosixFileSystem.h"

namespace {

using Velmora::Utilities::GameData;
using Velmora::Utilities::SaveFileFormat;

struct Leaf {
    double amount = 0.0;
    std::map<std::string, int> counts;
    template <class Archive> void serialize(Archive& archive) { archive(amount, counts); }
};

// Owning pointers only reach leaves, so no file can make a shared_ptr cycle (which would leak, not crash);
// the weak back pointer can still nest nodes as deep as the file likes.
struct Node {
    static constexpr std::string_view SaveTypeName = "Fuzz.Node";
    std::int32_t id = 0;
    std::string label;
    std::vector<std::shared_ptr<Leaf>> leaves;
    std::vector<std::uint16_t> numbers;
    std::weak_ptr<Node> back;
    template <class Archive> void serialize(Archive& archive) { archive(id, label, leaves, numbers, back); }
};

// Durability is not under test; syncing every re-save would make the fuzzer a disk benchmark.
class UnsyncedFileSystem : public Engine::PosixFileSystem {
public:
    Engine::FileStatus SyncFile(const std::filesystem::path&) override { return {}; }
    Engine::FileStatus SyncDirectory(const std::filesystem::path&) override { return {}; }
};

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-gamedata-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Engine::Log::SetConsoleEnabled(false);
        Engine::DataFolder::SetOverride(pattern);
        static UnsyncedFileSystem unsynced;
        static Engine::FileSystem::ScopedOverride useUnsynced(unsynced);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string file =
        (data[0] & 1) != 0 ? SaveFileFormat::Wrap(Node::SaveTypeName, rest).value_or("") : std::string(rest);
    const std::filesystem::path path = Folder() / "save";
    Engine::PosixFileSystem fs;
    Check(static_cast<bool>(fs.WriteNewFile(path, file)));

    std::shared_ptr<Node> loaded;
    try {
        loaded = GameData::Load<std::shared_ptr<Node>>("save");
    } catch (const Velmora::Utilities::SaveTypeMismatch&) {
        return 0; // an intact file of another type: the one error a load may raise
    }
    std::string after;
    Check(static_cast<bool>(fs.ReadFile(path, after, SaveFileFormat::MaxFileBytes + 1)));
    Check(after == file);
    if (!loaded) return 0;
    // What loads can be saved again and loads again.
    Check(GameData::Save(loaded, "again"));
    const auto reloaded = GameData::Load<std::shared_ptr<Node>>("again");
    Check(reloaded != nullptr && reloaded->id == loaded->id && reloaded->label == loaded->label &&
          reloaded->leaves.size() == loaded->leaves.size());
    return 0;
}
