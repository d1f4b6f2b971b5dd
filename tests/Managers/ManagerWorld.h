#pragma once
// A headless world with the managers' test content and a data folder of its own, so that preferences and
// analytics start empty in every test.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/HeadlessWorld.h"

namespace Velmora::Testing {

class ManagerWorld : public Engine::Testing::HeadlessWorld {
protected:
    ManagerWorld() {
        dataFolder = std::filesystem::temp_directory_path() /
                     ("velmora-managers-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        Engine::DataFolder::SetOverride(dataFolder);
        Engine::Preferences::ResetShared();
        UseAssets(VELMORA_TEST_DATA "/Assets");
    }
    ~ManagerWorld() override {
        world.reset();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::Clear();
        std::filesystem::remove_all(dataFolder);
    }

    std::filesystem::path PreferencesFile() const { return Engine::Preferences::FileIn(dataFolder); }

    std::filesystem::path dataFolder;
};

} // namespace Velmora::Testing
