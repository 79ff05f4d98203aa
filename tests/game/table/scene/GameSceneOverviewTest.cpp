// The table with the board views: the players overview's avatars and tab and
// the nation ratings under the row, driven through the gesture router and
// followed as the game runs; the users' lobby presence on the avatars; a
// card detail opened again while it is still closing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/Label.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/table/input/ControlArea.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayerOverview.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/row/CardRow.h"
#include "tests/framework/session/SessionFixture.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

class GameSceneOverviewTest : public GameSceneTest {
protected:
    void StartOnTheViews()
    {
        host.boardViews = true;
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Frame(0);
        overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
        ASSERT_TRUE(overview) << "the real overview on the table";
        ASSERT_EQ(3u, overview->GetAvatars().size());
        ratings = dynamic_cast<Zov::NationRatingsArea*>(scene->GetNationRatings());
        ASSERT_TRUE(ratings) << "the real ratings on the table";
    }
    std::string Shown(int group) const { return ratings->GetValueLabel(group)->GetText().CStr(); }
    Zov::Avatar* AvatarOf(int seat) const { return overview->GetAvatars()[size_t(seat)].Get(); }
    Zov::CardDetailArea* Detail() const { return dynamic_cast<Zov::CardDetailArea*>(Find("cardDetail")); }

    Zov::PlayersOverview* overview = nullptr;
    Zov::NationRatingsArea* ratings = nullptr;
};

TEST_F(GameSceneOverviewTest, TheOverviewAndRatingsStandWhereTheTableLaysThemOut)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    // The overview covers the screen; its avatar column stands at the right edge.
    EXPECT_FLOAT_EQ(scene->GetRoot()->GetWidth(), overview->GetWidth());
    EXPECT_FLOAT_EQ(overview->GetWidth() - 93, overview->GetBody()->GetX());
    EXPECT_FLOAT_EQ(270, overview->GetTop()) << "a design-height screen";
    for (int i = 1; i < 3; ++i) EXPECT_GT(AvatarOf(i)->GetY(), AvatarOf(i - 1)->GetY()) << "seat order, top down";
    // Its widest entry as drawn, never under 150.
    float widest = 150;
    for (const auto& panel : overview->GetPanels()) widest = std::max(widest, panel->GetWidth() * panel->GetScaleX());
    EXPECT_FLOAT_EQ(widest, scene->GetOverviewEntryWidth());
    EXPECT_FALSE(scene->IsCardDetailVisible());
    EXPECT_EQ(scene->GetControlArea()->GetButton(Zov::InGameControlArea::PassPolitics), scene->GetPassPoliticsButton());
    // The ratings lie under the card row.
    Duv::Area* row = scene->GetCardRow();
    EXPECT_FLOAT_EQ(row->GetScaleX() * 720, ratings->GetX());
    EXPECT_NEAR(row->GetY() + row->GetHeight() * row->GetScaleY(), ratings->GetY() - 7 * 1.0f, 0.5f);
    // A computer player's thinking icon sits beside his avatar, half an icon
    // clear of the avatar column (not of the whole screen), level with the avatar.
    for (int seat = 1; seat < 3; ++seat) {
        scene->SetThinkingProgress(session->GetPlayerAt(seat), 0.25f);
        Zov::AIIcon* icon = scene->GetAIIcon(session->GetPlayerAt(seat));
        ASSERT_TRUE(icon);
        EXPECT_FLOAT_EQ(overview->GetBody()->GetX() - Zov::AIIcon::kWidth, icon->GetX());
        EXPECT_FLOAT_EQ(AvatarOf(seat)->GetWorldCenter().y, icon->GetY()) << seat;
    }
}

