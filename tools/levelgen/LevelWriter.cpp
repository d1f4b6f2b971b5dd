/*
 * Turns a folder of numbered shape files into level templates and small JSON assets that describe
 * each mesh part. WriteAll orders and reads the shapes, writes the shared parts, calls Write for
 * each level and finally deletes levels left over from a longer list. Write lays out one candy,
 * names its parts, builds the template and applies the tuning before saving it. Output paths are
 * all relative to the assets root held by the writer, and most failures surface as ShapeError.
 */
#include "LevelWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>

#include "Gameplay/Candy/Shapes/CandyMeshes.h"
#include "Gameplay/Candy/Shapes/CandyParts.h"
#include "LevelTemplate.h"
#include "LevelTuning.h"
#include "Platform/Rendering/GltfFile.h"

namespace Velmora::LevelGen {

namespace fs = std::filesystem;
using Engine::Mesh;

namespace {

int LeadingNumber(const std::string& name, bool& ok) {
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    // At most eight digits are accepted, so the value fits an int and std::stoi cannot overflow. A
    // name without leading digits also fails.
    ok = digits > 0 && digits < 9;
    return ok ? std::stoi(name.substr(0, digits)) : 0;
}

} // namespace

std::vector<fs::path> LevelWriter::ShapeFiles(const fs::path& shapesFolder) {
    std::error_code error;
    if (!fs::is_directory(shapesFolder, error))
        throw ShapeError(shapesFolder.string() + ": no such folder of shape files");
    // A directory is iterated in no particular order, so the map sorts by number. Comparing
    // numbers rather than names puts 10 after 9 even without leading zeros.
    std::map<int, fs::path> ordered;
    for (const fs::directory_entry& entry : fs::directory_iterator(shapesFolder, error)) {
        // Tuning files end in ".json" too, so the extension alone would let them in as shapes.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            LevelTuning::IsTuningFile(entry.path()))
            continue;
        const std::string name = entry.path().filename().string();
        bool ok = false;
        const int number = LeadingNumber(name, ok);
        if (!ok)
            throw ShapeError(entry.path().string() +
                             ": a shape file's name starts with its number, e.g. 03-star.json");
        // emplace leaves the first entry in place when the number is taken, so the message can
        // name both files. "3-a.json" and "03-b.json" clash, since both give 3.
        if (!ordered.emplace(number, entry.path()).second)
            throw ShapeError(entry.path().string() + ": number " + std::to_string(number) + " is also " +
                             ordered[number].filename().string() + "'s");
    }
    std::vector<fs::path> files;
    for (auto& [number, path] : ordered)
        files.push_back(path);
    return files;
}

std::vector<LevelSummary> LevelWriter::WriteAll(const fs::path& shapesFolder) {
    const std::vector<fs::path> files = ShapeFiles(shapesFolder);
    if (files.empty()) throw ShapeError(shapesFolder.string() + ": holds no shape files");
    // Read them all first, so a bad file stops the run before anything is written.
    std::vector<ShapeFile> shapes;
    std::vector<std::string> assets;
    for (const fs::path& file : files) {
        shapes.push_back(ShapeFile::Read(file));
        assets.push_back(ShapeAsset(file));
    }
    WriteSharedMeshes();
    std::vector<LevelSummary> summaries;
    // The level index is the position in the sorted list, not the number in the file name: files
    // 1, 3 and 7 become Level0, Level1 and Level2.
    for (size_t i = 0; i < shapes.size(); ++i) {
        summaries.push_back(Write(shapes[i], static_cast<int>(i), assets[i]));
        summaries.back().shapeFile = files[i];
    }
    // Runs after the writing, with the count as the first index to delete: five shapes fill Level0
    // to Level4, so the removal starts at Level5.
    RemoveLevelsFrom(static_cast<int>(shapes.size()));
    return summaries;
}

std::string LevelWriter::ShapeAsset(const fs::path& file) const {
    // Both paths are made canonical first, so symbolic links and ".." do not distort the
    // comparison. The relative path is empty when the two have no common root, and starts with
    // ".." when the file lies outside.
    const fs::path relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(_assets));
    const std::string path = relative.generic_string();
    if (relative.empty() || path.rfind("..", 0) == 0)
        throw ShapeError(file.string() +
                         ": the game makes the candy's meshes from the shape files, so they " +
                         "must lie inside the assets folder " + _assets.string());
    return path;
}

