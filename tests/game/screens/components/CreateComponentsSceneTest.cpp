// The components preview as the debug window opens it, driven by clicks
// through the gesture router and by keys: a missing and a malformed file
// are named on the screen and the path can be corrected; a description is
// built into the preview, which the arrows resize (kept centred), S and D
// scale and R builds again; Escape leaves for the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/screens/components/CreateComponentsScene.h"
#include "game/screens/menu/MenuScene.h"
#include "platform/s3eKeyboard.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class ComponentsPreviewTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        game->SetRootScene(new Zov::CreateComponentsScene());
        for (int i = 0; i < 3; ++i) Frame();
        preview = dynamic_cast<Zov::CreateComponentsScene*>(game->GetRootScene());
        ASSERT_TRUE(preview);
    }
    void Confirm(const char* path)
    {
        preview->GetPathInput()->SetText(path);
        ASSERT_TRUE(Click(preview->GetConfirmButton()));
    }
    std::string Error() const
    {
        Duv::UITextArea* line = preview->GetErrorLine();
        return line && line->IsVisible() ? line->GetText().CStr() : "";
    }
    // A file in the private folder, found by its bare name.
    std::string WriteFile(const char* name, const std::string& text)
    {
        std::ofstream(std::filesystem::path(ram.Path()) / name) << text;
        return name;
    }

    Zov::CreateComponentsScene* preview = nullptr;
};

TEST_F(ComponentsPreviewTest, AMissingOrMalformedFileIsNamedAndAGoodOneIsBuiltResizedScaledAndReloaded)
{
    EXPECT_EQ(Vesk::String("ComponentsConf/bug_report_new.yaml"), preview->GetPathInput()->GetText());

    struct Case {
        std::string path;
        const char* error;
    };
    const std::string broken = WriteFile("broken_layout.yaml", "root: [unclosed\n  - {a: ");
    for (const Case& c : {Case{"ComponentsConf/no_such_layout.yaml", "There is no file at ComponentsConf/no_such_layout.yaml."},
                          Case{broken, "broken_layout.yaml is not a readable description (YAML)."}}) {
        SCOPED_TRACE(c.path);
        Confirm(c.path.c_str());
        EXPECT_EQ(c.error, Error());
        EXPECT_TRUE(preview->GetPathInput()->IsVisible()) << "the path can be corrected";
        EXPECT_TRUE(preview->GetPreviewArea()->GetChildren().empty());
        EXPECT_TRUE(preview->GetPath().IsEmpty());
    }

    Confirm("ComponentsConf/bug_report_new.yaml");
    EXPECT_EQ("", Error());
    EXPECT_FALSE(preview->GetPathInput()->IsVisible());
    EXPECT_FALSE(preview->GetConfirmButton()->IsVisible());
    Duv::Area* area = preview->GetPreviewArea();
    ASSERT_FALSE(area->GetChildren().empty()) << "the description built";

    // Three presses of Up: 60 taller than the screen, still centred, built again each time.
    const float W = area->GetWidth(), H = area->GetHeight();
    // Held, so that a rebuilt one cannot take the freed one's address.
    const Vesk::RefPtr<Duv::Component> before = area->GetChildren().front();
    for (int i = 0; i < 3; ++i) Key(s3eKeyUp);
    EXPECT_FLOAT_EQ(H + 60, area->GetHeight());
    EXPECT_FLOAT_EQ(-30, area->GetY());
    EXPECT_NE(before.Get(), area->GetChildren().front().Get()) << "rebuilt";
    Key(s3eKeyLeft);
    EXPECT_FLOAT_EQ(W + 20, area->GetWidth());
    EXPECT_FLOAT_EQ(-10, area->GetX());
    // A held key does nothing until it is released.
    game->HandleKey(Vesk::KeyEvent{s3eKeyRight, 1});
    Frame();
    EXPECT_FLOAT_EQ(W + 20, area->GetWidth());
    game->HandleKey(Vesk::KeyEvent{s3eKeyRight, 0});
    EXPECT_FLOAT_EQ(W, area->GetWidth());
    // Ten presses of S take the scale down to 0, with no lower bound; D raises it.
    for (int i = 0; i < 10; ++i) Key(s3eKeyA + ('S' - 'A'));
    EXPECT_NEAR(0, preview->GetScale(), 1e-5f);
    Key(s3eKeyA + ('D' - 'A'));
    EXPECT_NEAR(0.1f, preview->GetScale(), 1e-5f);

    // The file broken on disk: R names it and leaves the preview empty.
    const std::string edited = WriteFile("edited_layout.yaml", "root:\n  size: [100, 100]\n");
    preview->GetPathInput()->SetVisible(true);
    preview->GetConfirmButton()->SetVisible(true);
    Confirm(edited.c_str());
    EXPECT_EQ("", Error());
    WriteFile("edited_layout.yaml", "root: [\n");
    Key(s3eKeyA + ('R' - 'A'));
    EXPECT_EQ("edited_layout.yaml is not a readable description (YAML).", Error());
    EXPECT_TRUE(area->GetChildren().empty());

    // Escape: the main menu in its place.
    Key(s3eKeyEsc);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()));
}

}  // namespace