// The zoom takes the row's place: the row slides up out of sight, the
// ratings move to the top under the bar, and on a tall screen the action
// slots go round beside the control area; closing brings all of them back.
TEST_F(GameSceneOverviewTest, TheZoomMovesTheRowRatingsAndSlotsAsideAndBack)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    Duv::Area* row = scene->GetCardRow();
    Duv::Area* slots = scene->GetActionSlots();
    Duv::Area* controls = scene->GetControlArea();
    ASSERT_TRUE(row && slots && controls);
    const float ratingsHome = ratings->GetY(), slotsX = slots->GetX(), slotsY = slots->GetY();
    ASSERT_GE(scene->GetScreenRatio(), 0.89f) << "a design-height screen";
    auto* cardRow = dynamic_cast<Zov::CardRow*>(row);
    ASSERT_TRUE(cardRow);
    // Every player's reminders: up to the top-left corner while the row is away.
    const auto strips = [&] {
        std::vector<Duv::Area*> found;
        for (Zov::Player* player : session->GetPlayers())
            if (Zov::PlayerTableParts* parts = scene->GetViewParts(player)) found.push_back(parts->GetReminderStrip());
        return found;
    };
    ASSERT_EQ(session->GetPlayers().size(), strips().size());
    const float rowLeft = row->GetX(), rowBottom = scene->GetCardRowExtent();

    scene->OpenZoom(Person(), Zov::kZoomBuildings);
    Frames(40, 33);
    EXPECT_FALSE(row->IsVisible()) << "the row made room";
    EXPECT_TRUE(cardRow->IsInZoomMode());
    for (Duv::Area* strip : strips()) {
        EXPECT_FLOAT_EQ(rowLeft + 10, strip->GetX());
        EXPECT_FLOAT_EQ(100, strip->GetY());
        EXPECT_NEAR(100, strip->GetDisplayed().y, 0.5f) << "moved there in 0.4 s";
    }
    EXPECT_LT(ratings->GetY(), ratingsHome) << "the ratings at the top";
    EXPECT_NEAR(ratings->GetY(), ratings->GetDisplayed().y, 0.5f) << "moved there in 0.6 s";
    EXPECT_FLOAT_EQ(controls->GetX() - slots->GetWidth() + 60, slots->GetX()) << "beside the control area";
    EXPECT_FLOAT_EQ(controls->GetY() + controls->GetHeight() * controls->GetScaleY() / 3, slots->GetY());
    EXPECT_EQ(4, slots->GetCurrentLayer(0));
    // The board's faces, unseen under their buildings, shown large.
    ASSERT_TRUE(scene->GetViewZoom());
    std::vector<Vesk::RefPtr<Duv::Component>> faces;
    for (const Zov::ZoomCard& card : scene->GetViewZoom()->GetCards()) faces.push_back(card.view);
    ASSERT_FALSE(faces.empty());
    for (const auto& face : faces) EXPECT_EQ(255, face->GetColor().a);

    scene->CloseZoomArea();
    Frames(40, 33);
    for (const auto& face : faces)
        EXPECT_EQ(0, face->GetDisplayedColor().a) << "unseen under its building again, not a small card left beside it";
    EXPECT_TRUE(row->IsVisible());
    EXPECT_FALSE(cardRow->IsInZoomMode());
    for (Duv::Area* strip : strips()) {
        EXPECT_FLOAT_EQ(rowLeft + 60 + 190, strip->GetX()) << "under the row, at the design scale";
        EXPECT_FLOAT_EQ(rowBottom + 18, strip->GetY());
    }
    EXPECT_FLOAT_EQ(ratingsHome, ratings->GetY()) << "back under the row";
    EXPECT_FLOAT_EQ(slotsX, slots->GetX());
    EXPECT_FLOAT_EQ(slotsY, slots->GetY());
    EXPECT_EQ(3, slots->GetCurrentLayer(0));
}

