// Every text the program shows can be read: its screens, the table with each
// dialog kind and menu the pointer games open, at the design size and at the
// run window's size (1024 x 768). A failure names the screen, the widget and
// the text (tests/app/Legibility.h). CIV_LEGIBILITY_LOG=1 prints every
// measured text with its contrast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Config.h"
#include "framework/services/social/MoreGames.h"
#include "framework/ui/display/ProgressBar.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/cards/CardSlot.h"
#include "game/achievements/AchievementsScreen.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/app/Game.h"
#include "game/app/FriendButton.h"
#include "game/app/ResolutionChangedDialog.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/credits/CreditsScene.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/tutorial/TutorialContinueDialog.h"
#include "game/session/session/TutorialKeys.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/services/social/GameServicesScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/table/scene/TableButtons.h"
#include "game/screens/setup/MenuPlayerSettingView.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/widgets/Label.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/scene/GameScene.h"
#include "tests/app/Legibility.h"
#include "tests/app/LookFixture.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace {

using looktest::LegibilityCheck;
using looktest::LookProgram;
using looktest::TextFinding;
using Vesk::RefPtr;

struct Size {
    int w, h;
    const char* name;
    // Names the case in the test list by its name, not by its bytes.
    friend void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }
};

class LegibilityTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        m_program = std::make_unique<LookProgram>(GetParam().w, GetParam().h);
        ASSERT_TRUE(m_program->Start());
        m_check = std::make_unique<LegibilityCheck>(*m_program);
    }
    void TearDown() override
    {
        std::string report;
        for (const TextFinding& f : m_findings) report += "\n  " + f.Describe();
        EXPECT_TRUE(m_findings.empty()) << m_findings.size() << " texts cannot be read well:" << report;
        if (std::getenv("CIV_LEGIBILITY_LOG"))
            for (const std::string& line : m_check->Log()) std::printf("%s\n", line.c_str());
        if (const char* folder = std::getenv("CIV_LOOK_SHOTS"); folder && *folder) (void)folder;
        m_check.reset();
        m_program.reset();
    }
    // Lets what was opened settle, then checks it (and keeps a picture of it
    // when CIV_LOOK_SHOTS names a folder).
    void Check(const std::string& screen, int frames = 25)
    {
        m_program->Frames(frames);
        const size_t before = m_check->Measured();
        m_check->Check(std::string(GetParam().name) + " " + screen, m_findings);
        EXPECT_GT(m_check->Measured(), before) << screen << ": no text was measured";
        if (const char* folder = std::getenv("CIV_LOOK_SHOTS"); folder && *folder) {
            std::string name = std::string(GetParam().name) + "-" + screen;
            for (char& c : name)
                if (c == ' ' || c == '/') c = '_';
            m_program->Shoot(std::string(folder) + "/" + name + ".png");
        }
    }
    // Nothing under a window's paper shows through it: each point of the paper keeps its colour to
    // the last bit when all that lies outside the window (the scenes under it, the other parts of
    // its own scene) is hidden. The paper's rim is left out.
    void ExpectPaperHides(Duv::Component* paper, const std::string& screen)
    {
        ASSERT_TRUE(paper) << screen;
        Duv::Component* window = paper;
        while (window->GetParent() && window->GetParent()->GetParent()) window = window->GetParent();
        Duv::Component* root = window->GetParent();
        ASSERT_TRUE(root) << screen;
        std::vector<Duv::Component*> hidden;
        for (const auto& child : root->GetChildren())
            if (child.Get() != window && child->IsVisible()) hidden.push_back(child.Get());
        Zov::Game& game = m_program->Game();
        for (uint32_t i = 0; i < game.GetSceneCount(); ++i)
            if (auto* scene = dynamic_cast<Duv::Scene*>(game.GetScene(i)); scene && scene->GetRoot() != root)
                if (scene->GetRoot() && scene->GetRoot()->IsVisible()) hidden.push_back(scene->GetRoot());
        ASSERT_FALSE(hidden.empty()) << screen << ": nothing lies under the window";
        m_program->Draw();
        const std::unique_ptr<civtest::FramePainter> over = m_program->Painter();
        for (Duv::Component* c : hidden) c->SetVisible(false);
        m_program->Draw();
        const std::unique_ptr<civtest::FramePainter> alone = m_program->Painter();
        for (Duv::Component* c : hidden) c->SetVisible(true);
        m_program->Draw();
        ASSERT_TRUE(over && alone);

        const Vesk::VirtualScreen* screenMap = game.GetVirtualScreen();
        const Duv::Vec2f a = paper->LocalToWorld(paper->GetWidth() * 0.1f, paper->GetHeight() * 0.1f);
        const Duv::Vec2f b = paper->LocalToWorld(paper->GetWidth() * 0.9f, paper->GetHeight() * 0.9f);
        const Vesk::ScreenPixel p0 = screenMap->DesignToDevicePixel(a.x, a.y);
        const Vesk::ScreenPixel p1 = screenMap->DesignToDevicePixel(b.x, b.y);
        int changed = 0, points = 0;
        std::string first;
        for (int y = std::min(p0.y, p1.y); y < std::max(p0.y, p1.y); y += 7)
            for (int x = std::min(p0.x, p1.x); x < std::max(p0.x, p1.x); x += 7) {
                ++points;
                const civtest::Colour c = over->ColourAt(x + 0.5f, y + 0.5f);
                const civtest::Colour d = alone->ColourAt(x + 0.5f, y + 0.5f);
                if (std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) < 1e-6f) continue;
                if (changed++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(c.g) + " over the rest, " +
                            std::to_string(d.g) + " alone";
            }
        EXPECT_GT(points, 100) << screen;
        EXPECT_EQ(0, changed) << screen << ": " << changed << " of " << points
                              << " points of the paper change with what lies under it, first " << first;
    }
    Zov::MenuScene1* Menu() { return dynamic_cast<Zov::MenuScene1*>(m_program->Game().GetRootScene()); }
    Zov::GameScene* Table()
    {
        return static_cast<Zov::GameScene*>(m_program->Game().FindScene(Zov::kGameSceneTypeName));
    }
    // A game of one person (the first seat) against computer players (or of
    // people only at one machine), shown once the person has to decide.
    RefPtr<Zov::GameSession> StartTable(int seats, int32_t seed, bool hotSeat = false)
    {
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = hotSeat ? Zov::kGameTypeHotSeat : Zov::kGameTypeSinglePlayer;
        config->seed = seed;
        config->agesToPlay = 1;
        config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
        for (int seat = 1; seat < seats; ++seat)
            config->AddPlayer(hotSeat ? Vesk::String::Format("Person %d", seat + 1)
                                      : Vesk::String::Format("Computer %d", seat),
                              false, hotSeat ? 1 : 0, Vesk::String(""), 0, hotSeat, false, !hotSeat, false, false, seat,
                              nullptr);
        config->AssignDefaultColours(0);
        RefPtr<Zov::GameSession> session = m_program->Game().StartGame(config.Get());
        size_t events = 0;
        int quiet = 0;
        for (int frame = 0; frame < 3000 && !hotSeat; ++frame) {
            m_program->Frame(100);
            const size_t now = session->GetSaver().GetEvents().size();
            quiet = now == events ? quiet + 1 : 0;
            events = now;
            Zov::Player* deciding = session->GetDecidingPlayer();
            if (events > 0 && quiet > 30 && deciding && !deciding->HasAI()) break;
        }
        m_program->Frames(10);
        return session;
    }
    static const Zov::CardDefinition* Civil(const char* id) { return Zov::GetCardDatabase()->FindCivilCard(id); }
    static const Zov::MilitaryCardDefinition* Military(const char* id)
    {
        return Zov::GetCardDatabase()->FindMilitaryCard(id);
    }
    void ShowInfo(Zov::InfoDialog* model, const char* name, int frames = 25)
    {
        Zov::DialogPresenter& dialogs = Table()->GetDialogs();
        dialogs.ShowInfoDialog(*model);
        Check(name, frames);
        dialogs.HideInfoDialog(*model);
        m_program->Frames(20);
    }
    void ShowState(Zov::InfoDialog* model, const std::vector<Zov::Player*>& players, const char* name)
    {
        Zov::DialogPresenter& dialogs = Table()->GetDialogs();
        ASSERT_TRUE(dialogs.ShowStateDialog(*model, players)) << name;
        Check(name);
        dialogs.HideStateDialog(*model);
        m_program->Frames(20);
    }

    std::unique_ptr<LookProgram> m_program;
    std::unique_ptr<LegibilityCheck> m_check;
    std::vector<TextFinding> m_findings;
};

