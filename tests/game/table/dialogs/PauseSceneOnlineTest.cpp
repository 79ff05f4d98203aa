// The pause menu of a user signed in to an online account, over a hand-filled
// lobby model: his other running games in the panel's list, the badge of
// those waiting for him, the current online game on the separator, lobby
// updates while the panel is open or closed, and a running game's detail
// opened, closed and loaded by clicks through the gesture router.
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/SessionDetail.h"
#include "framework/lobby/SessionRows.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/dialogs/PauseWindows.h"
#include "game/table/widgets/Label.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/game/table/menus/MenuButtonFinder.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;
using lobbytest::Read;
using lobbytest::SessionYaml;
using Zov::PauseHost;
using Zov::PauseScene;

class LobbyPauseHost : public PauseHost {
public:
    void Report(const char* code, const ReportParams& params) override
    {
        reports.push_back(code);
        reportParams.push_back(params);
    }
    std::vector<ReportParams> reportParams;
    Duv::LobbyData* GetLobbyData() const override { return lobby; }
    // The game's panel, as the game's table host makes it.
    Vesk::RefPtr<Duv::SessionDetail> MakeSessionDetail(PauseScene& scene, Duv::LobbyData* model,
                                                       Duv::MultiplayerSession* session) override
    {
        if (!gamePanel) return nullptr;
        return new Zov::ZovSessionDetail(&scene, model, session);
    }
    bool gamePanel = false;
    bool Reported(const char* code) const { return std::find(reports.begin(), reports.end(), code) != reports.end(); }
    Duv::LobbyData* lobby = nullptr;
    std::vector<std::string> reports;
};

class PauseSceneOnlineTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        lobby = new Duv::LobbyData(&lobbyHost, false, true);
        lobbyHost.active = lobbytest::Account(1, "ann");
        lobby->OnLogin(lobbyHost.active.Get());
        pause.lobby = lobby.Get();
    }
    void TearDown() override
    {
        if (own) Vesk::GetGame()->RemoveScene(own, false);
        own.Reset();
        GameSceneTest::TearDown();
        lobby->SetHost(nullptr);
        lobby.Reset();
    }
    template <class T>
    void Apply(const std::string& yaml)
    {
        lobby->OnNetMessage(Read<T>(yaml).Get());
    }
    // Running sessions 8, 9 and 10 of user 1; a name with mark-up in 9.
    void FillLobby()
    {
        Apply<Duv::LobbyGetListResponse>("{timestamp: \"777\", session_list: {running_sessions: [" +
                                         SessionYaml(8, 2, {1, 2}) + ", " +
                                         "{sessionID: 9, ownerID: 2, maxPlayers: 4, name: \"<b>nine</b>\", users: "
                                         "[{userID: 1, login: ann, joined_at: 100}, {userID: 2, login: bob, "
                                         "joined_at: 101}]}, " +
                                         SessionYaml(10, 3, {1, 3}) + "]}}");
    }
    void StartTurn(int32_t sessionId)
    {
        Apply<Duv::LobbyStartTurnUpdate>("{sessionID: " + std::to_string(sessionId) +
                                         ", users: [1], timeouts: [\"60\"], reserves: [\"100\"]}");
    }
    // A game against the computer; online it plays session 8, with a pause
    // scene built for that.
    void Start(bool online)
    {
        host.pauseHost = &pause;
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        menu = scene->GetPauseScene();
        if (online) {
            session->SetOnline(true);
            session->SetSessionId(8);
            Vesk::GetGame()->RemoveScene(menu, false);
            own = new PauseScene(*scene, &pause);
            Vesk::GetGame()->PushScene(own);
            menu = own.Get();
        }
        menu->SetTextLookup([](const char*, const char* key) { return Vesk::String(key); });
    }
    void Settle()
    {
        for (int i = 0; i < 20; ++i) Frame(33);
    }
    void OpenMenu()
    {
        ClickOn(menu->GetMenuButton());
        Settle();
    }
    std::vector<int32_t> ListedIds() const
    {
        std::vector<int32_t> ids;
        Duv::RunningSessionAdapter* adapter = menu->GetRunningSessionsAdapter();
        for (int32_t i = 0; adapter && i < adapter->GetCount(); ++i) ids.push_back(adapter->GetSession(i)->sessionId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    Duv::Component* RowOf(int32_t sessionId) const
    {
        Duv::LobbyList* list = menu->GetRunningSessionsList();
        for (int32_t i = 0; i < menu->GetRunningSessionsAdapter()->GetCount(); ++i)
            if (menu->GetRunningSessionsAdapter()->GetSession(i)->sessionId == sessionId) return list->GetActiveView(i);
        return nullptr;
    }
    Zov::LoadingSessionDialog* OpenDetailOf(int32_t sessionId)
    {
        Duv::Component* row = RowOf(sessionId);
        EXPECT_NE(nullptr, row);
        if (!row) return nullptr;
        ClickOn(row);
        Settle();
        return menu->GetSessionDialog();
    }

    lobbytest::RecordingHost lobbyHost;
    Vesk::RefPtr<Duv::LobbyData> lobby;
    LobbyPauseHost pause;
    Vesk::RefPtr<PauseScene> own;
    PauseScene* menu = nullptr;
};

TEST_F(PauseSceneOnlineTest, ALocalGameOfASignedInUserListsHisRunningGamesAndCountsThoseOnTurn)
{
    FillLobby();
    StartTurn(9);
    Start(false);
    ASSERT_NE(nullptr, menu->GetRunningSessionsList());
    EXPECT_EQ(1, menu->GetBadgeCount());
    EXPECT_TRUE(menu->GetBadge()->IsVisible());
    // A turn starts in another game while the panel is closed: the badge follows.
    StartTurn(10);
    EXPECT_EQ(2, menu->GetBadgeCount());

    OpenMenu();
    EXPECT_EQ((std::vector<int32_t>{8, 9, 10}), ListedIds()) << "a local game excludes none";
    EXPECT_EQ(nullptr, menu->GetCurrentSessionItem()) << "a local game is named by its label";
    EXPECT_NE(nullptr, menu->GetCurrentGameLabel());
    // The name of session 9 is a player's: shown as text, never as mark-up.
    Duv::Component* row = RowOf(9);
    ASSERT_NE(nullptr, row);
    auto* area = dynamic_cast<Duv::RunningSessionArea*>(row);
    ASSERT_NE(nullptr, area);
    const std::string shown = area->GetNameLabel()->GetText().CStr();
    EXPECT_EQ(std::string::npos, shown.find("<b>")) << shown;
    EXPECT_NE(std::string::npos, shown.find("nine")) << shown;
}

TEST_F(PauseSceneOnlineTest, WithoutAnAccountThereIsNoListNorBadge)
{
    pause.lobby = nullptr;
    FillLobby();
    StartTurn(9);
    Start(false);
    OpenMenu();
    EXPECT_EQ(nullptr, menu->GetRunningSessionsList());
    EXPECT_EQ(0, menu->GetBadgeCount());
    EXPECT_FALSE(menu->GetBadge()->IsVisible());
}

TEST_F(PauseSceneOnlineTest, AnOnlineGameShowsItselfOnTheSeparatorAndTheOthersInTheList)
{
    FillLobby();
    StartTurn(8);
    StartTurn(9);
    Start(true);
    EXPECT_EQ(1, menu->GetBadgeCount()) << "the game being played does not count";
    OpenMenu();
    EXPECT_EQ("pausemenu-to-lobby", std::string(menu->GetMenuOrLobbyButton().captionKey.CStr()));
    EXPECT_EQ((std::vector<int32_t>{9, 10}), ListedIds());
    ASSERT_NE(nullptr, menu->GetCurrentOnlineSession());
    EXPECT_EQ(8, menu->GetCurrentOnlineSession()->sessionId);
    auto* item = dynamic_cast<Duv::RunningSessionArea*>(menu->GetCurrentSessionItem());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(8, item->GetSession()->sessionId);
    EXPECT_EQ(nullptr, menu->GetCurrentGameLabel());
    EXPECT_NEAR(8.0f / 7.0f, item->GetScaleX(), 1e-5f);
    // A smaller interface lowers the separator; the row stays on it.
    menu->ApplyUiScale(0.5f);
    const float separatorTop = -370 * 0.75f / 2;
    EXPECT_FLOAT_EQ(separatorTop + 0.41f * 370 * 0.75f, item->GetY());
    menu->ApplyUiScale(1.0f);

    // Asked for again, the list drops its rows until the answer comes.
    lobby->RequestList();
    EXPECT_FALSE(menu->GetRunningSessionsAdapter()->IsValid());
    // The server's lists come again with one game ended and one new: the
    // open panel follows, the current item is refilled in place.
    Apply<Duv::LobbyGetListResponse>("{timestamp: \"778\", session_list: {running_sessions: [" +
                                     SessionYaml(8, 2, {1, 2}) + ", " + SessionYaml(11, 2, {1, 2}) + "]}}");
    Settle();
    EXPECT_EQ((std::vector<int32_t>{11}), ListedIds());
    EXPECT_EQ(item, menu->GetCurrentSessionItem());
    EXPECT_EQ(menu->GetCurrentOnlineSession(), item->GetSession()) << "the refilled item shows the new record";
    EXPECT_EQ(0, menu->GetBadgeCount());
    EXPECT_TRUE(menu->GetRunningSessionsAdapter()->IsValid());
    ASSERT_NE(nullptr, RowOf(11));
}

TEST_F(PauseSceneOnlineTest, ARunningGamesDetailOpensClosesAndLoadsByClicks)
{
    FillLobby();
    Start(true);
    OpenMenu();
    Zov::LoadingSessionDialog* dialog = OpenDetailOf(9);
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(pause.Reported("FSD"));
    EXPECT_EQ(menu->GetPanel(), dialog->GetParent());
    EXPECT_FLOAT_EQ(menu->GetPanel()->GetWidth(), dialog->GetWidth()) << "the dimmed backdrop fills the panel";
    ASSERT_NE(nullptr, dialog->GetDetail());
    EXPECT_FLOAT_EQ(1000, dialog->GetContentArea()->GetWidth());
    EXPECT_FLOAT_EQ(900, dialog->GetContentArea()->GetHeight());
    EXPECT_FLOAT_EQ(1000, dialog->GetDetail()->GetWidth());
    EXPECT_FLOAT_EQ(900, dialog->GetDetail()->GetHeight());
    EXPECT_EQ(9, dialog->GetDetail()->GetSession()->sessionId);
    ASSERT_NE(nullptr, dialog->GetCloseRole());
    EXPECT_TRUE(dialog->GetCloseRole()->IsVisible());

    ClickOn(dialog->GetCloseRole());
    Settle();
    EXPECT_TRUE(pause.Reported("FSDN"));
    EXPECT_TRUE(lobbyHost.loaded.empty());
    EXPECT_TRUE(menu->IsMenuOpen()) << "closing the detail leaves the panel open";

    dialog = OpenDetailOf(10);
    ASSERT_NE(nullptr, dialog);
    Duv::UITextButton* load = dialog->GetDetail()->GetLoadButton();
    ASSERT_NE(nullptr, load);
    ASSERT_TRUE(load->IsVisible());
    ClickOn(load);
    EXPECT_TRUE(pause.Reported("FSDY"));
    EXPECT_EQ((std::vector<int32_t>{10}), lobbyHost.loaded);
    EXPECT_EQ(nullptr, menu->GetLockedSessionNotice());
}

// With the framework's panel and with the game's (which the game's table
// host makes): a locked game is not loaded, the load button stays usable and
// the pause scene's notice comes up.
TEST_F(PauseSceneOnlineTest, ALockedGameIsNotLoadedAndItsNoticeComesUp)
{
    for (const bool gamePanel : {false, true}) {
        SCOPED_TRACE(gamePanel ? "the game's panel" : "the framework's panel");
        pause.gamePanel = gamePanel;
        FillLobby();
        if (!menu) Start(true);
        lobby->FindSession(9)->SetState(Duv::kSessionLocked);
        if (!menu->IsMenuOpen()) OpenMenu();
        Zov::LoadingSessionDialog* dialog = OpenDetailOf(9);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(gamePanel, dynamic_cast<Zov::ZovSessionDetail*>(dialog->GetDetail()) != nullptr);
        Duv::UITextButton* load = dialog->GetDetail()->GetLoadButton();
        ASSERT_NE(nullptr, load);
        ASSERT_TRUE(load->IsVisible());
        ClickOn(load);
        EXPECT_TRUE(lobbyHost.loaded.empty());
        ASSERT_NE(nullptr, menu->GetLockedSessionNotice());
        EXPECT_TRUE(menu->GetLockedSessionNotice()->IsShown());
        EXPECT_FALSE(load->IsPressed()) << "the load button is usable again";
        menu->GetLockedSessionNotice()->Close(false);
        ClickOn(dialog->GetCloseRole());
        Settle();
    }
}

TEST_F(PauseSceneOnlineTest, ASelectionTheListNoLongerHoldsOpensNothing)
{
    FillLobby();
    Start(true);
    OpenMenu();
    menu->GetRunningSessionsList()->SetSelectedIndex(1, false);
    // The other games end before the selection is acted on.
    Apply<Duv::LobbyGetListResponse>("{timestamp: \"778\", session_list: {running_sessions: [" +
                                     SessionYaml(8, 2, {1, 2}) + "]}}");
    EXPECT_TRUE(ListedIds().empty());
    menu->OpenSessionDetail();
    EXPECT_EQ(nullptr, menu->GetSessionDialog());
    EXPECT_FALSE(pause.Reported("FSD"));
}

// In an online game the pause menu's forfeit leads through the menus of
// resigning and leaving the game, each entry tapped by pointer telling its
// usage event; back to the game from the first menu, and leaving it for
// the lobby after the question.
TEST_F(PauseSceneOnlineTest, TheForfeitOfAnOnlineGameLeadsThroughItsMenusWithTheirEvents)
{
    // The menus stand over the board's views.
    host.boardViews = true;
    Start(true);
    session->SetGameKind(Zov::GameSession::kMultiplayer);
    OpenMenu();
    host.analytics.clear();
    ASSERT_TRUE(menu->GetForfeitButton().area->IsVisible());
    ClickOn(menu->GetForfeitButton().area);
    Settle();
    EXPECT_EQ(nullptr, scene->GetResignConfirmation()) << "a menu first, no question yet";
    struct Step {
        const char* tapped;
        std::vector<std::string> told;
        const char* nowOffered;  // a word of the menu shown afterwards; null: none shown
    };
    const Step steps[] = {
        {"resign_details", {"PMRESMORERES"}, "do_resign"},
        {"forfeit_details", {"PMRESMOREB"}, "abandon_details"},
        {"abandon_details", {"PMRESMOREAB"}, "do_abandon"},
        {"forfeit_details", {"PMRESMOREB"}, "cancel"},
        {"cancel", {"DDC"}, nullptr},
    };
    EXPECT_EQ(std::vector<std::string>{"PMRES"}, host.analytics);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tapped);
        host.analytics.clear();
        Zov::ActionButton* button = menutest::FindMenuButton(scene->GetRoot(), step.tapped);
        ASSERT_NE(nullptr, button);
        ClickOn(button);
        Settle();
        EXPECT_EQ(step.told, host.analytics);
        if (step.nowOffered)
            EXPECT_NE(nullptr, menutest::FindMenuButton(scene->GetRoot(), step.nowOffered));
        else
            EXPECT_EQ(nullptr, menutest::FindMenuButton(scene->GetRoot(), "resign_details"));
    }
    EXPECT_TRUE(PersonToAct()) << "the game goes on";

    // Leaving: the question, its no, then its yes for the lobby.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "yes" : "no");
        OpenMenu();
        ClickOn(menu->GetForfeitButton().area);
        Settle();
        ClickOn(menutest::FindMenuButton(scene->GetRoot(), "abandon_details"));
        Settle();
        host.analytics.clear();
        ClickOn(menutest::FindMenuButton(scene->GetRoot(), "do_abandon"));
        Settle();
        Zov::GameConfirmDialog* question = scene->GetResignConfirmation();
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(std::string("abandon"), scene->GetResignTag().CStr());
        EXPECT_EQ(std::string("abandon-confirmation"), question->GetTextLabel()->GetText().CStr())
            << "the others are still in the game";
        ClickOn(leave ? question->GetConfirmButton() : question->GetCancelButton());
        EXPECT_EQ((std::vector<std::string>{"PMRESAB", leave ? "PMRESABY" : "PMRESABN"}), host.analytics);
        EXPECT_EQ(leave ? 1 : 0, host.leftOnline);
    }
}

}  // namespace