LevelSummary LevelWriter::Write(const ShapeFile& shape, int index, const std::string& shapeAsset) {
    const std::string levelName = "Level" + std::to_string(index);
    const CandyLayout layout = CandyLayout::Make(shape, shape.name);
    const std::string folder = "Levels/" + levelName;
    std::error_code ignored;
    // Both folders are emptied first, or parts of an earlier shape, such as a piece the new layout
    // no longer has, would stay behind.
    fs::remove_all(_assets / "Meshes" / folder, ignored);
    fs::remove_all(_assets / "Resources/Meshes" / folder, ignored);

    // The order of the names matters: five fixed parts, then one per piece in the layout's order,
    // then the groove shares. The indices below rely on it.
    const std::vector<std::string> parts = CandyParts::Names(layout);
    LevelMeshes meshes;
    meshes.disc = "Meshes/Candy/Disc";
    meshes.needle = "Meshes/Candy/Needle";
    meshes.outline = WritePart(folder, parts[0], shapeAsset);
    meshes.thin = WritePart(folder, parts[1], shapeAsset);
    meshes.middle = WritePart(folder, parts[2], shapeAsset);
    meshes.middleFace = WritePart(folder, parts[3], shapeAsset);
    meshes.middleGroove = WritePart(folder, parts[4], shapeAsset);
    const size_t pieceCount = layout.pieces.size();
    // Sized up front because not every piece has a groove; the others keep an empty string. A
    // groove's name carries the piece's number counted from 1, so "Groove3" fills grooves[2].
    meshes.grooves.resize(pieceCount);
    for (size_t i = 0; i < pieceCount; ++i)
        meshes.pieces.push_back(WritePart(folder, parts[5 + i], shapeAsset));
    // The pieces that border the shape, each with its share of the groove.
    for (size_t i = 5 + pieceCount; i < parts.size(); ++i)
        meshes.grooves[std::stoul(parts[i].substr(std::string_view("Groove").size())) - 1] =
            WritePart(folder, parts[i], shapeAsset);
    meshes.shadow = "Meshes/Candy/Shadow";

    nlohmann::ordered_json level = LevelTemplate::Make(layout, index, meshes, shape.seed);
    // Values tuned in the running game are laid over what the shape makes.
    LevelTuning::Apply(LevelTuning::FileFor(_assets / shapeAsset), level);
    // Saved only after the tuning has been applied, so a tuning entry that throws leaves the
    // previous template file in place. The part assets have been rewritten by then.
    WriteText("Resources/Levels/" + levelName + ".json", level.dump(1) + "\n");
    // The shape file is left empty here because Write knows only the asset path; WriteAll fills it
    // in afterwards.
    return {index,
            shape.name,
            {},
            shape.difficulty,
            static_cast<int>(layout.outline.size()),
            layout.spacing,
            static_cast<int>(layout.pieces.size())};
}

// The intact disc, the needle and the shadow are the same for every shape: one asset each, which the game
// makes when it loads, like every level's parts.
void LevelWriter::WriteSharedMeshes() {
    // The asset names written here must match the ones Write sets for the disc, needle and shadow,
    // since those are spelled out there by hand.
    for (const std::string_view part : CandyParts::SharedParts) {
        std::error_code ignored;
        fs::remove(_assets / "Meshes/Candy" / (std::string(part) + ".glb"), ignored);
        WritePart("Candy", std::string(part), "");
    }
}

std::string LevelWriter::WritePart(const std::string& folder, const std::string& part,
                                   const std::string& shapeAsset) {
    // The returned path has neither the "Resources/" prefix nor the ".json" ending: folder "Candy"
    // and part "Disc" give "Meshes/Candy/Disc", stored in Resources/Meshes/Candy/Disc.json.
    const std::string asset = "Meshes/" + folder + "/" + part;
    WriteText("Resources/" + asset + ".json",
              nlohmann::ordered_json{{"asset", "CandyPartMesh"},
                                     {"fields", {{"shape", shapeAsset}, {"part", part}}}}
                      .dump() +
                  "\n");
    return asset;
}

void LevelWriter::WriteText(const fs::path& relative, const std::string& text) {
    const fs::path file = _assets / relative;
    fs::create_directories(file.parent_path());
    // Binary mode keeps line ends as they are on every platform, which the promise of identical
    // bytes needs.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw ShapeError(file.string() + ": cannot be written");
}

void LevelWriter::RemoveLevelsFrom(int index) {
    std::error_code ignored;
    // Levels are numbered without gaps, so the first missing template ends the search.
    for (int i = index;; ++i) {
        const std::string name = "Level" + std::to_string(i);
        const fs::path file = _assets / "Resources/Levels" / (name + ".json");
        if (!fs::exists(file, ignored)) break;
        fs::remove(file, ignored);
        fs::remove_all(_assets / "Meshes/Levels" / name, ignored);
        fs::remove_all(_assets / "Resources/Meshes/Levels" / name, ignored);
    }
}

} // namespace Velmora::LevelGen
