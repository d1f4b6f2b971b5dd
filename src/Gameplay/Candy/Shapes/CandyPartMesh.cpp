/*
 * Fills a mesh when it loads, from a part name and, for parts that differ by level, a shape file.
 * The layout made from a shape file stays in a single cache entry, so the parts of one level reuse
 * it until another file is asked for. Standard exceptions thrown on the way are caught in
 * OnLoaded, which logs them and makes the placeholder.
 */
#include "Gameplay/Candy/Shapes/CandyPartMesh.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "Gameplay/Candy/Shapes/CandyParts.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

namespace Velmora::LevelGen {

namespace {

namespace fs = std::filesystem;

// A level's parts load one after another from one shape file: its layout is made once for all of them.
const CandyLayout& LayoutOf(const fs::path& file) {
    struct Cached {
        fs::path file;
        fs::file_time_type written;
        std::optional<CandyLayout> layout;
    };
    static std::mutex guard;
    static Cached cached;
    std::lock_guard lock(guard);
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    if (error) throw ShapeError(file.string() + ": cannot be read (" + error.message() + ")");
    // The write time is compared too, so a shape file edited while the program runs is laid out
    // again.
    if (!cached.layout || cached.file != file || cached.written != written) {
        // Emptied before reading, so that a throw below leaves no layout and the next call tries
        // again.
        cached.layout.reset();
        const ShapeFile shape = ShapeFile::Read(file);
        cached.layout = CandyLayout::Make(shape, file.string());
        cached.file = file;
        cached.written = written;
    }
    return *cached.layout;
}

} // namespace

VELMORA_REGISTER(CandyPartMesh) {
    type.Base<Engine::Mesh>().Field("shape", &CandyPartMesh::shapeFile).Field("part", &CandyPartMesh::part);
}

void CandyPartMesh::OnLoaded() {
    try {
        // The parts every level shares depend on no shape file.
        if (shapeFile.empty() && CandyParts::BuildShared(part, *this)) return;
        if (!Engine::ContentPaths::IsSafeRelativePath(shapeFile))
            throw ShapeError("'" + shapeFile + "' is not a path inside the assets folder");
        CandyParts::Build(LayoutOf(Engine::ContentPaths::AssetsRoot() / shapeFile), part, *this);
    } catch (const std::exception& error) {
        Engine::Log::Error("Mesh '{}': {}; showing a placeholder box", Name(), error.what());
        MakePlaceholder();
    }
}

} // namespace Velmora::LevelGen