TEST_F(GameSceneOverviewTest, TheTabOpensAndClosesTheDetailsAndAnAvatarTapShowsThatPlayersBoard)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    ASSERT_FALSE(overview->IsOpen());
    const float closedX = overview->GetWindow()->GetX();
    // A computer player thinking: his icon stands left of what the overview shows.
    scene->SetThinkingProgress(session->GetPlayerAt(1), 0.25f);
    Zov::AIIcon* icon = scene->GetAIIcon(session->GetPlayerAt(1));
    ASSERT_TRUE(icon);
    const float besideColumn = overview->GetBody()->GetX() - Zov::AIIcon::kWidth;
    EXPECT_FLOAT_EQ(besideColumn, icon->GetX());
    ClickOn(overview->GetButton());
    Frames(20, 33);
    EXPECT_TRUE(scene->IsPlayersOverviewExpanded());
    EXPECT_TRUE(overview->IsOpen());
    EXPECT_LT(overview->GetWindow()->GetX(), closedX) << "slid in from the right";
    EXPECT_EQ(3u, overview->GetPanels().size());
    for (const auto& panel : overview->GetPanels()) EXPECT_EQ(overview->GetWindow(), panel->GetParent());
    EXPECT_FLOAT_EQ(overview->GetWindow()->GetX() - Zov::AIIcon::kWidth / 2, icon->GetX())
        << "left of the opened details, not over them";
    EXPECT_NEAR(icon->GetX(), icon->GetDisplayed().x, 0.5f) << "moved there in 0.4 s";
    ClickOn(overview->GetButton());
    Frames(20, 33);
    EXPECT_FALSE(scene->IsPlayersOverviewExpanded());
    EXPECT_FLOAT_EQ(closedX, overview->GetWindow()->GetX());
    EXPECT_FLOAT_EQ(besideColumn, icon->GetX());

    // Another player's avatar turns the table to his board, the person's turns it back.
    Zov::Player* bob = session->GetPlayerAt(1);
    ASSERT_TRUE(scene->IsShownPlayer(Person()));
    const float entry = overview->GetScale();
    EXPECT_FLOAT_EQ(entry * 8 / 7, AvatarOf(0)->GetScaleX()) << "the shown player's entry stands out";
    EXPECT_FLOAT_EQ(entry, AvatarOf(1)->GetScaleX());
    ClickOn(AvatarOf(1));
    Step();
    EXPECT_TRUE(scene->IsShownPlayer(bob));
    EXPECT_TRUE(scene->GetPlayerArea(bob)->IsVisible());
    EXPECT_FALSE(scene->GetPlayerArea(Person())->IsVisible());
    EXPECT_FLOAT_EQ(entry, AvatarOf(0)->GetScaleX());
    EXPECT_FLOAT_EQ(entry * 8 / 7, AvatarOf(1)->GetScaleX());
    // The shown player's avatar zooms his leader, or does nothing without one.
    Zov::CardInstance* leader = Table().GetBoard(1).GetLeaderSlot();
    ClickOn(AvatarOf(1));
    Frames(12, 33);
    EXPECT_TRUE(scene->IsShownPlayer(bob));
    EXPECT_EQ(leader, scene->GetDetailCard());
    scene->ShowCardDetail(nullptr);
    ClickOn(AvatarOf(0));
    Step();
    EXPECT_TRUE(scene->IsShownPlayer(Person()));
}