// The main menu's pages (and its extras' section), the friends button's prompt, the sign-in and
// new-account forms, the privacy window, the profiles, the settings with each tab, the achievements,
// the statistics, the credits, the challenges' book and the set-up of a game with its seat editor.
TEST_P(LegibilityTest, Screens)
{
    m_program->Frames(30);
    Check("main menu");
    ASSERT_TRUE(Menu());
    // Without an online account the friends button asks for one (its answers' captions ran onto their
    // frames' light rims).
    auto* friends = dynamic_cast<Zov::FriendScene*>(m_program->Game().FindScene(Duv::kFriendSceneTypeName));
    ASSERT_TRUE(friends);
    m_program->Click(friends->GetButton());
    Check("friends prompt", 40);
    m_program->Click(friends->GetDialog()->GetNoButton());
    m_program->Frames(40);
    // Without an account the online game asks to sign in or make one ("Create a new account" ran
    // from rim to rim of its button).
    m_program->Click(Menu()->GetButton("online_game"));
    Check("sign-in form", 40);
    // Its second button opens the new account's form (the agreement's caption started under its box,
    // the password's hint ran past its field).
    auto* profiles = dynamic_cast<Zov::ProfileScene*>(m_program->Game().FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(profiles);
    m_program->Click(profiles->GetSecondButton());
    ASSERT_EQ(Zov::ProfileScene::kModeCreateAccount, profiles->GetMode());
    Check("new-account form", 40);
    ExpectPaperHides(profiles->GetWindow(), "new-account form");
    m_program->Game().RequestMainMenu();
    m_program->Frames(40);
    // The privacy window a sign-in opens when the account has not agreed yet.
    ASSERT_TRUE(Menu());
    Menu()->OpenConsentWindow();
    ASSERT_TRUE(Menu()->GetConsentWindow());
    Check("privacy window", 40);
    ExpectPaperHides(Menu()->GetConsentWindow()->GetContentArea(), "privacy window");
    Menu()->GetConsentWindow()->Close(false);
    m_program->Frames(40);
    ASSERT_TRUE(Menu());
    m_program->Click(m_program->Find("extras"));
    Check("main menu extras section", 40);
    m_program->Click(m_program->Find("arrowProfile"));
    Check("main menu profile page", 40);
    // What the profile page opens: the picture and colour, the leaderboard's notice (without the
    // account service), the offer to link the profile and the choice among the machine's accounts (after a
    // sign-in); and the question before leaving, on every page.
    m_program->Click(m_program->Find("profileAvatar"));
    auto* picture = dynamic_cast<Zov::ProfileScene*>(m_program->Game().FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(picture);
    ASSERT_EQ(Zov::ProfileScene::kModeUpdate, picture->GetMode());
    Check("profile picture and colour", 40);
    picture->Close();
    m_program->Frames(40);
    m_program->Click(m_program->Find("leaderboard"));
    Check("leaderboard without the service", 20);
    m_program->Frames(200);
    Menu()->OpenAchievementSyncDialog();
    ASSERT_TRUE(Menu()->GetLinkDialog());
    Check("link offer", 40);
    ExpectPaperHides(Menu()->GetLinkDialog()->GetContentArea(), "link offer");
    Menu()->GetLinkDialog()->Close(false);
    m_program->Frames(40);
    // A sign-in that finds several accounts on the machine asks which one.
    Vesk::RefPtr<Vesk::Config> accounts = Vesk::ParseYaml(Vesk::String("[ann.k@example.net, ann@example.org]"));
    Menu()->OpenConnectedAccountsDialog(accounts.Get());
    ASSERT_TRUE(Menu()->GetConnectedAccountsDialog());
    Check("accounts on the machine", 40);
    Menu()->GetConnectedAccountsDialog()->Close(false);
    m_program->Frames(40);
    Menu()->OpenExitDialog();
    Check("exit question", 40);
    Menu()->OnBackPressed();
    m_program->Frames(40);
    // The question after a change of the window, in the game's frame and buttons.
    m_program->Game().ShowResolutionChangedDialog();
    ASSERT_TRUE(m_program->Game().GetResolutionDialog());
    Check("keep-or-revert question", 40);
    ExpectPaperHides(m_program->Game().GetResolutionDialog()->GetContentArea(), "keep-or-revert question");
    m_program->Game().GetResolutionDialog()->Dismiss();
    // The menu's other new parts: the count of online games on the person's turn, a hotkey's
    // tooltip in its box, the platform's game-services window and the tutorial's question with
    // its chapters.
    m_program->Click(m_program->Find("arrowBackLeft"));
    m_program->Frames(40);
    Menu()->SetOnlineBadge(3);
    Check("online games on turn", 20);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        auto* shown = dynamic_cast<Zov::FriendScene*>(m_program->Game().FindScene(Duv::kFriendSceneTypeName));
        ASSERT_TRUE(shown);
        hotkeys->OnTooltipGesture(&start, shown->GetToggle());
        m_program->Frames(40);
        ASSERT_TRUE(hotkeys->GetShownTooltip());
        Check("tooltip", 1);
        hotkeys->HideTooltip();
    }
    Menu()->OpenGameServicesWindow();
    auto* services =
        dynamic_cast<Duv::GooglePlayScene*>(m_program->Game().FindScene(Duv::kGooglePlaySceneTypeName));
    ASSERT_TRUE(services);
    Check("game services window", 40);
    services->OnBackPressed();
    m_program->Frames(40);
    {
        const std::string saves = m_program->Game().GetSaveFolder().CStr();
        std::filesystem::create_directories(m_program->RamFile(saves));
        std::ofstream(m_program->RamFile(saves + Zov::GetTutorialChapterSaveName(2).CStr() + ".events"));
    }
    if (!m_program->Find("tutorial")) {
        m_program->Click(m_program->Find("local_game"));
        m_program->Frames(40);
    }
    m_program->Click(m_program->Find("tutorial"));
    auto* tutorial = dynamic_cast<Zov::TutorialContinueDialog*>(Menu()->GetTutorialDialog());
    ASSERT_TRUE(tutorial && tutorial->IsVisible());
    Check("tutorial question", 20);
    m_program->Click(tutorial->GetSelectButton());
    Check("tutorial chapters", 20);
    Menu()->OnBackPressed();
    m_program->Frames(40);
    m_program->Click(m_program->Find("arrowProfile"));
    m_program->Frames(40);
    m_program->Click(m_program->Find("arrowBackLeft"));
    m_program->Frames(40);
    m_program->Click(m_program->Find("arrowExtra"));
    Check("main menu extras page", 40);
    // The other games' window, with no list (no service address is set up here).
    m_program->Click(m_program->Find("moreGames"));
    Check("more games window", 30);
    ASSERT_TRUE(Menu()->GetMoreGamesWindow());
    m_program->Click(Menu()->GetMoreGamesWindow()->GetCloseButton());
    m_program->Frames(30);
    // A link to the maker's pages says why it opens nothing.
    m_program->Click(m_program->Find("facebookButton"));
    Check("link without an address", 20);
    m_program->Frames(200);
    // The account's own page too (it said nothing).
    m_program->Click(m_program->Find("accountLogo"));
    Check("account page without an address", 20);
    m_program->Frames(200);
    m_program->Click(m_program->Find("arrowBackRight"));
    m_program->Frames(40);
    // The extras section's window for reporting a problem.
    Menu()->OpenBugReportWindow();
    auto* report = dynamic_cast<Duv::UIWindowScene*>(m_program->Game().FindScene(Duv::kUIWindowSceneTypeName));
    ASSERT_TRUE(report);
    Check("problem report window", 40);
    ExpectPaperHides(m_program->Find("frame"), "problem report window");
    // Sent without the support service: the notice over the form (an unstyled box before).
    if (auto* text = dynamic_cast<Duv::UIInputBox*>(m_program->Find("emailInput"))) text->SetText("ann@example.org");
    if (auto* text = dynamic_cast<Duv::UIInputBox*>(m_program->Find("reportInput"))) text->SetText("cards vanished");
    m_program->Click(m_program->Find("sendBtn"));
    ASSERT_TRUE(m_program->Find("infoDialog") && m_program->Find("infoDialog")->IsVisible());
    Check("problem report notice", 20);
    report->OnBackPressed();
    m_program->Frames(40);

    // The settings and the achievements: no text set smaller than 9 px on the window.
    m_check->SetMinimumPixels(9);
    Menu()->OpenSettingsScene();
    auto* settings = dynamic_cast<Zov::SettingsScene*>(m_program->Game().FindScene(Zov::kSettingsSceneTypeName));
    ASSERT_TRUE(settings);
    using Tab = Zov::SettingsScene::Tab;
    for (auto [tab, name] : {std::pair{Tab::kTabSounds, "settings sounds"}, {Tab::kTabLanguage, "settings language"},
                             {Tab::kTabReplay, "settings replay"}, {Tab::kTabGraphics, "settings graphics"}}) {
        m_program->Click(settings->GetTab(tab));
        Check(name);
    }
    m_program->Click(settings->GetOkButton());
    m_program->Frames(30);

    Menu()->OpenAchievementsScene();
    auto* achievements =
        dynamic_cast<Zov::AchievementsScene*>(m_program->Game().FindScene(Zov::kGameAchievementsSceneTypeName));
    ASSERT_TRUE(achievements);
    Check("achievements", 40);
    // Every category's page.
    for (const char* tab : {"history", "feats", "devotion", "challenges", "completion"}) {
        Duv::Component* button = m_program->Find(tab);
        ASSERT_TRUE(button) << tab;
        m_program->Click(button);
        Check(std::string("achievements ") + tab, 40);
    }
    achievements->ClosePanel();
    m_program->Frames(40);
    m_check->SetMinimumPixels(0);

    Menu()->OpenStatisticsScene();
    ASSERT_TRUE(Menu()->GetStatisticsScene());
    Check("statistics", 40);
    m_program->Click(Menu()->GetStatisticsScene()->GetBackButton());
    m_program->Frames(40);

    Menu()->OpenCredits();
    ASSERT_TRUE(Menu()->GetCreditsScene());
    Check("credits", 40);
    Menu()->GetCreditsScene()->SetShown(false);
    m_program->Frames(40);

    Menu()->OpenProfileScene();
    Check("profiles", 40);
    auto* list = dynamic_cast<Zov::ProfileScene*>(m_program->Game().FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(list);
    m_program->Click(list->GetSecondButton());
    ASSERT_EQ(Zov::ProfileScene::kModeAdd, list->GetMode());
    Check("new profile form", 40);
    m_program->Game().RequestMainMenu();
    m_program->Frames(40);

    ASSERT_TRUE(Menu());
    m_program->Click(Menu()->GetButton("challenges"));
    ASSERT_TRUE(dynamic_cast<Zov::ChallengesScene*>(m_program->Game().GetRootScene()));
    Check("challenges", 40);
    m_program->Game().RequestMainMenu();
    m_program->Frames(40);

    ASSERT_TRUE(Menu());
    m_program->Click(Menu()->GetButton("custom_game"));
    auto* setup = dynamic_cast<Zov::MenuGameSetting*>(m_program->Game().FindScene(Zov::kMenuGameSettingTypeName));
    ASSERT_TRUE(setup);
    if (setup->GetTrainingNotice() && setup->GetTrainingNotice()->IsVisible()) {
        Check("set-up training notice");
        m_program->Click(setup->GetTrainingNotice()->GetYesButton());
    }
    Check("set-up");
    m_program->Click(setup->GetSeat(2));
    Check("set-up seat editor");
}

// The table of two and of four, a card's detail with its menu, the pause menu,
// the log, the banks' detail and the deck overview.
TEST_P(LegibilityTest, Table)
{
    RefPtr<Zov::GameSession> session = StartTable(2, 7);
    Check("table of two");
    Zov::GameScene* table = Table();
    ASSERT_TRUE(table);
    if (Duv::CardSlot* slot = table->GetRowSlot(2); slot && slot->GetCard()) {
        m_program->Click(slot->GetCard());
        m_check->SetMinimumPixels(13, "table/cardDetail/ActionMenu");
        Check("card detail with its menu", 40);
        m_check->SetMinimumPixels(0);
        m_program->Click(slot->GetCard());
        m_program->Frames(30);
    }
    table->ToggleLog();
    Check("log");
    table->ToggleLog();
    table->GetDialogs().ToggleTokenBanksDetail(table->GetLocalPlayer());
    Check("TokenBanksDetailDialog");
    table->GetDialogs().ToggleTokenBanksDetail(table->GetLocalPlayer());
    m_program->Frames(20);
    // The warnings before the end of a turn come up at nearly every turn: at least 13 px.
    m_check->SetMinimumPixels(13, "table/Dialog");
    ASSERT_TRUE(table->GetDialogs().ShowEndTurnWarnings(table->GetLocalPlayer(), session->GetSessionConfig()->version, 0));
    Check("ConfirmEndTurnDialog");
    m_check->SetMinimumPixels(0);
    m_program->Frames(10);
    m_program->Game().Update(0);
    if (Zov::PauseScene* pause = table->GetPauseScene()) {
        pause->OpenMenu();
        Check("pause menu");
    }
    RefPtr<Zov::GameSession> four = StartTable(4, 9);
    Check("table of four");
}

// Each kind of dialog the table shows, made from the session's own models.
TEST_P(LegibilityTest, DialogKinds)
{
    RefPtr<Zov::GameSession> session = StartTable(3, 11);
    Zov::GameScene* table = Table();
    ASSERT_TRUE(table);
    const std::vector<Zov::Player*> players = session->GetPlayers();
    ASSERT_GE(players.size(), 3u);
    Zov::Player* a = players[0];
    Zov::Player* b = players[1];
    using Kind = Zov::InfoDialog::Kind;
    auto model = [](Kind kind) { return RefPtr<Zov::InfoDialog>(new Zov::InfoDialog(kind)); };

    RefPtr<Zov::InfoDialog> basic = model(Kind::Basic);
    basic->title = "A title";
    basic->text = "A text of a few words, long enough to wrap onto a second line of the box.";
    ShowInfo(basic, "BasicInfoDialog");

    RefPtr<Zov::InfoDialog> raid = model(Kind::AggressionResult);
    raid->players = {a, b};
    raid->militaryCards = {Military("RAID_1")};
    raid->numbers = {5};
    ShowInfo(raid, "AggressionResultDialog");

    RefPtr<Zov::InfoDialog> defended = model(Kind::AggressionDefendedResult);
    defended->players = {a, b};
    defended->militaryCards = {Military("PLUNDER_1"), Military("DEFENCE_COLONISATION_1")};
    defended->numbers = {4, 6};
    ShowInfo(defended, "AggressionDefendedResultDialog");

    // The castle's defence: the unit given up and the cards played in one row.
    RefPtr<Zov::InfoDialog> castle = model(Kind::AggressionDefendedResult);
    castle->players = {a, b};
    castle->militaryCards = {Military("PLUNDER_1"), Military("DEFENCE_COLONISATION_1")};
    castle->civilCards = {Civil("SWORDSMEN")};
    castle->numbers = {4, 6};
    ShowInfo(castle, "AggressionDefendedResultDialog castle");

    // An infiltration took the wonder he was building.
    b->GetImage()->unfinishedWonder = Civil("COLOSSUS");
    b->GetImage()->wonderStagesBuilt = 1;
    RefPtr<Zov::InfoDialog> infiltrated = model(Kind::AggressionResult);
    infiltrated->players = {a, b};
    infiltrated->militaryCards = {Military("INFILTRATE")};
    infiltrated->civilCards = {Civil("COLOSSUS")};
    infiltrated->numbers = {5, 0, 0, 0};
    ShowInfo(infiltrated, "AggressionResultDialog infiltrate");
    b->GetImage()->unfinishedWonder = nullptr;
    b->GetImage()->wonderStagesBuilt = 0;

    RefPtr<Zov::InfoDialog> declared = model(Kind::WarDeclared);
    declared->players = {a, b};
    declared->militaryCards = {Military("WAR_OVER_TERRITORY")};
    ShowInfo(declared, "war declared");

    RefPtr<Zov::InfoDialog> war = model(Kind::WarResult);
    war->players = {a, b};
    war->militaryCards = {Military("WAR_OVER_CULTURE")};
    war->numbers = {7, 3};
    ShowInfo(war, "WarResultDialog");

    RefPtr<Zov::InfoDialog> pact = model(Kind::PactResult);
    pact->players = {a, b, a};
    pact->militaryCards = {Military("OPEN_BORDERS_AGREEMENT")};
    pact->title = "Open borders";
    pact->text = "The pact was accepted.";
    pact->flag = true;
    ShowInfo(pact, "PactResultDialog");

    RefPtr<Zov::InfoDialog> cancelled = model(Kind::PactCancelled);
    cancelled->players = {a, b};
    cancelled->militaryCards = {Military("TRADE_ROUTES_AGREEMENT")};
    ShowInfo(cancelled, "CancelPactDialog");

    RefPtr<Zov::InfoDialog> scoring = model(Kind::Scoring);
    scoring->players = {a, b, players[2]};
    scoring->numbers = {6, 3, 1};
    scoring->militaryCards = {Military("IMPACT_OF_CULTURE")};
    ShowInfo(scoring, "ScoringDialog");

    RefPtr<Zov::InfoDialog> colony = model(Kind::ColonisationResult);
    colony->players = {a};
    colony->militaryCards = {Military("FERTILE_TERRITORY_1")};
    colony->numbers = {3};
    colony->text = "Ann takes the territory.";
    ShowInfo(colony, "ColonisationResultDialog");

    RefPtr<Zov::InfoDialog> resigned = model(Kind::PlayerResigned);
    resigned->players = {b};
    // As the session makes it: the lines logged after the resignation, collected by the table's log.
    resigned->text = "Computer 1 has resigned.<br /><div color='00000000'>.   </div>Ann is the last player left.";
    ShowInfo(resigned, "PlayerAnnouncementDialog");

    RefPtr<Zov::InfoDialog> age = model(Kind::EndOfAge);
    age->numbers = {1};
    age->text = "Age I is over.<br /><div color='00000000'>.   </div>The last cards of age I leave the row.";
    // Its summary unrolls after 0.8 s and the OK pops in after 1.2 s.
    ShowInfo(age, "EndOfAgeDialog", 80);

    // A challenge won over its earlier record: its name, card, dominance and best.
    RefPtr<Zov::InfoDialog> challenge = model(Kind::Basic);
    challenge->width = 1400;
    challenge->height = 1000;
    challenge->title = "classic_1";
    challenge->numbers = {0, 3, 5, 3};
    ShowInfo(challenge, "ChallengeResultDialog");

    RefPtr<Zov::InfoDialog> opponent = model(Kind::ChooseOpponent);
    opponent->players = {a};
    opponent->militaryCards = {Military("RAID_1")};
    ShowState(opponent, players, "ChooseOpponentDialog");

    RefPtr<Zov::InfoDialog> partner = model(Kind::ChoosePactPartner);
    partner->players = {a};
    partner->militaryCards = {Military("OPEN_BORDERS_AGREEMENT")};
    ShowState(partner, players, "ChoosePactPartnerDialog");
    // For tourism each candidate's row holds his wonders under his ratings.
    {
        Zov::PlayerImage* builder = b->GetImage();
        const auto keptWonders = builder->completedWonders;
        const Zov::CardDefinition* keptUnfinished = builder->unfinishedWonder;
        builder->completedWonders = {Civil("PYRAMIDS"), Civil("COLOSSUS")};
        builder->unfinishedWonder = Civil("GREAT_WALL");
        partner->militaryCards = {Military("INTERNATIONAL_TOURISM")};
        ShowState(partner, players, "ChoosePactPartnerDialog tourism");
        builder->completedWonders = keptWonders;
        builder->unfinishedWonder = keptUnfinished;
    }

    // The choice among a question's answers: cards' and players' coloured
    // names, a cost, and an answer not allowed, all on the dark buttons.
    {
        Zov::PlayerImage* image = a->GetImage();
        const std::vector<Zov::AnswerOption> kept = image->answers;
        Zov::AnswerOption develop(Zov::AnswerOption::Develop, true, Civil("BRONZE"));
        develop.science = -3;
        image->answers = {Zov::AnswerOption(Military("RAID_1"), Military("RAID_1")->GetColoredName(), true),
                          Zov::AnswerOption(Military("PLUNDER_1"), Military("PLUNDER_1")->GetColoredName(), false),
                          develop, Zov::AnswerOption(b, Vesk::String("<div color='b8372b'>Red</div> pays you 2 food")),
                          Zov::AnswerOption(false, true, "")};
        RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, Military("RAIDERS")));
        Zov::DialogPresenter& dialogs = table->GetDialogs();
        ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Choice, a, question.Get()));
        Check("EventChoiceDialog");
        dialogs.CloseQuestionDialog();
        image->answers = kept;
        m_program->Frames(20);
    }

    // The defence: the aggression's card, the two players' portraits and names, the strengths.
    {
        RefPtr<Zov::UnresolvedAction> raidOn(new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, Military("RAID_1"), b, a, 5));
        Zov::DialogPresenter& dialogs = table->GetDialogs();
        ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Defence, a, raidOn.Get()));
        Check("PlayDefenseCardsDialog");
        dialogs.CloseQuestionDialog();
        m_program->Frames(20);
    }

    // The castle's owner defends: his unit given up to the castle and his cards.
    {
        RefPtr<Zov::UnresolvedAction> raidOn(new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, Military("RAID_1"), b, a, 5));
        Zov::DialogPresenter& dialogs = table->GetDialogs();
        ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::HimejiDefence, a, raidOn.Get()));
        Check("HimejiCastleSacrificeDialog");
        dialogs.CloseQuestionDialog();
        m_program->Frames(20);
    }

    RefPtr<Zov::ColonisationDialog> auction(new Zov::ColonisationDialog(false, Military("FERTILE_TERRITORY_1")));
    for (Zov::Player* p : players) auction->rows.push_back({p, Zov::ColonisationDialog::kUndecided, 0});
    auction->rows[1].status = Zov::ColonisationDialog::kHasBid;
    auction->rows[1].amount = 3;
    auction->minBid = 4;
    auction->maxBid = 9;
    auction->amount = 4;
    auction->buttonsEnabled = auction->bidControlsEnabled = true;
    auction->unitsShownFor = a;
    // Its bidders' names and bids: at least 12 px.
    m_check->SetMinimumPixels(12, "table/colonisationAuction/avatarWithBid");
    ShowState(auction, players, "ColonisationAuctionDialog");
    m_check->SetMinimumPixels(0);
    // The single round's auction, the trial column's line clear of the ship, and the rules' help
    // over it, its text above its OK.
    {
        RefPtr<Zov::ColonisationDialog> single(new Zov::ColonisationDialog(true, Military("FERTILE_TERRITORY_1")));
        for (Zov::Player* p : players) single->rows.push_back({p, Zov::ColonisationDialog::kUndecided, 0});
        single->maxBid = 9;
        single->buttonsEnabled = single->bidControlsEnabled = true;
        single->unitsShownFor = a;
        Zov::DialogPresenter& dialogs = table->GetDialogs();
        ASSERT_TRUE(dialogs.ShowStateDialog(*single, players));
        auto* shown = dynamic_cast<Zov::ColonisationAuctionDialog*>(dialogs.GetStateDialog());
        ASSERT_TRUE(shown);
        shown->OpenHelp();
        Check("ColonisationHelpDialog");
        if (Zov::ColonisationHelpDialog* help = shown->GetHelpDialog()) help->Hide(false);
        Check("ColonisationAuctionDialog single round");
        // The trial's line ends above the frame of the cards picked (which reaches up into the
        // upper frame) and keeps clear of the ship.
        Zov::Label* trial = shown->GetTrialLabel();
        ASSERT_TRUE(trial && trial->IsVisible() && trial->GetParent());
        const Duv::Component* column = trial->GetParent();
        for (const auto& part : column->GetChildren())
            if (part->GetName() == Vesk::String("hand_frame") && part->GetY() < trial->GetY() + trial->GetHeight())
                EXPECT_LE(trial->GetY() + trial->GetHeight(), part->GetY()) << "the trial's line under the picked cards' frame";
        const Duv::Component* ship = shown->GetShipShade();
        ASSERT_TRUE(ship);
        const float left = column->GetX() + trial->GetX(), top = column->GetY() + trial->GetY();
        const bool apart = left >= ship->GetX() + ship->GetWidth() || left + trial->GetWidth() <= ship->GetX() ||
                           top >= ship->GetY() + ship->GetHeight() || top + trial->GetHeight() <= ship->GetY();
        EXPECT_TRUE(apart) << "the trial's line under the ship";
        dialogs.HideStateDialog(*single);
        m_program->Frames(20);
    }

    RefPtr<Zov::ColonisationSacrificeDialog> sacrifice(
        new Zov::ColonisationSacrificeDialog(a, 3, Military("FERTILE_TERRITORY_1")));
    ShowState(sacrifice, players, "ColonisationSacrificeUnitsDialog");

    Zov::DialogPresenter& dialogs = table->GetDialogs();
    dialogs.ShowConfirmation("leave", "resign-confirmation-title", "resign-confirmation-pap-more", "resign-yes",
                             "resign-no",
                             [](const Vesk::String&, bool) {});
    Check("GameConfirmDialog");

    // The end of the game's names and texts: at least 12 px.
    m_check->SetMinimumPixels(12, "table/Dialog");
    RefPtr<Zov::EndOfGameDialog> end(new Zov::EndOfGameDialog());
    end->page = Zov::EndOfGameDialog::ResultsPage;
    end->title = "The final score";
    end->resultsShown = true;
    end->winners = {a};
    end->continueShown = true;
    end->continueCaption = "Continue";
    dialogs.ShowEndOfGameDialog(*end, players, {});
    // Its rows once they stand in their places: none taller than its place (the next would cover
    // its avatars' places and its colour), its score's circle inside the view.
    Check("EndOfGameView", 60);
    ASSERT_TRUE(dialogs.GetEndOfGameView());
    for (const auto& panel : dialogs.GetEndOfGameView()->GetPanels()) {
        EXPECT_GT(panel->GetHeight(), 0);
        EXPECT_LE(panel->GetHeight(), Zov::EndOfGameView::kRowHeight);
        const Duv::Component* circle = panel->GetCounter()->GetParent();
        const float left = circle->IsByCenter() ? circle->GetX() - circle->GetWidth() * circle->GetScaleX() / 2 : circle->GetX();
        EXPECT_GE(left + panel->GetX(), -0.05f * circle->GetWidth()) << "the circle stands in its row (a winner's grows a little)";
    }
    m_check->SetMinimumPixels(0);
    dialogs.HideEndOfGameDialog(*end);
}

