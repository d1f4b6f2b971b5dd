/*
 * Stores one edited field of a generated level in that level's tuning file and regenerates the
 * level from it. Save maps the template path to a level index, the index to a shape file and that
 * to its tuning file, then splices in the value and runs LevelWriter::Write. If generating fails,
 * the tuning file is put back and the error passed on.
 */
#include "TuningSaver.h"

#include <charconv>
#include <stdexcept>

#include "LevelTuning.h"
#include "LevelWriter.h"
#include "Platform/Authoring/JsonSplicer.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FileSystem.h"

namespace Velmora::LevelGen {

namespace fs = std::filesystem;

namespace {

// The level's number from "Levels/Level<n>"; -1 for any other resource.
int LevelIndex(const std::string& templatePath) {
    constexpr std::string_view prefix = "Levels/Level";
    if (templatePath.rfind(prefix, 0) != 0) return -1;
    int index = -1;
    const char* end = templatePath.data() + templatePath.size();
    const auto parsed = std::from_chars(templatePath.data() + prefix.size(), end, index);
    // The digits must reach the end of the path: "Levels/Level12" gives 12, "Levels/Level12b"
    // gives -1.
    return parsed.ec == std::errc() && parsed.ptr == end ? index : -1;
}

} // namespace

bool TuningSaver::Save(const Engine::ContentOrigin& origin, const nlohmann::json& value, std::string& what) {
    const int index = LevelIndex(origin.templatePath);
    const fs::path assets = Engine::ContentPaths::AssetsRoot();
    if (index < 0 || !fs::is_directory(assets / "LevelShapes")) return false;
    // The same sorted list WriteAll uses, so position n is the shape that made Level n.
    const std::vector<fs::path> shapes = LevelWriter::ShapeFiles(assets / "LevelShapes");
    if (index >= static_cast<int>(shapes.size()))
        throw std::runtime_error(origin.templatePath + " has no shape file (run `make levels`)");
    const fs::path tuning = LevelTuning::FileFor(shapes[index]);

    // Kept with the old text for the rollback below, which must know whether to restore the file
    // or delete it.
    const bool existed = fs::exists(tuning);
    std::string old = "{\n}\n"; // a new tuning file, laid out as the templates are
    if (existed)
        if (const auto read = Engine::FileSystem::Default().ReadFile(tuning, old, Engine::ContentLoader::MaxFileBytes);
            !read)
            throw std::runtime_error(read.Message());
    const std::string text = Engine::JsonSplicer::Set(
        old, LevelTuning::PointerOf(origin.objectPath, origin.componentType, origin.componentIndex, origin.field),
        value);
    LevelWriter writer(assets);
    // The file has to be on disk before Write runs, because Write reads the tuning from there.
    if (!Engine::WriteFileAtomically(tuning, text)) throw std::runtime_error(tuning.string() + " cannot be written");
    try {
        writer.Write(ShapeFile::Read(shapes[index]), index, writer.ShapeAsset(shapes[index]));
    } catch (...) {
        // A value the level cannot take leaves the tuning as it was.
        std::error_code ignored;
        // A file that was created by this save is removed rather than left behind empty.
        if (existed) Engine::WriteFileAtomically(tuning, old);
        else fs::remove(tuning, ignored);
        throw;
    }
    what = "kept in " + writer.ShapeAsset(tuning) + ", Level" + std::to_string(index) + " generated again";
    return true;
}

} // namespace Velmora::LevelGen