TEST_F(GameSceneOverviewTest, TheNumberKeysTapAnotherPlayersAvatarAndTheLeaderKeyTheShownPlayersOwn)
{
    UseShippedHotkeys();
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    auto bound = [&](const char* key) -> Duv::Component* {
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(key));
        EXPECT_TRUE(binding) << key;
        return binding ? binding->tapComponent.Get() : nullptr;
    };
    auto press = [&](const char* key) {
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(key));
        ASSERT_TRUE(binding && binding->tapComponent.Get()) << key;
        shipped->TriggerHotkey(*binding);
        Frames(12, 33);
        Step();
    };
    const size_t events = session->GetSaver().GetEvents().size();
    // The person's table: the others' numbers tap their avatars; his own has none.
    ASSERT_TRUE(scene->IsShownPlayer(Person()));
    ASSERT_EQ(nullptr, Table().GetBoard(0).GetLeaderSlot()) << "age A starts without leaders";
    EXPECT_EQ(nullptr, bound("pl1"));
    EXPECT_EQ(AvatarOf(1), bound("pl2"));
    EXPECT_EQ(AvatarOf(2), bound("pl3"));
    EXPECT_EQ(nullptr, bound("pl4")) << "three players";
    EXPECT_EQ(nullptr, bound("show_leader")) << "no leader to show";

    // "pl3" does what a tap on the third avatar does: that board comes.
    Zov::Player* cid = session->GetPlayerAt(2);
    press("pl3");
    EXPECT_TRUE(scene->IsShownPlayer(cid));
    EXPECT_EQ(AvatarOf(0), bound("pl1")) << "the keys follow the shown board";
    EXPECT_EQ(nullptr, bound("pl3"));

    // With a leader in play the shown player's key zooms it, as his avatar's tap does.
    Zov::CardInstanceRef leader(new Zov::CardInstance(database.FindCivilCard(Vesk::String("TOVARIK"))));
    ASSERT_TRUE(leader->GetCivil());
    Table().GetBoard(2).ReplaceLeader(leader.Get());
    session->RefreshTable();
    Step();
    EXPECT_EQ(AvatarOf(2), bound("show_leader"));
    press("show_leader");
    EXPECT_EQ(leader.Get(), scene->GetDetailCard());
    EXPECT_TRUE(scene->IsShownPlayer(cid));
    // The open viewer covers the avatar: its key waits as a click on it would.
    press("show_leader");
    EXPECT_EQ(leader.Get(), scene->GetDetailCard()) << "held under the viewer";
    scene->ShowCardDetail(nullptr);
    Frames(12, 33);
    ClickOn(AvatarOf(2));
    Frames(12, 33);
    EXPECT_EQ(leader.Get(), scene->GetDetailCard()) << "the tap it stands for";
    scene->ShowCardDetail(nullptr);

    // "pl1" brings the person's own board back; the leader key leaves with Cid's board.
    press("pl1");
    EXPECT_TRUE(scene->IsShownPlayer(Person()));
    EXPECT_EQ(nullptr, bound("show_leader"));
    EXPECT_EQ(AvatarOf(2), bound("pl3"));

    // The overview's tab opens and closes by its key, and the pointer resting
    // on it names what a click does next.
    EXPECT_EQ(overview->GetButton(), bound("pl_overview"));
    Vesk::RefPtr<Duv::BMLabel> box(new Duv::BMLabel());
    shipped->SetTooltipLabel(box.Get());
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded);
        press("pl_overview");
        Frames(15, 33);
        EXPECT_EQ(expanded, scene->IsPlayersOverviewExpanded());
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        shipped->OnTooltipGesture(&start, overview->GetButton());
        for (int i = 0; i < 60 && !shipped->GetShownTooltip(); ++i) Frame(33);
        ASSERT_TRUE(shipped->GetShownTooltip());
        const std::string shown = shipped->GetShownTooltip()->GetText().CStr();
        EXPECT_EQ(0u, shown.find(expanded ? "tooltip_pl_overview_hide" : "tooltip_pl_overview_show")) << shown;
        shipped->HideTooltip();
    }
    shipped->SetTooltipLabel(nullptr);
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "looking is no move";
}

TEST_F(GameSceneOverviewTest, TheRatingsPanelsAndTurnMarkerFollowTheGame)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    Zov::PlayerImage& image = *Person()->GetImage();
    auto matches = [&] {
        return Shown(Zov::NationRatingsArea::kFood) == std::to_string(image.food) &&
               Shown(Zov::NationRatingsArea::kResources) == std::to_string(image.resources) &&
               Shown(Zov::NationRatingsArea::kScience) == std::to_string(image.science) &&
               Shown(Zov::NationRatingsArea::kCulture) == std::to_string(image.culture);
    };
    EXPECT_TRUE(matches());
    EXPECT_FLOAT_EQ(AvatarOf(0)->GetY() - 20, overview->GetTurnMarker()->GetY()) << "the person is on turn";
    const int science = image.science, food = image.food;

    // The turn ends: production changes the stocks and the others play.
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntil([&] { return session->GetTurnPlayer() != Person(); }));
    Step();
    EXPECT_FLOAT_EQ(AvatarOf(session->GetTurnPlayer()->GetSeatIndex())->GetY() - 20,
                    overview->GetTurnMarker()->GetY())
        << "the marker follows the turn";
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    EXPECT_TRUE(science != image.science || food != image.food) << "the turn's production changed something";
    EXPECT_TRUE(matches()) << "the table's ratings follow the person's board";

    // The open details show each player's ratings as they are now.
    ClickOn(overview->GetButton());
    Frames(20, 33);
    ASSERT_TRUE(overview->IsOpen());
    for (int seat = 0; seat < 3; ++seat) {
        const auto* own = dynamic_cast<Zov::NationRatingsArea*>(overview->GetPanels()[size_t(seat)]->GetRatings());
        ASSERT_TRUE(own);
        EXPECT_EQ(std::to_string(session->GetPlayerAt(seat)->GetImage()->culture),
                  own->GetValueLabel(Zov::NationRatingsArea::kCulture)->GetText().CStr());
    }
}

