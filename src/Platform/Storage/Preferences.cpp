#include "Platform/Storage/Preferences.h"

#include <cerrno>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Log/Log.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/DamagedFile.h"
#include "Platform/Storage/DataFolder.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using IntMap = std::map<std::string, int, std::less<>>;

constexpr const char* FormatField = "format";
constexpr const char* IntsField = "ints";

std::optional<int> AsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

// A value for a message: written out when it is a single value, named by kind when it is an array or object,
// since writing out a nested value recurses once per level of nesting.
std::string Shown(const Json& value) {
    return value.is_structured() ? std::string("an ") + value.type_name() : QuotedText::Of(value.dump());
}

// Returns what is wrong with the document, or nothing when `ints` was filled from it.
std::optional<std::string> ReadDocument(const Json& document, IntMap& ints) {
    if (!document.is_object()) return fmt::format("the top level is {}, not an object", document.type_name());
    for (const auto& [field, value] : document.items())
        if (field != FormatField && field != IntsField) return fmt::format("unknown field \"{}\"", field);
    const auto format = document.find(FormatField);
    if (format == document.end()) return std::string("no \"format\" field");
    if (AsInt(*format) != Preferences::FormatVersion)
        return fmt::format("unsupported format {}", Shown(*format));
    const auto values = document.find(IntsField);
    if (values == document.end()) return std::string("no \"ints\" field");
    if (!values->is_object()) return fmt::format("\"ints\" is {}, not an object", values->type_name());
    for (const auto& [key, value] : values->items()) {
        const std::optional<int> number = AsInt(value);
        if (!number)
            return fmt::format("the value of \"{}\" is {}, not an integer in range", QuotedText::Of(key),
                               Shown(value));
        ints.emplace(key, *number);
    }
    return std::nullopt;
}

std::optional<std::string> Parse(const std::string& bytes, IntMap& ints) {
    Json document;
    try {
        document = Json::parse(bytes);
    } catch (const Json::exception& error) {
        return QuotedText::Of(error.what());
    }
    return ReadDocument(document, ints);
}

std::string Serialize(const IntMap& ints) {
    Json document = {{FormatField, Preferences::FormatVersion}, {IntsField, Json::object()}};
    Json& values = document[IntsField];
    for (const auto& [key, value] : ints)
        values[key] = value;
    return document.dump(2) + "\n";
}

bool IsValidUtf8(std::string_view text) {
    // The JSON writer is the project's UTF-8 check; a key it would refuse must not reach the store.
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string HexBytes(std::string_view text) {
    std::string hex;
    for (unsigned char byte : text)
        fmt::format_to(std::back_inserter(hex), "{}{:02x}", hex.empty() ? "" : " ", byte);
    return hex;
}

std::unique_ptr<Preferences>& SharedSlot() {
    static std::unique_ptr<Preferences> shared;
    return shared;
}

} // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

Preferences::Preferences(std::filesystem::path file, FileSystem& fs) : _file(std::move(file)), _fs(&fs) {
    Load();
}

Preferences::Preferences(std::filesystem::path file, InMemoryOnly) : _file(std::move(file)), _inMemoryOnly(true) {}

std::filesystem::path Preferences::FileIn(const std::filesystem::path& folder) {
    return folder / FileName;
}

bool Preferences::IsValidKey(std::string_view key) {
    return IsValidUtf8(key);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _ints.find(key);
    return found != _ints.end() ? found->second : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
    if (!IsValidUtf8(key)) {
        Log::Error("Preference key with bytes [{}] is not valid UTF-8; the value was not stored",
                   HexBytes(key));
        return;
    }
    const auto found = _ints.find(key);
    if (found != _ints.end()) {
        if (found->second == value) return;
        found->second = value;
    } else {
        _ints.emplace(std::string(key), value);
    }
    _changed = true;
}

bool Preferences::HasKey(std::string_view key) const {
    return _ints.find(key) != _ints.end();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto found = _ints.find(key);
    if (found == _ints.end()) return;
    _ints.erase(found);
    _changed = true;
}

void Preferences::DeleteAll() {
    if (_ints.empty()) return;
    _ints.clear();
    _changed = true;
}

bool Preferences::Save() {
    // Opening the store already said why this run's changes stay in memory; saying it on every save would
    // bury it.
    if (_inMemoryOnly) return false;
    if (!_changed) return true;
    if (!WriteFileAtomically(_file, Serialize(_ints), Fs())) return false;
    _changed = false;
    return true;
}

Preferences& Preferences::Shared() {
    std::unique_ptr<Preferences>& shared = SharedSlot();
    if (!shared) {
        const std::filesystem::path file = FileIn(DataFolder::Path());
        // The data folder's own error has told the player that nothing is saved; reading a file inside a
        // folder that is not there would only report it again, as damage.
        shared = DataFolder::IsUsable() ? std::make_unique<Preferences>(file)
                                        : std::unique_ptr<Preferences>(new Preferences(file, InMemoryOnly{}));
    }
    return *shared;
}

bool Preferences::FlushShared() {
    std::unique_ptr<Preferences>& shared = SharedSlot();
    return !shared || shared->Save();
}

void Preferences::ResetShared() {
    SharedSlot().reset();
}

void Preferences::Load() {
    std::string bytes;
    const FileStatus read = Fs().ReadFile(_file, bytes, MaxFileBytes);
    if (read.IsNotFound()) return; // the first run
    // Only contents are judged. A file that could not be read (no permission, an I/O error, a folder in its
    // place) may hold good progress: it stays where it is and is never saved over. An oversized file is
    // damaged, as the save files treat it.
    if (!read && read.ErrorNumber() != EFBIG) {
        _inMemoryOnly = true;
        Log::Warning("Preferences file \"{}\" could not be read ({}); it is left as it is, and this run keeps "
                     "its preferences in memory without saving them",
                     _file.string(), read.Message());
        return;
    }
    IntMap loaded;
    const std::optional<std::string> problem = read ? Parse(bytes, loaded) : read.Message();
    if (!problem) {
        _ints = std::move(loaded);
        return;
    }
    SetAside(*problem);
}

void Preferences::SetAside(const std::string& problem) {
    const std::filesystem::path damaged = DamagedPathFor(_file, Fs());
    const FileStatus moved = damaged.empty() ? FileStatus::Failure(EEXIST, "no free name to move it to")
                                             : Fs().Rename(_file, damaged);
    if (!moved) {
        _inMemoryOnly = true;
        Log::Error(
            "Preferences file \"{}\" is damaged ({}) and could not be set aside ({}); starting with empty "
            "preferences that will not be saved over it",
            _file.string(), problem, moved.Message());
        return;
    }
    Log::Warning(
        "Preferences file \"{}\" is damaged ({}); moved it to \"{}\" and started with empty preferences",
        _file.string(), problem, damaged.string());
}

} // namespace Engine
