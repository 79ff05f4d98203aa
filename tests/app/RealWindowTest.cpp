// A person at the real window: the built program in a virtual display of
// its own at 1024 x 768, driven only by the X server's pointer and keyboard
// at the places its widget tree file names. Every step waits for the tree
// to show what the step leads to; the pictures of each step are kept in
// the build folder ("real-window/<test>/").
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RealProgram.h"

namespace {

using civtest::ShownNode;
using civtest::ShownTree;

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        program = std::make_unique<civtest::RealProgram>(civtest::BinaryDir() + "/real-window/" + name);
        if (!program->Available()) GTEST_SKIP() << program->SkipReason();
        ASSERT_TRUE(program->StartDisplay());
    }
    void TearDown() override
    {
        if (program && HasFailure()) program->Picture("failure");
        program.reset();
    }

    // Waits for the tree to show it; on a time-out the test fails with what was shown.
    ::testing::AssertionResult Shows(const std::function<bool(const ShownTree&)>& check, const std::string& what,
                                     double seconds = 30)
    {
        if (program->WaitFor(check, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never shown: " << what << "\n" << program->Describe();
    }
    ::testing::AssertionResult ShowsScene(const std::string& type, double seconds = 30)
    {
        return Shows([&](const ShownTree& tree) { return tree.TopScene() == type; }, "the scene " + type, seconds);
    }
    ::testing::AssertionResult Clicked(const std::string& name, double seconds = 30)
    {
        if (program->Click(name, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no reachable \"" << name << "\"\n" << program->Describe();
    }
    ::testing::AssertionResult ClickedText(const std::string& text, double seconds = 30)
    {
        if (program->ClickText(text, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no reachable text \"" << text << "\"\n" << program->Describe();
    }

    // The first start: the profile scene over the main menu; a name typed
    // into its field and "Create" lead to the main menu.
    void MakeProfile(const std::string& name)
    {
        ASSERT_TRUE(ShowsScene("ProfileScene", 60));
        program->Picture("first-start");
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            for (const ShownNode& node : tree.nodes)
                if (node.kind == "UIInputBox" && node.Reachable()) return true;
            return false;
        }, "the name field"));
        for (const ShownNode& node : program->LastTree().nodes)
            if (node.kind == "UIInputBox" && node.Reachable()) program->Click(node);
        program->Type(name);
        ASSERT_TRUE(ClickedText("Create"));
        ASSERT_TRUE(ShowsScene("MenuScene1"));
        program->Picture("main-menu");
    }

    std::unique_ptr<civtest::RealProgram> program;
};

TEST_F(RealWindowTest, NewsOpenedAndClosedThenTheMenuAnswers)
{
    // A news service on the loopback that answers nothing: the page still
    // opens (in the stand-in browser).
    ASSERT_TRUE(program->Start({"--Net:NewsServiceUrl=https://127.0.0.1:9"}));
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_TRUE(Clicked("news"));
    ASSERT_TRUE(ShowsScene("Web"));
    program->Picture("news");
    EXPECT_NE(std::string::npos, program->OpenedPages().find("https://127.0.0.1:9/indexZOV.php?"));
    // The window's close button: the one named so in the page's scene.
    ASSERT_TRUE(Shows([](const ShownTree& tree) {
        const ShownNode* close = tree.Named("close", true);
        return close && tree.scenes[close->scene] == "Web";
    }, "the page's close button"));
    ASSERT_TRUE(program->Click(*program->LastTree().Named("close", true)));
    ASSERT_TRUE(ShowsScene("MenuScene1"));
    program->Picture("news-closed");
    ASSERT_TRUE(Clicked("custom_game"));
    ASSERT_TRUE(ShowsScene("MenuGameSetting")) << "the menu answers after the news";
    program->Picture("setup");
}

}  // namespace