// The action menus' look with every command word they carry, enabled and
// refused with their reasons, over the table.
TEST_P(LegibilityTest, Menus)
{
    RefPtr<Zov::GameSession> session = StartTable(2, 13);
    Zov::GameScene* table = Table();
    ASSERT_TRUE(table);
    static const char* const kWords[][6] = {
        {"take_civil", "build", "upgrade", "develop", "destroy", "population"},
        {"wonder", "wonder-other", "play_leader", "play_action", "revolution", "revolution-woltrim"},
        {"play_tactic", "tactic_adopt", "aggression", "war", "pact", "pact_cancel"},
        {"event", "liner", "louvre", "trade_routes", "velmora", "vordanik"},
        {"pretolin_take", "build_pretolin", "upgrade_pretolin", "develop_pretolin", "develop-woltrim", "mirvayne"},
        {"halstren", "halstren-dec", "peldramo", "pradolet", "tovarik", "cancel"},
    };
    int menuNumber = 0;
    for (const auto& words : kWords) {
        RefPtr<Zov::ActionMenu> menu(new Zov::ActionMenu());
        menu->SetDescription("A card of the card row: a technology. Developing it costs 3 science.");
        menu->SetNote("It can be built once developed.");
        for (int i = 0; i < 6; ++i) {
            RefPtr<Zov::ActionButton> button =
                menu->AddButton(words[i], i % 2 ? "3" : "", Vesk::String("Choose ") + words[i], false);
            if (i == 5) button->AddDisabledReason("Not enough resources.");
        }
        // Where the table puts its menus: centred over it, above everything.
        Duv::Component* root = m_program->Root();
        ASSERT_TRUE(root);
        root->AddChild(menu);
        menu->Build(false);
        menu->SetPosition((root->GetWidth() - menu->GetWidth()) / 2, (root->GetHeight() - menu->GetHeight()) / 2);
        menu->SetLayersRecursive(7);
        // Shown at every move: at least 13 px (a row squashed at the list's edge by its set size).
        m_check->SetMinimumPixels(13, "table/ActionMenu");
        Check("menu " + std::to_string(++menuNumber), 30);
        m_check->SetMinimumPixels(0);
        menu->RemoveFromParent();
        m_program->Frames(5);
    }
}

