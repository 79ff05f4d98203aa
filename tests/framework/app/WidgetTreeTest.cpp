// The widget tree file that drives of the real window read: what is shown,
// where, with which text, whether something drawn later covers it, and a
// point at which a click reaches each widget through the game's own gesture
// routing.
#include <filesystem>
#include <sstream>

#include "framework/app/debug/WidgetTree.h"
#include "framework/ui/widgets/UITextButton.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// The node line of the named widget, split at its tabs; empty when absent.
std::vector<std::string> NodeNamed(const std::string& tree, const std::string& name)
{
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() >= 11 && fields[0] == "node" && fields[3] == name) {
            if (fields.size() == 11) fields.push_back("");
            return fields;
        }
    }
    return {};
}

class WidgetTreeTest : public ShownSceneTest {
protected:
    Duv::UITextButton* AddButton(const char* name, const char* text, float x, float y)
    {
        auto* button = new Duv::UITextButton(text, 40, 50, 60, 255, Duv::UITextArea::kFitNone, nullptr);
        button->SetName(name);
        button->SetPosition(x, y);
        button->SetSize(200, 100);
        scene->GetRoot()->AddChild(button);
        return button;
    }
    std::string Describe()
    {
        Frame(0);
        return Duv::DescribeWidgetTree(*game, "extra\tline\n");
    }
};

TEST_F(WidgetTreeTest, ShownWidgetsComeWithTheirTextsRectanglesAndAReachablePoint)
{
    Duv::UITextButton* go = AddButton("go", "Go <b>now</b> &amp; then", 100, 100);
    go->SetRawText(false);
    go->SetText("Go <b>now</b> &amp; then");
    // A panel over the button's middle and left, taking what a button takes:
    // only the button's right part is free.
    RefPtr<Duv::Area> cover(new Duv::Area(0, 0, 0, 255));
    cover->SetName("cover");
    cover->SetPosition(100, 100);
    cover->SetSize(120, 100);
    cover->AcceptGesture(Vesk::kTapGestureEvent);
    cover->AcceptGesture(Vesk::kDragGestureEvent);
    cover->SetDrawLayer(7);
    scene->GetRoot()->AddChild(cover);
    AddButton("off", "Off", 400, 100)->Disable();
    RefPtr<Duv::Area> hidden(new Duv::Area(0, 0, 0, 255));
    hidden->SetName("hidden");
    hidden->SetVisible(false);
    RefPtr<Duv::Area> inside(new Duv::Area(0, 0, 0, 255));
    inside->SetName("inside");
    hidden->AddChild(inside);
    scene->GetRoot()->AddChild(hidden);

    const std::string tree = Describe();
    EXPECT_NE(std::string::npos, tree.find("extra\tline\n")) << tree;
    EXPECT_NE(std::string::npos, tree.find(std::string("scene\t0\t") + scene->GetTypeName())) << tree;
    const std::vector<std::string> button = NodeNamed(tree, "go");
    ASSERT_FALSE(button.empty()) << tree;
    EXPECT_EQ("UITextButton", button[2]);
    EXPECT_EQ((std::vector<std::string>{"100", "100", "200", "100"}),
              std::vector<std::string>(button.begin() + 4, button.begin() + 8));
    EXPECT_NE(std::string::npos, button[8].find('e')) << button[8];
    EXPECT_NE(std::string::npos, button[8].find('o')) << "the panel is drawn over its middle";
    EXPECT_EQ("Go now & then", button[11]);
    // The point found lies on the free part, and a press there reaches the button.
    const float tapX = std::stof(button[9]), tapY = std::stof(button[10]);
    EXPECT_GE(tapX, 220);
    EXPECT_LT(tapX, 300);
    EXPECT_EQ(go, game->FindGestureTarget(tapX, tapY, Vesk::kDragGestureEvent));

    const std::vector<std::string> off = NodeNamed(tree, "off");
    ASSERT_FALSE(off.empty());
    EXPECT_NE(std::string::npos, off[8].find('d')) << off[8];
    EXPECT_EQ("-1", off[9]) << "a disabled button takes no click";
    EXPECT_EQ(std::string::npos, off[8].find('o')) << "nothing covers it";
    EXPECT_TRUE(NodeNamed(tree, "hidden").empty());
    EXPECT_TRUE(NodeNamed(tree, "inside").empty()) << "nothing under a hidden node";

    // A scene over everything that takes every tap leaves nothing reachable below.
    cover->SetSize(2048, 1536);
    cover->SetPosition(0, 0);
    EXPECT_EQ("-1", NodeNamed(Describe(), "go")[9]);
}

TEST_F(WidgetTreeTest, TheFileIsReplacedWholeWhenTheTreeChangedAndItsTimeCame)
{
    AddButton("first", "First", 100, 100);
    civtest::TempDir folder;
    const std::string path = folder / "tree.txt";
    Duv::WidgetTreeFile file(path, 150);
    Frame(0);
    file.Update(*game, 1000, "");
    const std::string before = civtest::ReadFile(path);
    EXPECT_FALSE(NodeNamed(before, "first").empty()) << before;

    AddButton("second", "Second", 100, 300);
    Frame(0);
    file.Update(*game, 1100, "");
    EXPECT_EQ(before, civtest::ReadFile(path)) << "not due yet";
    file.Update(*game, 1200, "");
    EXPECT_FALSE(NodeNamed(civtest::ReadFile(path), "second").empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(WidgetTreeText, MarkupIsShownAsItsPlainText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<font color='#ff0000'>Ann</font>'s turn", "Ann's turn"},
        {"one<br/>two", "one two"},
        {"a\tb\nc", "a b c"},
        {"&lt;b&gt; &amp; &quot;q&quot; &apos;s&apos; &nbsp;", "<b> & \"q\" 's' &nbsp;"},
    };
    for (const auto& [markup, plain] : cases) EXPECT_EQ(plain, Duv::PlainWidgetText(markup)) << markup;
}

}  // namespace
