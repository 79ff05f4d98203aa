// The friends button over the menu and the chat button of a game, by taps
// through the gesture router, against a friends panel that records what it
// is asked: one button at a time, none without a panel or a profile, the
// tooltip by game kind, the unread badge, and the chat's system lines
// stamped with the game's newest event.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/app/scenes/SceneNames.h"
#include "game/app/FriendButton.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class RecordingPanel : public Zov::FriendListPanel {
public:
    void AddSystemLine(const Vesk::String& text, int64_t seconds) override
    {
        lines.emplace_back(text.CStr(), seconds);
    }
    int32_t GetUnreadCount() const override { return unread; }
    void Open(Vesk::BaseScene*) override { ++opened; }

    std::vector<std::pair<std::string, int64_t>> lines;
    int32_t unread = 0;
    int opened = 0;
};

class FriendButtonTest : public screentest::ScreenTest {
protected:
    void TearDown() override
    {
        if (game) game->SetFriendList(nullptr);
        ScreenTest::TearDown();
    }
    // The friends scene the menu may have pushed, taken off again.
    void ClearFriendScene()
    {
        if (Vesk::BaseScene* shown = game->FindScene(Duv::kFriendSceneTypeName)) game->RemoveScene(shown);
        Frame();
    }
    Vesk::RefPtr<RecordingPanel> panel{new RecordingPanel()};
};

TEST_F(FriendButtonTest, NothingIsShownWithoutAPanelAndOneButtonAtATimeWithOne)
{
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "no panel";
    EXPECT_FALSE(game->FindScene(Duv::kFriendSceneTypeName));
    game->SetFriendList(panel.Get());
    game->SetFriendListEnabled(false);
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "disabled";
    game->SetFriendListEnabled(true);

    Zov::FriendScene* scene = game->ShowFriendListButton(false);
    ASSERT_TRUE(scene);
    Frame();
    EXPECT_EQ(Vesk::String("Friendlist/friendlist_icon.png"), scene->GetImage());
    EXPECT_EQ(Vesk::String("tooltip_friendlist"), scene->GetTooltipKey());
    EXPECT_FLOAT_EQ(110, scene->GetButton()->GetWidth());
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "already shown";

    // The unread count shows on the badge after the panel changes.
    EXPECT_FALSE(scene->GetBadge()->IsVisible());
    panel->unread = 3;
    game->UpdateFriendScene();
    EXPECT_TRUE(scene->GetBadge()->IsVisible());
    EXPECT_EQ(Vesk::String("3"), scene->GetBadge()->GetText());

    ASSERT_TRUE(Click(scene->GetButton()));
    EXPECT_EQ(1, panel->opened);
}

TEST_F(FriendButtonTest, TheGamesChatButtonAndItsSystemLines)
{
    game->SetFriendList(panel.Get());
    ClearFriendScene();
    game->AddChatSystemLine("Age II begins");
    ASSERT_EQ(1u, panel->lines.size());
    EXPECT_EQ(0, panel->lines[0].second) << "no game, no events";

    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    const auto& events = session->GetSaver().GetEvents();
    ASSERT_FALSE(events.empty());
    events.back()->timestamp = 7654321;
    game->AddChatSystemLine("Ann's turn");
    ASSERT_EQ(2u, panel->lines.size());
    EXPECT_EQ((std::pair<std::string, int64_t>{"Ann's turn", 7654}), panel->lines[1]);

    ClearFriendScene();
    Zov::FriendScene* chat = game->ShowFriendListButton(true);
    ASSERT_TRUE(chat);
    Frame();
    EXPECT_EQ(Vesk::String("Friendlist/chat_button.png"), chat->GetImage());
    EXPECT_EQ(Vesk::String("tooltip_friendlist"), chat->GetTooltipKey()) << "an offline game";
    EXPECT_FLOAT_EQ(138, chat->GetButton()->GetWidth());
    ASSERT_TRUE(Click(chat->GetButton()));
    EXPECT_EQ(1, panel->opened);
}

TEST_F(FriendButtonTest, TheTableShowsTheChatButtonWhenItIsBuilt)
{
    game->SetFriendList(panel.Get());
    ClearFriendScene();
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    auto* chat = dynamic_cast<Zov::FriendScene*>(game->FindScene(Duv::kFriendSceneTypeName));
    ASSERT_TRUE(chat) << "the table asked for its button";
    EXPECT_EQ(Vesk::String("Friendlist/chat_button.png"), chat->GetImage());
    ASSERT_TRUE(Click(chat->GetButton()));
    EXPECT_EQ(1, panel->opened);
}

}  // namespace
