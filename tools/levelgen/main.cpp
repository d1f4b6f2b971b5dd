// levelgen: turns the shape files of assets/LevelShapes into the level templates and their meshes.
//   levelgen [--assets DIR] [--shapes DIR]
// Then `velmora count-levels` puts the new count into GameSettings (`make levels` runs both).
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "LevelWriter.h"
#include "Platform/Content/ContentPaths.h"

int main(int argc, char** argv) {
    CLI::App app{"levelgen: writes the level templates from the shape files"};
    std::string assets, shapes;
    app.add_option("--assets", assets, "The assets folder to write into (default: the game's)");
    app.add_option("--shapes", shapes,
                   "The folder of shape files, inside the assets folder (default: its LevelShapes)");
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path root =
        assets.empty() ? Engine::ContentPaths::AssetsRoot() : std::filesystem::path(assets);
    const std::filesystem::path shapeFolder =
        shapes.empty() ? root / "LevelShapes" : std::filesystem::path(shapes);
    try {
        Velmora::LevelGen::LevelWriter writer(root);
        for (const auto& level : writer.WriteAll(shapeFolder))
            std::printf("Level%-3d %-10s difficulty %d  %3d points %.3f apart  %2d pieces  (%s)\n",
                        level.index, level.name.c_str(), level.difficulty, level.points, level.spacing,
                        level.pieces, level.shapeFile.filename().string().c_str());
    } catch (const Velmora::LevelGen::ShapeError& error) {
        std::fprintf(stderr, "levelgen: %s\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "levelgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
