#include "LevelWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>

#include "CandyMeshes.h"
#include "LevelTemplate.h"
#include "Platform/Rendering/GltfFile.h"

namespace Velmora::LevelGen {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Mesh;
using Engine::Vec2;

namespace {

// Heights in the candy roots' local space (+z towards the camera). The intact disc stands in front of
// the pieces, further than its jitter at the end of the lick stage, so it hides them until it slides back.
constexpr float DiscFront = 0.1f, DiscBack = -0.34f, DiscRimAllowance = 0.06f;
constexpr float OutlineZ = 0.104f, OutlineWidth = 0.12f;
constexpr float ThinZ = 0.13f, ThinWidth = 0.28f;
constexpr float PieceFront = -0.01f, PieceBack = -0.26f, MiddleFaceZ = 0.0f;
// A hairline between neighbouring pieces, so the crack stage shows where the candy breaks.
constexpr float PieceInset = 0.006f;

const Color StampMiddle{0.5f, 0.27f, 0.07f, 1}, StampEdge{0.68f, 0.4f, 0.13f, 1};

float Round(float value, float step) {
    return std::round(value / step) * step;
}

// Fixed precision, so that tiny differences in the last bits do not reach the files.
void Quantize(Mesh& mesh) {
    for (auto& v : mesh.vertices)
        v = {Round(v.x, 1e-4f), Round(v.y, 1e-4f), Round(v.z, 1e-4f)};
    for (auto& n : mesh.normals)
        n = {Round(n.x, 1e-4f), Round(n.y, 1e-4f), Round(n.z, 1e-4f)};
    for (auto& c : mesh.colors)
        c = {Round(c.r, 1e-3f), Round(c.g, 1e-3f), Round(c.b, 1e-3f), Round(c.a, 1e-3f)};
}

int LeadingNumber(const std::string& name, bool& ok) {
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    ok = digits > 0 && digits < 9;
    return ok ? std::stoi(name.substr(0, digits)) : 0;
}

// The largest ring of a slab's outline, shrunk by the hairline.
Ring Inset(const Ring& ring) {
    std::vector<Ring> rings = PolygonOps::Offset({ring}, -PieceInset);
    if (rings.empty()) return ring;
    // Shrinking cannot open a hole in a ring without one; the largest part is the piece.
    return PolygonOps::Clean(*std::max_element(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) {
        return SignedArea(a) < SignedArea(b);
    }));
}

} // namespace

std::vector<fs::path> LevelWriter::ShapeFiles(const fs::path& shapesFolder) {
    std::error_code error;
    if (!fs::is_directory(shapesFolder, error))
        throw ShapeError(shapesFolder.string() + ": no such folder of shape files");
    std::map<int, fs::path> ordered;
    for (const fs::directory_entry& entry : fs::directory_iterator(shapesFolder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        bool ok = false;
        const int number = LeadingNumber(name, ok);
        if (!ok)
            throw ShapeError(entry.path().string() +
                             ": a shape file's name starts with its number, e.g. 03-star.json");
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
    for (const fs::path& file : files)
        shapes.push_back(ShapeFile::Read(file));
    WriteSharedMeshes();
    std::vector<LevelSummary> summaries;
    for (size_t i = 0; i < shapes.size(); ++i) {
        summaries.push_back(Write(shapes[i], static_cast<int>(i)));
        summaries.back().shapeFile = files[i];
    }
    RemoveLevelsFrom(static_cast<int>(shapes.size()));
    return summaries;
}

LevelSummary LevelWriter::Write(const ShapeFile& shape, int index) {
    const std::string levelName = "Level" + std::to_string(index);
    const CandyLayout layout = CandyLayout::Make(shape, shape.name);
    const std::string folder = "Levels/" + levelName;
    std::error_code ignored;
    fs::remove_all(_assets / "Meshes" / folder, ignored);
    fs::remove_all(_assets / "Resources/Meshes" / folder, ignored);

    LevelMeshes meshes;
    Mesh mesh;
    meshes.disc = "Meshes/Candy/Disc";
    std::vector<Vec2> line;
    for (Vec2 p : layout.outline)
        line.push_back(CandyMeshes::ToLocal(p));
    CandyMeshes::Band(mesh, line, OutlineWidth, OutlineZ, StampMiddle, StampEdge);
    meshes.outline = WriteMesh(folder, "Outline", mesh);
    CandyMeshes::Band(mesh, line, ThinWidth, ThinZ, Color::White(), Color::White());
    mesh.colors.clear();
    meshes.thin = WriteMesh(folder, "Thin", mesh);
    const Ring middle = CandyMeshes::ToLocal(layout.shape);
    CandyMeshes::Slab(mesh, Inset(middle), {}, PieceFront, PieceBack);
    meshes.middle = WriteMesh(folder, "Middle", mesh);
    CandyMeshes::Face(mesh, middle, MiddleFaceZ);
    mesh.colors.clear();
    meshes.middleFace = WriteMesh(folder, "MiddleFace", mesh);
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const Ring piece = CandyMeshes::ToLocal(layout.pieces[i]);
        CandyMeshes::Slab(mesh, Inset(piece), CandyMeshes::ToLocal(Centroid(layout.pieces[i])), PieceFront,
                          PieceBack);
        meshes.pieces.push_back(WriteMesh(folder, "Piece" + std::to_string(i + 1), mesh));
    }
    meshes.needle = "Meshes/Candy/Needle";

    WriteText("Resources/Levels/" + levelName + ".json",
              LevelTemplate::Make(layout, index, meshes, shape.seed).dump(1) + "\n");
    return {index,
            shape.name,
            {},
            shape.difficulty,
            static_cast<int>(layout.outline.size()),
            layout.spacing,
            static_cast<int>(layout.pieces.size())};
}

// The intact disc is the same for every shape: it is stored once.
void LevelWriter::WriteSharedMeshes() {
    Mesh mesh;
    CandyMeshes::Needle(mesh);
    WriteMesh("Candy", "Needle", mesh);
    CandyMeshes::Disc(mesh, CandyLayout::DiscRadius + DiscRimAllowance, DiscFront, DiscBack);
    WriteMesh("Candy", "Disc", mesh);
}

std::string LevelWriter::WriteMesh(const std::string& folder, const std::string& name, Mesh& mesh) {
    Quantize(mesh);
    mesh.SetName(name);
    // Binary and quantised: the page carries every level's meshes, and this is a third of their bytes.
    const std::string gltf = "Meshes/" + folder + "/" + name + ".glb";
    fs::create_directories((_assets / gltf).parent_path());
    std::string error;
    if (!Engine::GltfFile::Write(_assets / gltf, mesh, &error, Engine::GltfFile::Encoding::Quantised))
        throw ShapeError(error);
    const std::string asset = "Meshes/" + folder + "/" + name;
    WriteText("Resources/" + asset + ".json",
              nlohmann::ordered_json{{"asset", "Mesh"}, {"fields", {{"file", gltf}}}}.dump() + "\n");
    return asset;
}

void LevelWriter::WriteText(const fs::path& relative, const std::string& text) {
    const fs::path file = _assets / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw ShapeError(file.string() + ": cannot be written");
}

void LevelWriter::RemoveLevelsFrom(int index) {
    std::error_code ignored;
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