TEST_F(GameSceneOverviewTest, TheLobbyPresenceShowsOnTheUsersAvatar)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    Zov::Player* bob = session->GetPlayerAt(1);
    const int annStatus = AvatarOf(0)->GetStatus();
    struct Case {
        uint8_t online;
        bool here;
        int code;
        const char* icon;
    };
    // In this game, elsewhere online, offline.
    for (const Case& c : {Case{1, true, 0, "avatars/status_green.png"}, Case{1, false, 2, "avatars/status_orange.png"},
                          Case{3, false, 3, "avatars/status_red.png"}}) {
        session->UpdatePlayerLobbyStatus(bob, c.online, c.here ? session->GetSessionId() : session->GetSessionId() + 1, 0);
        EXPECT_EQ(c.code, AvatarOf(1)->GetStatus());
        EXPECT_EQ(Vesk::String(c.icon), Zov::Avatar::GetStatusIconPath(AvatarOf(1)->GetStatus()));
        ASSERT_TRUE(AvatarOf(1)->GetStatusIcon());
        EXPECT_TRUE(AvatarOf(1)->GetStatusIcon()->IsVisible());
    }
    EXPECT_EQ(annStatus, AvatarOf(0)->GetStatus()) << "only that user's avatar";
    session->UpdatePlayerLobbyStatus(bob, 1, session->GetSessionId(), 1);
    EXPECT_FALSE(AvatarOf(1)->GetStatusIcon()->IsVisible()) << "hidden when asked";
}

// A table built for a game of the server shows where each user is as the
// lobby has it, before the lobby's next news.
TEST_F(GameSceneOverviewTest, AServersTableShowsTheLobbysPresenceFromItsBuild)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    Duv::SessionServices* const gameServices = Duv::GetSessionServices();
    auto services = std::make_unique<civtest::FakeServices>();
    civtest::FakeLobby lobby;
    services->lobby = &lobby;
    services->session = session.Get();
    session->SetOnline(true);
    session->SetSessionId(77);
    lobby.knownSession = 77;
    for (int seat = 0; seat < 3; ++seat) session->GetPlayerAt(seat)->m_userId = 101 + seat;
    Duv::LobbyUserEntry bob, cid;
    bob.account = {102, 1, 78, "Bob", ""};  // online, in another game
    cid.account = {103, 3, 0, "Cid", ""};   // offline
    lobby.users = {bob, cid};
    scene = Zov::CreateGameTable(*session, false, &host);
    Frame(0);
    overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
    ASSERT_TRUE(overview);
    EXPECT_EQ(2, AvatarOf(1)->GetStatus());
    EXPECT_EQ(3, AvatarOf(2)->GetStatus());
    session->SetOnline(false);
    services.reset();
    Duv::SetSessionServices(gameServices);
}

TEST_F(GameSceneOverviewTest, TheTableAsksForItsFriendsButtonOnceWhenBuiltWithOne)
{
    host.friendsButton = true;
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    EXPECT_EQ(1, host.friendsButtons);
}

TEST_F(GameSceneOverviewTest, ARowCardTappedAgainWhileItsDetailClosesShowsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheViews());
    Duv::Component* card = scene->GetRowSlot(0)->GetCard();
    ClickOn(card);
    Frames(12, 33);
    ASSERT_TRUE(Detail()->IsShown());
    // A tap beside the card closes it; the card is tapped again before the closing ends.
    Frame(0);
    Click(30, 1500);
    // The tap is taken once its double-tap time has passed, while the detail still fades.
    for (int i = 0; i < 30 && Detail()->IsShown(); ++i) Frame(33);
    ASSERT_LT(0, Detail()->GetDisplayedColor().a) << "still fading out";
    ASSERT_FALSE(Detail()->IsShown());
    ClickOn(card);
    Frames(30, 33);
    ASSERT_TRUE(Detail()->IsShown());
    EXPECT_EQ(Table().GetCardRow().GetCardAt(0), scene->GetDetailCard());
    EXPECT_TRUE(Detail()->IsVisible()) << "not left hidden by the closing";
    EXPECT_EQ(255, Detail()->GetDisplayedColor().a);
}

}  // namespace
