// The sound and vibration switches: defaults, what stored values mean, and a flush on every change.
#include <climits>
#include <fstream>
#include <optional>

#include "Managers/ManagerWorld.h"
#include "Managers/PersistManager.h"
#include "Platform/Scene/SceneObject.h"

using namespace Engine;
using Velmora::Managers::PersistManager;

namespace {

class PersistManagerTest : public Velmora::Testing::ManagerWorld {
protected:
    // A manager whose first frame has run.
    PersistManager& FreshManager() {
        // The stored switches are read in the manager's first frame, so values must be in the
        // preferences before this is called.
        PersistManager& manager = PersistManager::Instance();
        RunFrames(1);
        return manager;
    }
    // What a later run of the game would read.
    std::optional<int> StoredOnDisk(const char* key) {
        // A second Preferences object reads the file afresh, so a value that is held only in the
        // shared object's memory does not count. The empty optional tells a key that was never
        // written from a stored 0.
        Preferences reread(PreferencesFile());
        if (!reread.HasKey(key)) return std::nullopt;
        return reread.GetInt(key);
    }
};

TEST_F(PersistManagerTest, AFirstRunHasBothSwitchesOnAndWritesNothing) {
    PersistManager& manager = FreshManager();
    EXPECT_TRUE(manager.SoundsEnabled());
    EXPECT_TRUE(manager.HapticsEnabled());
    // Falling back to the defaults must not save them, so no file appears until a switch is set.
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
}

TEST_F(PersistManagerTest, AnyNonZeroStoredValueIsOn) {
    struct Case {
        int stored;
        bool on;
    };
    // The extremes and -1 rule out tests such as equal to 1 or greater than 0: only 0 means off.
    for (Case c : {Case{0, false}, Case{1, true}, Case{5, true}, Case{-1, true}, Case{INT_MAX, true},
                   Case{INT_MIN, true}}) {
        Preferences::Shared().SetInt("SoundsEnabled", c.stored);
        Preferences::Shared().SetInt("HapticsEnabled", c.stored);
        PersistManager& manager = FreshManager();
        EXPECT_EQ(manager.SoundsEnabled(), c.on) << c.stored;
        EXPECT_EQ(manager.HapticsEnabled(), c.on) << c.stored;
        // Destroys the manager so that the next pass gets a new one that reads the new values; a
        // surviving manager would keep the switches it already read.
        DestroyImmediate(Ref<SceneObject>(&manager.sceneObject()));
    }
}

TEST_F(PersistManagerTest, AValueTooLargeForTheStoreIsReportedAndReadsAsOn) {
    // 99999999999 is above 2147483647, the largest int. The vibration value next to it is a valid
    // 0, so reading it as on shows that one bad entry discards the other values too.
    std::ofstream(PreferencesFile())
        << R"({"format": 1, "ints": {"SoundsEnabled": 99999999999, "HapticsEnabled": 0}})";
    PersistManager& manager = FreshManager();
    EXPECT_TRUE(manager.SoundsEnabled());
    EXPECT_TRUE(manager.HapticsEnabled()) << "the damaged file is set aside whole";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an integer in range"));
}

TEST_F(PersistManagerTest, EveryChangeIsOnDiskAtOnce) {
    PersistManager& manager = FreshManager();
    manager.SetSoundsEnabled(false);
    EXPECT_FALSE(manager.SoundsEnabled());
    EXPECT_EQ(StoredOnDisk("SoundsEnabled"), 0);
    // Only the switch that was changed is written; the other key stays absent.
    EXPECT_EQ(StoredOnDisk("HapticsEnabled"), std::nullopt);
    manager.SetSoundsEnabled(true);
    EXPECT_EQ(StoredOnDisk("SoundsEnabled"), 1);
    // Setting a switch to the value it already has still writes it, which takes the key from
    // absent to 1.
    manager.SetHapticsEnabled(true); // the value already held
    EXPECT_EQ(StoredOnDisk("HapticsEnabled"), 1);
    manager.SetHapticsEnabled(false);
    EXPECT_EQ(StoredOnDisk("HapticsEnabled"), 0);
}

TEST_F(PersistManagerTest, BeforeItsFirstFrameTheSwitchesReadOn) {
    Preferences::Shared().SetInt("SoundsEnabled", 0);
    PersistManager& manager = PersistManager::Instance();
    // The stored 0 is not seen yet: the switch starts as on and takes the stored value when the
    // first frame runs.
    EXPECT_TRUE(manager.SoundsEnabled());
    RunFrames(1);
    EXPECT_FALSE(manager.SoundsEnabled());
}

} // namespace
