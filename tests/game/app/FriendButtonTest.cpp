// The friends button over the menu and the chat button of a game, by taps
// through the gesture router, with the game's own friends panel: one button
// at a time, none without a panel or a profile, the tooltip by game kind,
// the badge following the panel's total, and without an online account the
// no-account dialog whose answers lead to the profiles.
#include <gtest/gtest.h>

#include <string>

#include "framework/app/scenes/SceneNames.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/SocialMessages.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/social/UserRelations.h"
#include "framework/session/SessionPlayers.h"
#include "game/app/FriendButton.h"
#include "game/screens/friends/GameFriendList.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/table/scene/TableParts.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class FriendButtonTest : public screentest::ScreenTest {
protected:
    // The friends scene the menu pushed, taken off again.
    void ClearFriendScene()
    {
        if (Vesk::BaseScene* shown = game->FindScene(Duv::kFriendSceneTypeName)) game->RemoveScene(shown);
        Frame();
    }
    Zov::FriendScene* Shown() { return game->FindFriendScene(); }
    // Frames until the window fades are over.
    void Settle()
    {
        for (int i = 0; i < 30; ++i) {
            s_clock += 33;
            Frame();
        }
    }
};

TEST_F(FriendButtonTest, TheMenuShowsOneButtonWithTheGamesPanelAndNoneWithoutAPanel)
{
    ASSERT_TRUE(game->GetFriendList()) << "the game makes its panel with its services";
    Zov::FriendScene* scene = Shown();
    ASSERT_TRUE(scene) << "the menu asked for its button";
    EXPECT_EQ(Vesk::String("Friendlist/friendlist_icon.png"), scene->GetImage());
    EXPECT_EQ(Vesk::String("tooltip_friendlist"), scene->GetTooltipKey());
    EXPECT_FLOAT_EQ(110, scene->GetButton()->GetWidth());
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "already shown";
    EXPECT_EQ(game->GetFriendList(), scene->GetFriendList());

    ClearFriendScene();
    game->friendListEnabled = false;
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "disabled";
    game->friendListEnabled = true;
    Vesk::RefPtr<Duv::FriendList> panel(game->GetFriendList());
    game->SetFriendList(nullptr);
    EXPECT_FALSE(game->ShowFriendListButton(false)) << "no panel";
    game->SetFriendList(panel.Get());
    EXPECT_TRUE(game->ShowFriendListButton(false));
}

// A language switch gives the panel's find box the hint of the new table.
TEST_F(FriendButtonTest, ALanguageSwitchRenewsTheFindBoxHint)
{
    ASSERT_TRUE(game->GetFriendList());
    Duv::UserFindAutocomplete* find = game->GetFriendList()->GetFindBox();
    ASSERT_TRUE(find && find->GetHintLabel());
    find->SetPlaceholder("stale");
    EXPECT_EQ(Vesk::String("stale"), find->GetHintLabel()->GetText());
    game->SetLanguage("EN");
    EXPECT_EQ(game->GetCommonStrings()->GetString("fr_find_friend"), find->GetHintLabel()->GetText());
    EXPECT_FALSE(find->GetHintLabel()->GetText().IsEmpty());
}

TEST_F(FriendButtonTest, WithoutAnOnlineAccountTheButtonAsksForOneAndLeadsToTheProfiles)
{
    Zov::FriendScene* scene = Shown();
    ASSERT_TRUE(scene);
    Duv::FriendlistDialog* dialog = scene->GetDialog();
    const struct {
        const char* button;
        int mode;
    } answers[] = {{"haveOne", Zov::ProfileScene::kModeSignInOrCreate}, {"yes", Zov::ProfileScene::kModeCreateAccount}};
    for (const auto& answer : answers) {
        ASSERT_TRUE(Click(scene->GetButton()));
        Settle();
        EXPECT_FALSE(scene->IsOpen()) << "no panel without an account";
        ASSERT_TRUE(dialog->IsShown());
        Duv::UITextButton* button = std::string(answer.button) == "yes" ? dialog->GetYesButton() : dialog->GetHaveOneButton();
        ASSERT_TRUE(Click(button));
        Settle();
        auto* profiles = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
        ASSERT_TRUE(profiles) << answer.button;
        EXPECT_EQ(answer.mode, profiles->GetMode()) << answer.button;
        EXPECT_FALSE(dialog->IsShown());
        game->RemoveScene(profiles);
        Frame();
    }
    // "No" only closes the dialog.
    ASSERT_TRUE(Click(scene->GetButton()));
    Settle();
    ASSERT_TRUE(Click(dialog->GetNoButton()));
    Settle();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(game->FindScene(Zov::kProfileSceneTypeName));
}