namespace {

// A player who resigned and watches the others play on leaves by one
// question, not through the forfeit's menus.
TEST_F(PauseSceneOnlineTest, AWatchingPlayerStopsWatchingAfterOneQuestion)
{
    host.boardViews = true;
    Start(true);
    session->SetGameKind(Zov::GameSession::kMultiplayer);
    Zov::Player* person = session->GetLocalGamePlayer();
    ASSERT_NE(nullptr, person);
    session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(person));
    ASSERT_TRUE(session->IsRemovedPlayer(person));
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "yes" : "no");
        OpenMenu();
        host.analytics.clear();
        ClickOn(menu->GetForfeitButton().area);
        Settle();
        EXPECT_EQ(nullptr, menutest::FindMenuButton(scene->GetRoot(), "resign_details")) << "no forfeit menu";
        Zov::GameConfirmDialog* question = scene->GetResignConfirmation();
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(std::string("abandon"), scene->GetResignTag().CStr());
        EXPECT_EQ(std::string("stop-watching-confirmation"), question->GetTextLabel()->GetText().CStr());
        ClickOn(leave ? question->GetConfirmButton() : question->GetCancelButton());
        EXPECT_EQ((std::vector<std::string>{leave ? "PMRESABY" : "PMRESABN"}), host.analytics);
        EXPECT_EQ(leave ? 1 : 0, host.leftOnline);
    }
}

}  // namespace
