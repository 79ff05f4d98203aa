// The game's description loader: the framework's classes and the game's own,
// as the program registers them when its game object starts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "game/screens/GameComponentsLoader.h"
#include "game/table/widgets/Label.h"
#include "tests/game/app/GameObjectFixture.h"

namespace {

using gametest::GameObjectTest;

// Writes a small YAML layout to the private drive, loads it once through the game's loader and
// once through the framework's own, and compares what each can build. The game's loader must make
// the label and the area alike, while the framework's still builds its areas but yields nothing
// for the label. Both read the same file, so the difference comes from the loader class alone.
const char kLayout[] =
    "class_name: DUVArea\n"
    "name: top\n"
    "size: [400, 300]\n"
    "children:\n"
    "  - {class_name: ZOVLabel, name: label, size: [200, 50], position: [10, 20], style: dialog_title}\n"
    "  - {class_name: ZOVLabel, name: odd, size: [100, 40], style: no_such_style}\n"
    "  - {class_name: DUVArea, name: plain, size: [100, 100]}\n";

TEST_F(GameObjectTest, ALayoutFileNamingTheGamesLabelBuildsItThroughTheProgramsStartUpRegistration)
{
    StartGameObject();
    {
        // The inner scope closes the stream, so the whole text is in the file before a loader
        // opens it.
        std::ofstream file(Ram("label_layout.yaml"));
        file << kLayout;
    }

    Zov::ComponentsLoader game;
    game.Load("ram://label_layout.yaml");
    game.ApplyGeometry(false);
    ASSERT_TRUE(game.GetComponent("top"));
    ASSERT_TRUE(game.GetComponent("plain")) << "framework classes still work";
    auto* label = dynamic_cast<Zov::Label*>(game.GetComponent("label"));
    ASSERT_TRUE(label) << "the game's label, not a stand-in";
    // The label's size [200, 50] gives this width, and its position [10, 20] gives the Y of 20
    // below.
    EXPECT_EQ(200, label->GetWidth());
    EXPECT_EQ(20, label->GetY());
    EXPECT_EQ(Zov::kStyleDialogTitle, label->GetStyle());
    auto* odd = dynamic_cast<Zov::Label*>(game.GetComponent("odd"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(Zov::kStyleBasic, odd->GetStyle()) << "an unknown style reads as basic";
    std::unique_ptr<Duv::ComponentsLoader> clone(game.Clone());
    ASSERT_TRUE(dynamic_cast<Zov::ComponentsLoader*>(clone.get())) << "a copy is a game loader too";

    Duv::ComponentsLoader framework;
    framework.Load("ram://label_layout.yaml");
    framework.ApplyGeometry(false);
    EXPECT_TRUE(framework.GetComponent("plain"));
    EXPECT_FALSE(framework.GetComponent("label")) << "the framework knows no game class";
}

}  // namespace