// On the 1024 x 768 window the button in the menu's corner is at least 44
// pixels wide and high, and a click 40 pixels in from the corner hits it.
TEST_F(FriendButtonTest, OnASmallWindowTheMenusButtonIsBigEnoughToSeeAndHit)
{
    Zov::FriendScene* scene = Shown();
    ASSERT_TRUE(scene);
    Duv::UITextButton* button = scene->GetButton();
    const Vesk::ScreenPoint shown = game->GetVirtualScreen()->DesignToDevice(
        button->GetWidth() * button->GetScaleX(), button->GetHeight() * button->GetScaleY(), true);
    EXPECT_GE(shown.x, 44) << "pixels wide";
    EXPECT_GE(shown.y, 44) << "pixels high";
    EXPECT_GE(button->GetScaleX(), game->GetUIScale()) << "never smaller than the interface's scale";
    const Vesk::ScreenPoint corner = game->GetVirtualScreen()->DeviceToDesign(40, 40);
    ASSERT_TRUE(ClickAt(corner.x, corner.y));
    Settle();
    EXPECT_TRUE(scene->GetDialog()->IsShown()) << "the click reached the button";
}

TEST_F(FriendButtonTest, TheBadgeShowsThePanelsTotalOfUnseenRequests)
{
    Zov::FriendScene* scene = Shown();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->GetBadge());
    EXPECT_FALSE(scene->GetBadge()->IsVisible());
    Vesk::RefPtr<Vesk::DataProvider> found = game->FindDataProvider(Duv::kUserRelationsTypeName);
    auto* relations = static_cast<Duv::UserRelations*>(found.Get());
    ASSERT_TRUE(relations);
    for (int32_t user : {7, 8}) {
        Vesk::RefPtr<Duv::IncomingFriendRequestMsg> request(new Duv::IncomingFriendRequestMsg);
        request->relation = new Duv::UserRelation;
        request->relation->targetId = user;
        request->relation->type = Duv::RelationRequestReceived;
        request->relation->account = new Vesk::OnlineAccount;
        request->relation->account->userId = user;
        request->relation->account->login = "dan";
        relations->OnNetMessage(request.Get());
    }
    Frame();
    EXPECT_TRUE(scene->GetBadge()->IsVisible());
    EXPECT_EQ(2, scene->GetBadge()->GetNumber());
}

// The table's chat button comes with an online account only: without one
// the log button keeps the corner it would cover.
TEST_F(FriendButtonTest, WithoutAnOnlineAccountTheTableHasNoChatButton)
{
    ClearFriendScene();
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    EXPECT_EQ(nullptr, Shown());
}

TEST_F(FriendButtonTest, TheGamesChatButton)
{
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->userId = 5;
    account->login = "ann";
    ASSERT_TRUE(game->GetCurrentProfile());
    game->GetCurrentProfile()->SetOnlineAccount(account.Get());
    ClearFriendScene();
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    Zov::FriendScene* chat = Shown();
    ASSERT_TRUE(chat) << "the table asked for its button";
    EXPECT_EQ(Vesk::String("Friendlist/chat_button.png"), chat->GetImage());
    EXPECT_EQ(Vesk::String("tooltip_friendlist"), chat->GetTooltipKey()) << "an offline game";
    EXPECT_FLOAT_EQ(138, chat->GetButton()->GetWidth());
    EXPECT_FLOAT_EQ(Zov::GetDampedUiScale(game->GetUIScale()), chat->GetButton()->GetScaleX())
        << "over the table at the table's damped scale";
    game->ChangeDisplayScale(0.6f);
    EXPECT_FLOAT_EQ(Zov::GetDampedUiScale(game->GetUIScale()), chat->GetButton()->GetScaleX())
        << "and so after a change of the UI scale";
    game->ChangeDisplayScale(-0.6f);
    EXPECT_FALSE(game->GetFriendList()->IsGameChatMode()) << "a game without online players has no game chat";
    game->GetCurrentProfile()->SetOnlineAccount(nullptr);
}


