// The shipped menus laid out on phones, a tablet and landscape windows: every visible text and button lies on the
// screen clear of its edges, every text fits its box, no two of them overlap unless one lies on the other, and the HUD keeps off
// the candy. Read from the UI rectangles the layout computes, not from pixels.
#include <algorithm>
#include <string>
#include <vector>

#include "Gameplay/Candy/Crack.h"
#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Support/HeadlessWorld.h"
#include "UI/MenuManager.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;
using Velmora::Managers::MenuManager;

namespace {

// One case of the suite. The name becomes the suffix of the generated test names, so it must be
// unique and made of letters, digits or underscores; the size is what Boot gives the input as its
// screen size.
struct ScreenShape {
    const char* name;
    Vec2 size;
};

// One thing the player can read or tap, where it is on screen.
struct Element {
    std::string path;
    // Borrowed from the scene, so a list of elements is good only while those objects live. It is
    // kept for IsAncestor, which compares identity, and for fetching the object's Text again.
    const SceneObject* object;
    Rect rect;
};

bool Overlap(const Rect& a, const Rect& b) {
    // Shared edges are not overlaps; half a pixel absorbs rounding.
    constexpr float slack = 0.5f;
    // The rectangles must cut into each other by more than the slack on both axes. Spans 0..100
    // and 99.6..200 do not overlap, since 99.6 + 0.5 is past 100; with 99..200 they do.
    return a.XMin() + slack < b.XMax() && b.XMin() + slack < a.XMax() && a.YMin() + slack < b.YMax() &&
           b.YMin() + slack < a.YMax();
}

bool Inside(const Rect& inner, const Rect& outer) {
    // Here the slack favours the inner rectangle, which may stick out by half a pixel: against an
    // outer right edge of 100, 100.5 still passes and 100.6 fails.
    constexpr float slack = 0.5f;
    return inner.XMin() >= outer.XMin() - slack && inner.YMin() >= outer.YMin() - slack &&
           inner.XMax() <= outer.XMax() + slack && inner.YMax() <= outer.YMax() + slack;
}

std::string ToString(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

bool IsAncestor(const SceneObject* above, const SceneObject* below) {
    // The walk starts at the parent, so an object is not its own ancestor, and ends at a root,
    // whose parent is null.
    for (const SceneObject* o = below->Parent(); o; o = o->Parent())
        if (o == above) return true;
    return false;
}

// Each test calls Boot first, which sets the canvas that Visible walks. It then brings the menus
// into a state, lets them settle and calls ExpectTidy, which gathers the elements afresh, so a
// check sees the menus as they are at that moment.
class MenuLayout : public Testing::HeadlessWorld, public ::testing::WithParamInterface<ScreenShape> {
protected:
    MenuLayout() {
        UseAssets(std::string(VELMORA_SOURCE_DIR) + "/assets");
        // The data member is built before this body runs, so its path is ready here. Each case
        // gets its own folder, and the override is in place before the shared preferences are
        // reset.
        DataFolder::SetOverride(data.Path());
        Preferences::ResetShared();
    }
    ~MenuLayout() override {
        // The world goes first, while the temporary folder and the override still stand. Left to
        // the base class, it would be destroyed only after the data member.
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }

    // Boots the game on this screen and waits for the first level to be playable.
    void Boot() {
        // The size is set before the scene loads, so that nothing in it starts on another screen
        // shape.
        world->GetInput().screenSize = GetParam().size;
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(0, &error)) << error;
        // Loading may take several frames. The loop stops at the first playable one and gives up
        // after 30, which the assertion below then reports.
        for (int frame = 0; frame < 30 && !Playable(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(Playable());
        canvas = world->FindObject("Canvas");
        ASSERT_NE(canvas, nullptr);
        // Panels pop in: let them settle.
        RunSeconds(1);
    }
    bool Playable() {
        // The manager may not exist yet and may not have a level yet, so both are tested before
        // the state is read.
        auto* manager = FindComponent<LevelManager>().TryGet();
        return manager && manager->CurrentLevel() && manager->CurrentLevel()->state == Level::State::Loaded;
    }

    // Every visible text with something to say and every visible button, with its screen rectangle.
    std::vector<Element> Visible() {
        std::vector<Element> found;
        // A lambda cannot name itself, so it is passed to itself as self for the recursion.
        auto walk = [&](auto& self, const SceneObject& object, const std::string& path) -> void {
            // Returning here leaves out the whole subtree, so a closed panel's texts and buttons
            // are not listed.
            if (!object.ActiveInHierarchy()) return;
            const Ref<Text> text = object.GetComponent<Text>();
            const Ref<Button> button = object.GetComponent<Button>();
            // A text that is empty or fully transparent does not count, but an enabled button does
            // even without a label. An object with both is listed once.
            const bool shown = (text && text->Enabled() && !text->text.empty() && text->color.a > 0) ||
                               (button && button->Enabled());
            if (shown) found.push_back({path, &object, object.GetComponent<RectTransform>()->ScreenRect()});
            for (const auto& child : object.Children())
                self(self, *child, path + "/" + child->Name());
        };
        walk(walk, *canvas, "Canvas");
        return found;
    }

    void ExpectTidy(const char* situation) {
        // Nothing touches an edge: a margin of 2 % of the screen's shorter side all round.
        const Vec2 size = GetParam().size;
        // On 390 x 844 the margin is 7.8, which leaves an inset of 374.4 x 828.4 starting at (7.8,
        // 7.8).
        const float margin = 0.02f * std::min(size.x, size.y);
        const Rect inset{margin, margin, size.x - 2 * margin, size.y - 2 * margin};
        const std::vector<Element> elements = Visible();
        // With no elements the loops below would pass without checking anything.
        EXPECT_FALSE(elements.empty()) << situation;
        for (const Element& e : elements) {
            EXPECT_TRUE(Inside(e.rect, inset))
                << situation << ": " << e.path << " at " << ToString(e.rect) << " comes within " << margin
                << " px of the screen's edge";
            if (const Ref<Text> text = e.object->GetComponent<Text>()) {
                // Glyphs are laid out from the box's bottom-left corner, in canvas units.
                const float scale = e.object->GetComponent<RectTransform>()->ScaleFactor();
                for (const TextGlyph& glyph : text->Layout()) {
                    // The scale turns canvas units into pixels: at scale 2, a glyph at x 5 and 8
                    // wide in a box at x 100 lands at 110 and is 16 wide.
                    const Rect onScreen{e.rect.x + glyph.rect.x * scale, e.rect.y + glyph.rect.y * scale,
                                        glyph.rect.width * scale, glyph.rect.height * scale};
                    EXPECT_TRUE(Inside(onScreen, e.rect))
                        << situation << ": \"" << text->text << "\" does not fit " << e.path;
                }
                // A wrapped text can still fit its box, so the glyph check alone would not catch
                // it.
                EXPECT_EQ(text->LineCount(), 1) << situation << ": \"" << text->text << "\" wraps in " << e.path;
            }
        }
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element &a = elements[i], &b = elements[j];
                // A label lies on its own button by design, so pairs where one contains the other
                // in the hierarchy are exempt. Siblings are not.
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << situation << ": " << a.path << " " << ToString(a.rect)
                                                      << " overlaps " << b.path << " " << ToString(b.rect);
            }
    }

    // The candy's extent on screen: its outer pieces, which reach its rim.
    Rect CandyOnScreen() {
        const Ref<Crack> crack = FindComponent<Crack>();
        const Camera& camera = *Camera::Main();
        // The bounds start inside out, so the first vertex sets both corners.
        Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        for (const Ref<Piece>& piece : crack->Pieces()) {
            const Ref<MeshHolder> holder = piece->GetComponent<MeshHolder>();
            for (const Vec3& vertex : holder->mesh->vertices) {
                // Mesh vertices are local to their piece: they go to world space first, then
                // through the main camera to the screen.
                const Vec3 screen = camera.WorldToScreenPoint(piece->transform().TransformPoint(vertex));
                low = Vec2::Min(low, {screen.x, screen.y});
                high = Vec2::Max(high, {screen.x, screen.y});
            }
        }
        return Rect::MinMax(low, high);
    }

    Testing::TempFolder data;
    SceneObject* canvas = nullptr;
};

TEST_P(MenuLayout, TheHudAndTheHintKeepOffTheCandyAndEachOther) {
    Boot();
    ExpectTidy("level loaded");
    const Rect candy = CandyOnScreen();
    // The candy is held to the bare screen, without the margin that ExpectTidy asks of texts and
    // buttons.
    const Rect screen{0, 0, GetParam().size.x, GetParam().size.y};
    EXPECT_TRUE(Inside(candy, screen)) << "the candy at " << ToString(candy) << " is cut by the screen's edge";
    // The test is against the candy's bounding rectangle, so an element in an empty corner of it
    // fails as well.
    for (const Element& e : Visible())
        EXPECT_FALSE(Overlap(e.rect, candy)) << e.path << " " << ToString(e.rect) << " lies on the candy "
                                             << ToString(candy);
}

TEST_P(MenuLayout, EveryPanelFitsTheScreen) {
    Boot();
    MenuManager& menus = MenuManager::Instance();
    // The handlers are called directly instead of through taps. Each check waits a second after
    // them, so that panels have finished moving.
    menus.GamePanelSettingsButtonTapped(*menus.GamePanel());
    RunSeconds(1);
    ExpectTidy("settings open");
    menus.SettingsPanelCloseButtonTapped(*menus.SettingsPanel());
    // The picker opens in the same frame as the settings close, so anything the settings left on
    // screen would be checked along with it.
    menus.GamePanelEditorButtonTapped(*menus.GamePanel());
    RunSeconds(1);
    ExpectTidy("level picker open");
    menus.EditorPanelCloseButtonTapped(*menus.EditorPanel());
    menus.OnLevelSuccess();
    RunSeconds(1);
    ExpectTidy("level won");
    // The win panel is not closed first: if its texts and buttons stayed up, they would be
    // measured together with those of the lost level.
    menus.OnLevelFail();
    RunSeconds(1);
    ExpectTidy("level lost");
}

// Six shapes run both tests, twelve cases in all. In the two landscape windows the height is the
// shorter side and sets the margin, 14.4 px at 720.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(ScreenShape{"Phone390x844", {390, 844}},
                                           ScreenShape{"Phone360x640", {360, 640}},
                                           ScreenShape{"Tablet768x1024", {768, 1024}},
                                           ScreenShape{"Phone540x960", {540, 960}},
                                           ScreenShape{"Window1280x720", {1280, 720}},
                                           ScreenShape{"Window1920x1080", {1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
