#pragma once
// A headless world holding the menu canvas (Assets/Menu.json: the menu manager, every panel, their buttons
// wired to the panels' handlers (the settings and close buttons also placed on the canvas for touches), and
// listeners for the level's events) beside the level manager with two placeholder levels, on a data folder of
// its own so that the stored progress and switches start empty.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "Framework/Singletons/GameManager.h"
#include "Managers/LevelManager.h"
#include "Managers/PersistManager.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/UI/Button.h"
#include "Support/HeadlessWorld.h"
#include "UI/MenuManager.h"

namespace Velmora::Testing {

// Which parts of the menus are showing.
struct Screen {
    bool game, settingsButton, tutorial, settings, succeeded, failed, editor;
    bool operator==(const Screen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Screen& s) {
        return out << "game " << s.game << ", settings button " << s.settingsButton << ", tutorial "
                   << s.tutorial << ", settings " << s.settings << ", succeeded " << s.succeeded
                   << ", failed " << s.failed << ", editor " << s.editor;
    }
};

class MenuWorld : public Engine::Testing::HeadlessWorld {
protected:
    MenuWorld() {
        world->GetInput().screenSize = {1080, 1920};
        dataFolder = std::filesystem::temp_directory_path() /
                     ("velmora-menus-" + std::to_string(::getpid()) + "-" + TestName());
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        Engine::DataFolder::SetOverride(dataFolder);
        Engine::Preferences::ResetShared();
        UseAssets(VELMORA_TEST_DATA "/Assets");
    }
    ~MenuWorld() override {
        world.reset();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::Clear();
        std::filesystem::remove_all(dataFolder);
    }

public:
    // Loads the menus and the managers and runs until the first level has raised its load event.
    void Start() {
        menu = Load(VELMORA_TEST_DATA "/Assets/Menu.json");
        ASSERT_TRUE(menu);
        // As in the game scene, the clock's owner is there from the start (it captures the default time scale
        // on its first frame).
        Managers::GameManager::Instance();
        Managers::PersistManager::Instance();
        levels = &Managers::LevelManager::Instance();
        RunFrames(3);
    }

    Engine::SceneObject& Object(const std::string& path) const {
        Engine::Transform* found = menu->transform().Find(path);
        if (!found) throw std::runtime_error("no menu object " + path);
        return found->sceneObject();
    }
    template <typename T> T& Get(const std::string& path) const { return *Object(path).GetComponent<T>(); }
    bool Shown(const std::string& path) const { return Object(path).ActiveSelf(); }
    // A tap on a button: nothing happens when it is not showing.
    void Tap(const std::string& path) { Get<Engine::Button>(path).Press(); }

    Screen Showing() const {
        return {Shown("GamePanel"),     Shown("GamePanel/Settings"),  Shown("TutorialPanel"),
                Shown("SettingsPanel"), Shown("LevelSucceededPanel"), Shown("LevelFailedPanel"),
                Shown("EditorPanel")};
    }

    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    std::filesystem::path dataFolder;
    Engine::Ref<Engine::SceneObject> menu;
    Managers::LevelManager* levels = nullptr;
};

} // namespace Velmora::Testing
