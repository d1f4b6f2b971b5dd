// The authoring tool: what an editor would do for content, as commands.
//   velmora validate PATH...          load scenes, templates and assets; print every problem (exit 1 on any)
//   velmora new-asset "MENU/PATH" DIR create an asset file from an asset-menu entry
//   velmora menu                      list the asset-menu entries
//   velmora count-levels              write the level template count into Resources/GameSettings.json
//   velmora new-game NAME DIR         write a new game's project, built against the installed framework
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Authoring.h"
#include "NewGame.h"

int main(int argc, char** argv) {
    CLI::App app{"velmora: authoring commands for Velmora content"};
    app.set_version_flag("--version", VELMORA_VERSION);
    app.require_subcommand(1);

    std::vector<std::string> paths;
    std::string assets;
    auto* validate =
        app.add_subcommand("validate", "Load content files and folders and report every problem");
    validate->add_option("paths", paths, "Files or folders (searched for .json)")->required();
    validate->add_option("--assets", assets, "The assets folder that asset references resolve in");

    std::string menuPath, folder;
    auto* newAsset = app.add_subcommand("new-asset", "Create an asset from an asset-menu entry");
    newAsset->add_option("menu-path", menuPath, "The entry, e.g. \"Velmora/Game Events/Game Event\"")
        ->required();
    newAsset->add_option("dir", folder, "The folder to create it in")
        ->required()
        ->check(CLI::ExistingDirectory);

    auto* menu = app.add_subcommand("menu", "List the asset-menu entries");

    std::string countAssets;
    auto* countLevels =
        app.add_subcommand("count-levels", "Write the number of level templates into GameSettings");
    countLevels->add_option("--assets", countAssets, "The assets folder (default: the game's)");

    std::string gameName, gameFolder;
    auto* newGame = app.add_subcommand("new-game", "Write a new game's project: CMake, a player, scenes, a level");
    newGame->add_option("name", gameName, "The game's name: a letter, then letters, digits or '_'")->required();
    newGame->add_option("dir", gameFolder, "The folder to write it in (new, or holding none of its files)")
        ->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    if (*validate) return Velmora::Authoring::Validate(paths, assets);
    if (*newAsset) return Velmora::Authoring::NewAsset(menuPath, folder);
    if (*menu) return Velmora::Authoring::ListMenu();
    if (*countLevels) return Velmora::Authoring::CountLevels(countAssets);
    if (*newGame) return Velmora::Authoring::NewGame(gameName, gameFolder);
    return 2;
}
