// Scene files: the component fields of every object are read after all objects exist.
#include <string>

#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// A single text field is enough to tell which object's data ended up where.
class Labelled : public ScriptComponent {
public:
    std::string label;
};

} // namespace

VELMORA_REGISTER(Labelled) {
    type.Base<ScriptComponent>().Field("label", &Labelled::label);
}

namespace {

TEST(SceneContent, FieldsOfEveryRootAreRead) {
    LoadedContent content = ContentLoader::LoadText(R"({"scene": "S", "objects": [
        {"name": "A", "components": [{"type": "Labelled", "fields": {"label": "first"}}]},
        {"name": "B", "components": [{"type": "Labelled", "fields": {"label": "second"}}]}]})",
                                                    "scene.json");
    // The message is evaluated when the check fails, so front() is not called on the empty list of
    // a good load.
    ASSERT_TRUE(content.Ok()) << content.errors.front();
    ASSERT_EQ(content.roots.size(), 2u);
    // Different labels in file order catch fields that are read for one root alone or given to the
    // wrong one.
    EXPECT_EQ(content.roots[0]->GetComponent<Labelled>()->label, "first");
    EXPECT_EQ(content.roots[1]->GetComponent<Labelled>()->label, "second");
}

TEST(SceneContent, AnEmptySceneMayLeaveOutItsObjects) {
    LoadedContent content = ContentLoader::LoadText(R"({"scene": "Empty"})", "empty.json");
    // A missing "objects" key counts as an empty list, not as an error.
    EXPECT_TRUE(content.Ok());
    EXPECT_TRUE(content.roots.empty());
}

} // namespace