// The cover shown between the turns of people at one machine.
TEST_P(LegibilityTest, HotSeat)
{
    RefPtr<Zov::GameSession> session = StartTable(2, 17, true);
    m_program->Frames(60);
    Check("hot seat", 40);
}

// The tutorial's first steps: the tutor's speaking bubble over the table.
TEST_P(LegibilityTest, Tutorial)
{
    RefPtr<Zov::GameSession> session = m_program->Game().StartNewTutorial();
    ASSERT_TRUE(session);
    m_program->Frames(120, 50);
    ASSERT_TRUE(m_program->Find("speakingBubble"));
    Check("tutorial", 20);
}

// The online lobby with open, running and finished games and chat lines, the
// creation dialog with its drop-downs, and the detail panels: every text at
// least 12 px (its rows are drawn smaller than the list, its seats' plates small).
TEST_P(LegibilityTest, Lobby)
{
    m_check->SetMinimumPixels(12);
    lobbytest::RecordingHost host;
    host.active = lobbytest::Account(1, "ann");
    RefPtr<Duv::LobbyData> lobby(new Duv::LobbyData(&host, true, true));
    lobby->OnLogin(host.active.Get());
    const lobbytest::SampleLists lists = lobbytest::SampleSessionLists();
    lobby->OnNetMessage(lobbytest::Read<Duv::LobbyGetListResponse>(
                            "{timestamp: \"1\", session_list: {open_sessions: [" + lists.open +
                            "], running_sessions: [" + lists.running + "], finished_sessions: [" + lists.finished +
                            "]}}")
                            .Get());
    Zov::Game& game = m_program->Game();
    game.SetRootScene(new Zov::MultiplayerLobbyV2(lobby.Get(), nullptr));
    m_program->Frames(3);
    auto* scene = dynamic_cast<Zov::MultiplayerLobbyV2*>(game.GetRootScene());
    ASSERT_TRUE(scene);
    lobby->OnNetMessage(lobbytest::Read<Duv::LobbyNumbersUpdate>("{users_online: 128, running_sessions: 41}").Get());
    scene->AddLobbyChatText(game.FormatChatLine("bob", "Anyone for a game of tabletop rules tonight?"));
    Check("lobby");
    // The notice the chat shows once, at the first tap in its box, where the language asks for it
    // (its text and button were 10 and 9 px).
    {
        const Vesk::String language = game.GetLanguage();
        game.SetLanguage("ZH");
        game.ShowChatNotice(scene);
        game.SetLanguage(language);
        auto* notice = dynamic_cast<Zov::ChineseChatNotif*>(m_program->Find("chat_warning"));
        ASSERT_TRUE(notice);
        Check("lobby chat notice");
        notice->Close(false);
        m_program->Frames(10);
    }

    ASSERT_TRUE(m_program->Click(scene->GetNewGameButton()));
    Check("lobby creation dialog");
    auto* dialog = dynamic_cast<Zov::CreateZovSessionDialog*>(scene->GetCreateDialog());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(m_program->Click(dialog->GetSpeedDropdown()));
    Check("lobby creation speeds");
    dialog->CloseOpenPopup();
    dialog->Close(false);
    m_program->Frames(15);

    scene->OpenSessionDetail(71);
    Check("lobby running game");
    // A name its row cuts short reads whole here.
    scene->OpenSessionDetail(75);
    Check("lobby running game with a long name");
    scene->OpenSessionDetail(51);
    Check("lobby open game");
    m_check->SetMinimumPixels(0);
    game.SetRootScene(nullptr);
    m_program->Frames(2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LegibilityTest,
                         ::testing::Values(Size{2048, 1536, "design"}, Size{1024, 768, "window"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

}  // namespace

