// The game's description loader: the framework's classes and the game's own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/loader/AreaSetter.h"
#include "game/screens/GameComponentsLoader.h"

namespace {

// Stands in for the game's label, which its widgets register.
class FakeLabel : public Duv::Area {
public:
    // An area without a background kind, so the fake is an ordinary area whose distinct type lets
    // the test's dynamic_cast tell it from a plain Duv::Area.
    FakeLabel() : Duv::Area(Duv::kBackgroundNone) {}
};

Duv::Component* MakeFakeLabel() { return new FakeLabel; }
Duv::BasicComponentSetter* MakeFakeSetter(Vesk::Config* node) { return new Duv::AreaSetter(node); }

const char kDescription[] =
    "{class_name: DUVArea, name: top, size: [400, 300], children: ["
    " {class_name: ZOVLabel, name: label, size: [200, 50], position: [10, 20]},"
    " {class_name: DUVArea, name: plain, size: [100, 100]}]}";

TEST(GameComponentsLoaderTest, TheGamesClassesJoinTheFrameworksUnderTheGamesLoaderOnly)
{
    // Registration goes through a free function, not through a loader, so it outlasts the loader
    // objects made below. It comes before the first game loader is made, and the test takes it
    // back at the end by passing null makers, so later tests in the same process do not find the
    // class.
    Zov::RegisterGameComponentClass(Zov::kGameLabelClassName, MakeFakeLabel, MakeFakeSetter);

    Zov::ComponentsLoader game;
    game.LoadFromConfig(Vesk::ParseYaml(Vesk::String(kDescription)));
    game.ApplyGeometry(false);
    ASSERT_TRUE(game.GetComponent("top"));
    ASSERT_TRUE(game.GetComponent("plain")) << "framework classes still work";
    auto* label = dynamic_cast<FakeLabel*>(game.GetComponent("label"));
    ASSERT_TRUE(label);
    // Both numbers come from the label's entry in the description: width 200 from size [200, 50],
    // and y 20 from position [10, 20].
    EXPECT_EQ(200, label->GetWidth());
    EXPECT_EQ(20, label->GetY());
    // The copy belongs to the caller, so a unique_ptr takes it at once.
    std::unique_ptr<Duv::ComponentsLoader> clone(game.Clone());
    ASSERT_TRUE(dynamic_cast<Zov::ComponentsLoader*>(clone.get())) << "a copy is a game loader too";

    // The same text goes through the base loader. The label's entry names a class it does not
    // know, yet its sibling "plain" is still made, so an unknown class costs its own entry and not
    // the whole tree.
    Duv::ComponentsLoader framework;
    framework.LoadFromConfig(Vesk::ParseYaml(Vesk::String(kDescription)));
    framework.ApplyGeometry(false);
    EXPECT_TRUE(framework.GetComponent("plain"));
    EXPECT_FALSE(framework.GetComponent("label")) << "the framework knows no game class";

    // Taken out again, the class is unknown to the next game loader.
    Zov::RegisterGameComponentClass(Zov::kGameLabelClassName, nullptr, nullptr);
    Zov::ComponentsLoader after;
    after.LoadFromConfig(Vesk::ParseYaml(Vesk::String(kDescription)));
    EXPECT_FALSE(after.GetComponent("label"));
}

}  // namespace