// A table built while its saved game replays shows a grey chat button that
// opens nothing; the replay's end makes it white and working.
TEST_F(FriendButtonTest, WhileTheGameReplaysTheChatButtonIsGreyAndOpensNothing)
{
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->userId = 5;
    account->login = "ann";
    ASSERT_TRUE(game->GetCurrentProfile());
    game->GetCurrentProfile()->SetOnlineAccount(account.Get());
    ClearFriendScene();
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    game->FlushSaves();
    ASSERT_TRUE(session->SaveGameAs("chat-button-replay"));
    session.Reset();
    ClearFriendScene();
    ASSERT_TRUE(game->ContinueSavedGame("chat-button-replay"));
    session = game->GetSession();
    ASSERT_TRUE(session);
    int greyFrames = 0;
    for (int i = 0; i < 3000 && (session->IsReplaying() || session->GetSaver().IsReplaying()); ++i) {
        if (Zov::FriendScene* chat = Shown(); chat && !chat->IsToggleEnabled()) {
            ++greyFrames;
            EXPECT_EQ(180, chat->GetButton()->GetColor().r);
            chat->Open();
            EXPECT_FALSE(chat->IsOpen()) << "a grey button opens nothing";
        }
        Frame();
    }
    ASSERT_FALSE(session->IsReplaying());
    EXPECT_GT(greyFrames, 0) << "the button was there during the replay";
    Zov::FriendScene* chat = Shown();
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->IsToggleEnabled());
    EXPECT_EQ(255, chat->GetButton()->GetColor().r);
    game->GetCurrentProfile()->SetOnlineAccount(nullptr);
}

}  // namespace

namespace {

// The game chat's colours: white outside a game; in a game each seat's
// name and text colours by its colour, green-grey for a sender at no seat.
TEST_F(FriendButtonTest, ChatColoursFollowTheSendersSeat)
{
    Duv::FriendList* list = game->GetFriendList();
    ASSERT_TRUE(list);
    EXPECT_EQ(0xffffffffu, list->GetChatNameColour(77));
    EXPECT_EQ(0xffffffffu, list->GetChatTextColour(77));
    ClearFriendScene();
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(session);
    for (int i = 0; i < session->GetPlayerCount(); ++i) session->GetPlayer(i)->m_userId = 700 + i;
    for (int i = 0; i < session->GetPlayerCount(); ++i) {
        SCOPED_TRACE(i);
        auto* seat = dynamic_cast<Duv::Player*>(session->GetPlayer(i).Get());
        ASSERT_TRUE(seat);
        const Zov::SeatChatColours colours = Zov::GetSeatChatColours(seat->GetColorIndex());
        EXPECT_EQ(colours.name, list->GetChatNameColour(700 + i));
        EXPECT_EQ(colours.text, list->GetChatTextColour(700 + i));
        EXPECT_NE(0xffffffffu, colours.name) << "a seat's colour";
    }
    EXPECT_EQ(0xff79d78fu, list->GetChatNameColour(999)) << "a sender at no seat";
    EXPECT_EQ(0xff79d78fu, list->GetChatTextColour(999));
}

// A game's own chat lines may be keys of the common table and read as its
// texts; a person's words stay as written.
TEST_F(FriendButtonTest, GameChatLinesReadTheirKeysAsTexts)
{
    ASSERT_TRUE(game->GetFriendList());
    struct Case {
        int32_t kind;
        const char* text;
        std::string shown;
    };
    const std::string localized = game->CommonText("web_link_no_service").CStr();
    ASSERT_NE("web_link_no_service", localized);
    for (const Case& c : {Case{Duv::kChatLineGame, "web_link_no_service", localized},
                          Case{Duv::kChatLinePrivate, "web_link_no_service", "web_link_no_service"},
                          Case{Duv::kChatLineGame, "hello all", "hello all"}}) {
        Vesk::RefPtr<Duv::ChatLineEntry> entry(new Duv::ChatLineEntry);
        entry->kind = c.kind;
        entry->senderId = 3;
        entry->text = c.text;
        Vesk::RefPtr<Duv::IngameChatLine> line(new Duv::IngameChatLine);
        line->SetEntry(entry.Get(), game->GetFriendList());
        EXPECT_EQ(c.shown, line->GetTextLabel()->GetText().CStr()) << c.kind << " " << c.text;
    }
}

}  // namespace
