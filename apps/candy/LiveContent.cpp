#include "LiveContent.h"

#include "Platform/Log/Log.h"

#ifdef VELMORA_CONTENT_RELOAD
#include <stdexcept>
#include <string>

#include "Managers/LiveLevels.h"
#include "Platform/Authoring/ContentReloader.h"
#include "Platform/Content/ContentPaths.h"
#ifdef VELMORA_LEVELGEN
#include "Gameplay/Candy/Shapes/CandyPartMesh.h"
#include "LevelTuning.h"
#include "LevelWriter.h"
#include "Platform/Content/Resources.h"
#include "Platform/Runtime/World.h"
#endif
#endif

namespace Candy {

#ifdef VELMORA_CONTENT_RELOAD
namespace {

#ifdef VELMORA_LEVELGEN
// "LevelShapes/05-house.json" or its tuning "LevelShapes/05-house.tuning.json": the generator writes that
// level's template and meshes, which the reloader then sees saved like any other content.
bool RegenerateLevel(const std::filesystem::path& saved, std::string& what) {
    using Velmora::LevelGen::LevelTuning;
    const std::filesystem::path file = LevelTuning::IsTuningFile(saved) ? LevelTuning::ShapeFileOf(saved) : saved;
    if (file.parent_path() != "LevelShapes" || file.extension() != ".json") return false;
    const std::filesystem::path assets = Engine::ContentPaths::AssetsRoot();
    const auto shapes = Velmora::LevelGen::LevelWriter::ShapeFiles(assets / "LevelShapes");
    for (size_t index = 0; index < shapes.size(); ++index) {
        if (shapes[index].filename() != file.filename()) continue;
        const auto shape = Velmora::LevelGen::ShapeFile::Read(shapes[index]);
        Velmora::LevelGen::LevelWriter writer(assets);
        const std::string shapeAsset = writer.ShapeAsset(shapes[index]);
        writer.Write(shape, static_cast<int>(index), shapeAsset);
        // The parts are made from the shape file when they load: the loaded ones are made again now.
        int rebuilt = 0;
        Engine::World::Current().Resources().ForEachAsset([&](const std::string&, Engine::DataAsset& asset) {
            if (auto* part = dynamic_cast<Velmora::LevelGen::CandyPartMesh*>(&asset);
                part && part->shapeFile == shapeAsset) {
                part->OnLoaded();
                ++rebuilt;
            }
        });
        what = "level generator wrote Level" + std::to_string(index) + ", " + std::to_string(rebuilt) +
               " loaded parts made again";
        return true;
    }
    // A new shape file changes the numbering of every level after it: that is `make levels`.
    throw std::runtime_error("not one of the levels' shape files (new shape files need `make levels`)");
}
#endif

} // namespace

bool StartLiveContent() {
    Engine::ContentReloader& reloader = Engine::ContentReloader::Start();
    if (!reloader.Watching()) return false;
#ifdef VELMORA_LEVELGEN
    reloader.AddHandler(&RegenerateLevel);
#endif
    Velmora::Managers::LiveLevels::Follow();
    return true;
}
#else
bool StartLiveContent() {
    Engine::Log::Warning("--watch: this build cannot reload content (a desktop development build can)");
    return false;
}
#endif

} // namespace Candy
