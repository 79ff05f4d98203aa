// The pause menu over a seeded game's table: opened by its button and by
// Back, its panel laid out for the kind of game, and each way out taken by
// clicks through the gesture router: resume, back to the menu, the
// forfeit's confirmation, exit with its question, a challenge's conditions.
#include <functional>

#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/WidgetNames.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/PauseWindows.h"
#include "game/table/scene/BaseScene.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;
using Zov::PauseHost;
using Zov::PauseScene;

// Takes the place of the real pause host: a request is stored, not carried out, so a test can
// compare what was asked and in which order. The answers the menu reads back come from public
// fields, which a test fills before it opens the panel.
class RecordingPauseHost : public PauseHost {
public:
    void RequestNavigation(Destination where) override { navigations.push_back(where); }
    void RequestQuit() override { ++quits; }
    void ShowOptions() override { ++options; }
    void Report(const char* code, const ReportParams& params) override
    {
        reports.push_back(code);
        reportParams.push_back(params);
    }
    // Filled together with reports, so the same index gives a code and its parameters.
    std::vector<ReportParams> reportParams;
    std::vector<Zov::TutorialChapterEntry> GetTutorialChapters() const override { return chapters; }
    int GetCurrentTutorialChapter() const override { return current; }
    void StartTutorialChapter(int chapter) override { started.push_back(chapter); }
    Vesk::String GetNewestSave() const override { return newestSave; }
    // Returns the same save for every set, so the set asked for can only be checked through
    // challengeSetsAsked.
    Vesk::String GetChallengeSave(int cardSet) const override
    {
        challengeSetsAsked.push_back(cardSet);
        return challengeSave;
    }
    Vesk::String newestSave, challengeSave;
    // Mutable because GetChallengeSave is const and still has to note its argument.
    mutable std::vector<int> challengeSetsAsked;
    std::vector<Zov::TutorialChapterEntry> chapters;
    int current = 0;
    std::vector<int> started;
    std::vector<Destination> navigations;
    std::vector<std::string> reports;
    int quits = 0;
    int options = 0;
};

// Runs the pause menu inside a whole game scene. A test calls Start() first, since menu is null
// until then; it may then change the session before OpenByButton(), as the menu takes up such
// changes when it opens.
class PauseSceneTest : public GameSceneTest {
protected:
    void Start()
    {
        host.pauseHost = &pause;
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        ASSERT_NE(nullptr, scene->GetPauseScene());
        menu = scene->GetPauseScene();
        // Hands each key back as its own text, so the menu's wording does not depend on a string
        // table.
        menu->SetTextLookup([](const char* table, const char* key) { return Vesk::String(key); });
    }
    // Twenty steps of 33 make 660, enough for the panel's fade: the closing test finds the panel
    // visible before such a run and hidden after it.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) Frame(33);
    }
    // Opens by a click on the real button and waits for the panel to settle, so the clicks that
    // follow meet a panel at rest.
    void OpenByButton()
    {
        ClickOn(menu->GetMenuButton());
        Settle();
    }
    // Gives the caption's key, not the text on screen, as a std::string that compares and prints
    // plainly in expectations.
    std::string Caption(const Zov::PauseButton& button) const { return button.captionKey.CStr(); }

    RecordingPauseHost pause;
    PauseScene* menu = nullptr;
};

TEST_F(PauseSceneTest, ALocalGameAgainstTheComputerLaysOutItsPanelAndResumes)
{
    Start();
    EXPECT_FALSE(menu->IsMenuOpen());
    OpenByButton();
    ASSERT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(scene->IsSuspended()) << "the table waits under the panel";

    // Left column: rules, options, forfeit; right column: resume, menu, exit.
    EXPECT_TRUE(menu->IsButtonShown(menu->GetRulebookButton()));
    EXPECT_TRUE(menu->IsButtonShown(menu->GetOptionsButton()));
    EXPECT_TRUE(menu->IsButtonEnabled(menu->GetForfeitButton()));
    EXPECT_EQ("pausemenu-custom-resign", Caption(menu->GetForfeitButton()));
    EXPECT_EQ("pausemenu-to-menu", Caption(menu->GetMenuOrLobbyButton()));
    // These entries belong to a challenge or an online game; the tests for those cases expect them
    // shown.
    for (const Zov::PauseButton* b : {&menu->GetChallengesButton(), &menu->GetLastSinglePlayerButton(),
                                      &menu->GetChallengeGameButton()})
        EXPECT_FALSE(menu->IsButtonShown(*b)) << Caption(*b);
    // Rows of 146.25 in the 650-high band: exit takes the third row on the right.
    const float row = 130 * 0.125f + 130 - 20 + 20;
    // A row is 16.25 + 130 = 146.25, the two 20s cancelling out. With the first entry at 75, the
    // second lies at 221.25 and the third at 367.5, where exit on the right and forfeit on the
    // left are level.
    EXPECT_FLOAT_EQ(75, menu->GetResumeButton().area->GetY());
    EXPECT_FLOAT_EQ(row + 75, menu->GetMenuOrLobbyButton().area->GetY());
    EXPECT_FLOAT_EQ(2 * row + 75, menu->GetExitButton().area->GetY());
    EXPECT_FLOAT_EQ(2 * row + 75, menu->GetForfeitButton().area->GetY());
    EXPECT_LT(menu->GetRulebookButton().area->GetX(), menu->GetResumeButton().area->GetX());
    ASSERT_NE(nullptr, menu->GetCurrentGameLabel());
    EXPECT_NE(std::string::npos, std::string(menu->GetCurrentGameLabel()->GetText().CStr()).find("ustom"))
        << menu->GetCurrentGameLabel()->GetText().CStr();
    // Skips the first nine characters of the icon name, then takes the seven of "resume_" plus the
    // length of the colour's name, so whatever follows the colour is not compared.
    EXPECT_EQ("resume_" + std::string(Person()->GetColorName().CStr()),
              std::string(menu->GetResumeButton().iconName.CStr()).substr(9, 7 + Person()->GetColorName().Length()))
        << "the resume icon in the person's colour";

    // A tap on the backdrop does nothing; resume gives the table back.
    ClickOn(menu->GetBackdrop());
    EXPECT_TRUE(menu->IsMenuOpen());
    ClickOn(menu->GetResumeButton().area);
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(scene->IsSuspended());
    // The whole list is compared, so it also shows that the tap on the backdrop reported nothing.
    EXPECT_EQ((std::vector<std::string>{"PMS", "PMR"}), pause.reports);
    EXPECT_TRUE(pause.navigations.empty());
}

TEST_F(PauseSceneTest, BackOpensThePanelFromTheTableAndClosesItAgain)
{
    Start();
    // False means the key was not used, so the scene's own handler is the one that opens the
    // panel. Once open, the menu returns true and closes itself.
    EXPECT_FALSE(menu->OnBackPressed()) << "a closed panel leaves Back to the table";
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(menu->OnBackPressed());
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(scene->IsSuspended());
}

TEST_F(PauseSceneTest, TheMenuButtonLeavesForTheMainMenuThroughTheHost)
{
    Start();
    OpenByButton();
    ClickOn(menu->GetMenuOrLobbyButton().area);
    EXPECT_FALSE(menu->IsMenuOpen());
    // Comparing the whole vector also rules out a second request from the same click.
    EXPECT_EQ((std::vector<PauseHost::Destination>{PauseHost::MainMenu}), pause.navigations);
}

TEST_F(PauseSceneTest, ExitAsksFirstAndOnlyYesQuits)
{
    Start();
    OpenByButton();
    ClickOn(menu->GetExitButton().area);
    Zov::ConfirmDialog* question = menu->GetExitConfirmation();
    ASSERT_NE(nullptr, question);
    EXPECT_TRUE(question->IsShown());
    Settle();
    // The panel's buttons wait while the question is open.
    ClickOn(menu->GetResumeButton().area);
    // Had the click got through to resume, the panel would have closed here.
    EXPECT_TRUE(menu->IsMenuOpen());
    ClickOn(question->GetNoButton());
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(0, pause.quits);
    ClickOn(menu->GetExitButton().area);
    Settle();
    // The question is fetched again, not reused from the first round, because exit was clicked a
    // second time.
    ClickOn(menu->GetExitConfirmation()->GetYesButton());
    EXPECT_EQ(1, pause.quits);
    // After yes the menu has no question left, whereas after no the hidden one could still be
    // asked whether it was shown.
    EXPECT_EQ(nullptr, menu->GetExitConfirmation());
    // Each asking reports XD and each answer adds its own code: XDXN for no, XDXY for yes. Two
    // rounds therefore give four codes in this order.
    const std::vector<std::string> codes = {"XD", "XDXN", "XD", "XDXY"};
    std::vector<std::string> exits;
    // A search with rfind at position 0 matches only a prefix, which keeps codes of the menu
    // itself, such as PMS, out of the comparison.
    for (const std::string& code : pause.reports)
        if (code.rfind("XD", 0) == 0) exits.push_back(code);
    EXPECT_EQ(codes, exits);
}

TEST_F(PauseSceneTest, ClosingFadesThePanelOutWhileTheTableIsBackAtOnce)
{
    Start();
    OpenByButton();
    ClickOn(menu->GetResumeButton().area);
    // Open and visible are separate states: the menu counts as closed from the click on, while the
    // panel stays visible until its fade has run.
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(scene->IsSuspended()) << "the table answers at once";
    EXPECT_TRUE(menu->GetPanel()->IsVisible()) << "still fading";
    // The alpha already reads 0 while the panel is still visible, so it cannot tell whether the
    // fade is over; IsVisible does.
    EXPECT_EQ(0, menu->GetPanel()->GetColor().a) << "fading to nothing";
    for (int i = 0; i < 20; ++i) Frame(33);
    EXPECT_FALSE(menu->GetPanel()->IsVisible()) << "faded out";
    OpenByButton();
    EXPECT_TRUE(menu->IsMenuOpen()) << "opens again after a fade";
}

TEST_F(PauseSceneTest, ForfeitHidesWhileTheTableShowsAMenu)
{
    host.boardViews = true;
    Start();
    // On a hot-seat table forfeit needs the politics phase as well, so both are set to have the
    // button visible before the table's menu comes up.
    session->SetGameKind(Zov::GameSession::kHotSeat);
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_NE(nullptr, turn);
    turn->SetPhase(Zov::GameSession::PoliticsAndActions::Politics, false, false);
    OpenByButton();
    ASSERT_TRUE(menu->GetForfeitButton().area->IsVisible());
    ClickOn(menu->GetResumeButton().area);
    Settle();
    ASSERT_TRUE(scene->OnForfeitChoice("resign_details"));
    ASSERT_TRUE(scene->IsTableMenuShown());
    // The panel is closed and nothing reopens it, so the button's state is worked out again by an
    // explicit call. The check reads the button area's own visibility, which can differ from the
    // panel's.
    menu->UpdateForfeitButton();
    EXPECT_FALSE(menu->GetForfeitButton().area->IsVisible()) << "the table offers the way out itself";
    // With the table's menu up, Back closes that menu, which brings the forfeit entry back at the
    // next update.
    ASSERT_TRUE(scene->OnBackPressed());
    ASSERT_FALSE(scene->IsTableMenuShown());
    menu->UpdateForfeitButton();
    EXPECT_TRUE(menu->GetForfeitButton().area->IsVisible());
}

TEST_F(PauseSceneTest, ForfeitClosesThePanelAndAsksTheTablesResignation)
{
    Start();
    OpenByButton();
    ClickOn(menu->GetForfeitButton().area);
    // The panel has to go first, because the resignation is asked by the table's scene and not by
    // the menu.
    EXPECT_FALSE(menu->IsMenuOpen());
    ASSERT_NE(nullptr, scene->GetResignConfirmation());
    EXPECT_TRUE(scene->GetResignConfirmation()->IsShown());
    // With the resignation asked the forfeit entry hides (not in a game against the computer).
    menu->UpdateForfeitButton();
    EXPECT_TRUE(menu->GetForfeitButton().area->IsVisible());
}

TEST_F(PauseSceneTest, AChallengeShowsItsConditionsAndItsWayBackToTheChallenges)
{
    Start();
    // Set after the start but before the panel opens: the scenario is what turns the rulebook
    // entry into the conditions and adds the way to the challenges.
    session->GetSessionConfig()->scenario = "dry_land";
    session->GetSessionConfig()->cardSet = 2;
    OpenByButton();
    EXPECT_EQ("pausemenu-conditions", Caption(menu->GetRulebookButton()));
    ASSERT_TRUE(menu->IsButtonShown(menu->GetChallengesButton()));
    // Only the order from top to bottom is checked: menu, challenges, exit. The added entry pushes
    // exit down.
    EXPECT_GT(menu->GetChallengesButton().area->GetY(), menu->GetMenuOrLobbyButton().area->GetY())
        << "under the way to the menu";
    EXPECT_GT(menu->GetExitButton().area->GetY(), menu->GetChallengesButton().area->GetY());

    ClickOn(menu->GetRulebookButton().area);
    ASSERT_NE(nullptr, menu->GetConditionsScene());
    EXPECT_TRUE(menu->GetConditionsScene()->IsOverlayShown());
    // The conditions lie in a scrolling area above the rulebook button.
    Duv::Component* scroll = menu->GetConditionsScene()->GetOverlayContent()->FindChild("conditions_scroll");
    ASSERT_TRUE(scroll && scroll->IsKindOf(Duv::kUIScrollAreaTypeName));
    // Searches depth first, as the text may lie at any level below the scroll area. It is a
    // std::function because the lambda calls itself by name, which a plain auto variable would not
    // allow.
    std::function<Duv::Component*(Duv::Component*)> find = [&](Duv::Component* c) -> Duv::Component* {
        if (c->GetName() == Vesk::String("conditions_text")) return c;
        for (const auto& child : c->GetChildren())
            if (Duv::Component* found = find(child.Get())) return found;
        return nullptr;
    };
    Duv::Component* text = find(scroll);
    ASSERT_TRUE(text);
    // The text may be taller than the area, which scrolls, but must not be wider.
    EXPECT_FALSE(text->GetWidth() > scroll->GetWidth());
    // Back takes away one layer at a time: the conditions go, and the menu below stays open.
    EXPECT_TRUE(menu->OnBackPressed());
    EXPECT_FALSE(menu->GetConditionsScene()->IsOverlayShown()) << "Back hides the conditions first";
    EXPECT_TRUE(menu->IsMenuOpen());

    ClickOn(menu->GetChallengesButton().area);
    EXPECT_EQ((std::vector<PauseHost::Destination>{PauseHost::ExpansionChallenges}), pause.navigations);
}

// Online, the menu offers the challenge in progress of the game's set when its
// saved game is the newest one; another newest save hides the entry.
TEST_F(PauseSceneTest, OnlineTheChallengeInProgressIsOfferedWhenItsGameIsTheNewestSave)
{
    Start();
    session->SetOnline(true);
    session->GetSessionConfig()->cardSet = 3;
    // The challenge's save is named without an extension, while the newest save carries ".events".
    // They count as the same game when the names agree apart from that: "crossroads_2_mix" matches
    // "crossroads_2_mix.events" but not "autosavesingleplayer.events".
    pause.challengeSave = "crossroads_2_mix";
    pause.newestSave = "autosavesingleplayer.events";
    OpenByButton();
    EXPECT_FALSE(menu->IsButtonShown(menu->GetChallengeGameButton())) << "another game was saved last";
    EXPECT_TRUE(menu->IsButtonShown(menu->GetLastSinglePlayerButton()));
    ClickOn(menu->GetResumeButton().area);

    pause.newestSave = "crossroads_2_mix.events";
    // Cleared so that the sets seen below come from the second opening alone.
    pause.challengeSetsAsked.clear();
    OpenByButton();
    ASSERT_TRUE(menu->IsButtonShown(menu->GetChallengeGameButton()));
    // The two entries exclude each other: the challenge takes the place of the last single-player
    // game.
    EXPECT_FALSE(menu->IsButtonShown(menu->GetLastSinglePlayerButton()));
    ASSERT_FALSE(pause.challengeSetsAsked.empty());
    EXPECT_EQ(3, pause.challengeSetsAsked.back()) << "the challenge of the running game's set";
    ClickOn(menu->GetChallengeGameButton().area);
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_EQ((std::vector<PauseHost::Destination>{PauseHost::ChallengeGame}), pause.navigations);
    EXPECT_EQ("PMGCH", pause.reports.back());
}

TEST_F(PauseSceneTest, OptionsAreTheHostsAndTheRulebookOpensAboveTheMenu)
{
    Start();
    OpenByButton();
    ClickOn(menu->GetOptionsButton().area);
    EXPECT_EQ(1, pause.options);
    ClickOn(menu->GetRulebookButton().area);
    ASSERT_NE(nullptr, menu->GetRulebookScene()) << "no challenge: the rulebook page";
    // A valid index shows that the rulebook was really added to the game's scenes, not merely
    // created.
    EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(menu->GetRulebookScene()));
    EXPECT_NE(std::find(pause.reports.begin(), pause.reports.end(), "RB"), pause.reports.end());
}

TEST_F(PauseSceneTest, OnAHotSeatTableForfeitIsOfferedInThePoliticsOfThePersonOnTurnOnly)
{
    Start();
    session->SetGameKind(Zov::GameSession::kHotSeat);
    // In the actions: no forfeit.
    ASSERT_TRUE(PersonToAct());
    OpenByButton();
    // Enabled and visible are checked apart, since the entry must neither react nor show during
    // the actions.
    EXPECT_FALSE(menu->IsButtonEnabled(menu->GetForfeitButton()));
    EXPECT_FALSE(menu->GetForfeitButton().area->IsVisible());
    ClickOn(menu->GetResumeButton().area);
    // In his politics: offered.
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_NE(nullptr, turn);
    turn->SetPhase(Zov::GameSession::PoliticsAndActions::Politics, false, false);
    ASSERT_TRUE(session->IsPoliticsPhase());
    OpenByButton();
    EXPECT_TRUE(menu->IsButtonEnabled(menu->GetForfeitButton()));
    // The caption follows the kind of game: here it is forfeit, against the computer it is
    // "pausemenu-custom-resign".
    EXPECT_EQ("pausemenu-forfeit", Caption(menu->GetForfeitButton()));
}

TEST_F(PauseSceneTest, AGameOfAnotherKindHasNoForfeitEntry)
{
    Start();
    // The kind alone is changed, not the tutorial flag of the session's configuration, so the
    // missing entry follows from the kind.
    session->SetGameKind(Zov::GameSession::kTutorial);
    OpenByButton();
    EXPECT_FALSE(menu->IsButtonShown(menu->GetForfeitButton()));
    EXPECT_TRUE(menu->IsButtonShown(menu->GetResumeButton()));
}

TEST_F(PauseSceneTest, InTheTutorialAChapterChosenInTheListIsLoadedAfterAQuestion)
{
    // Chapters are numbered from 1 and the flag tells whether one is open, so the third is locked.
    // List rows count from 0: chapter 1 is row 0 and chapter 2 is row 1.
    pause.chapters = {{1, true, "One"}, {2, true, "Two"}, {3, false, "Three"}};
    pause.current = 1;
    Start();
    session->GetSessionConfig()->isTutorial = true;
    // Built by hand, because the session is made a tutorial only after Start() has run.
    menu->BuildTutorialChaptersList();
    Duv::UIScrollList* list = menu->GetChaptersList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1, list->GetSelectedIndex()) << "the last open chapter";
    OpenByButton();
    EXPECT_EQ(0, list->GetSelectedIndex()) << "the chapter being played";
    EXPECT_FALSE(menu->IsButtonShown(menu->GetForfeitButton())) << "no forfeit in the tutorial";

    Settle();
    // The list is given frames to run before the row's view is asked for; the message prints its
    // size and count in case there is none.
    Duv::Component* row = list->GetActiveView(1);
    ASSERT_NE(nullptr, row) << list->GetActiveViews().size() << " views, " << list->GetWidth() << "x"
                            << list->GetHeight() << " valid " << list->GetAdapter()->IsValid() << " count "
                            << list->GetAdapter()->GetCount();
    ClickOn(row);
    Zov::LoadTutorialDialog* question = menu->GetOpenDialog();
    ASSERT_NE(nullptr, question);
    // On its 1000 x 600 window: cancel at a third, load at two thirds, 200 above the bottom.
    EXPECT_NEAR(183.3f, question->GetCancelButton()->GetX(), 0.1f);
    EXPECT_NEAR(516.7f, question->GetSubmitButton()->GetX(), 0.1f);
    EXPECT_FLOAT_EQ(400, question->GetSubmitButton()->GetY());
    Settle();
    ClickOn(question->GetSubmitButton());
    // The host receives the chapter's number, 2, and not its row, 1.
    EXPECT_EQ((std::vector<int>{2}), pause.started);
    EXPECT_NE(std::find(pause.reports.begin(), pause.reports.end(), "PMTCXY"), pause.reports.end());
}

TEST_F(PauseSceneTest, ALockedSessionsNoticeComesUpOnceAndToTheFrontAgain)
{
    Start();
    OpenByButton();
    menu->ShowLockedSessionNotice();
    Duv::UIWindow* notice = menu->GetLockedSessionNotice();
    ASSERT_NE(nullptr, notice);
    EXPECT_TRUE(notice->IsShown());
    // Something else comes over it; the second call brings the same notice back on top.
    menu->OpenTutorialChapterDialog();
    // The last child lies on top, so the dialog just opened now covers the notice.
    EXPECT_NE(notice, menu->GetPanel()->GetChildren().back().Get());
    menu->ShowLockedSessionNotice();
    // The same pointer proves that the notice was moved to the end and no second one made.
    EXPECT_EQ(notice, menu->GetLockedSessionNotice());
    EXPECT_EQ(notice, menu->GetPanel()->GetChildren().back().Get());
}

TEST_F(PauseSceneTest, TheVersionLineStaysOutWhileTheLogIsOpen)
{
    Start();
    Zov::Label* line = menu->GetVersionLine();
    ASSERT_NE(nullptr, line);
    // The parent decides when the line shows: under the panel it appears and goes with the menu,
    // under the root it no longer depends on the panel. Toggling the log moves it from one to the
    // other.
    EXPECT_EQ(menu->GetPanel(), line->GetParent());
    scene->ToggleLog();
    EXPECT_EQ(menu->GetRoot(), line->GetParent()) << "shown with the panel closed";
    scene->ToggleLog();
    EXPECT_EQ(menu->GetPanel(), line->GetParent());
}

TEST(ChallengeConditionsText, DescriptionsThenRulesWhileTheirKeysLast)
{
    // The rules skip number 1 on purpose. Descriptions stop at the missing desc2 and leave nothing
    // behind, while the missing rules1 leaves one empty pair of breaks and ends the list, so R2
    // never appears.
    std::map<std::string, std::string> table = {
        {"sc-x-desc0", "D0"}, {"sc-x-desc1", "D1"}, {"sc-x-rules0", "R0"}, {"sc-x-rules2", "R2"}};
    // Returning false for an unknown key is what ends a run of numbered texts.
    const auto lookup = [&](const Vesk::String& key, Vesk::String& text) {
        auto it = table.find(key.CStr());
        if (it == table.end()) return false;
        text = it->second.c_str();
        return true;
    };
    EXPECT_EQ("<br /><div color='a06030'>D0<br /><br />D1<br /><br /></div><div color='604010'>R0<br /><br />"
              "<br /><br /></div>",
              std::string(Zov::BuildChallengeConditionsText("x", lookup).CStr()));
    // D1 is still in the table, but counting starts at 0, so it is not reached.
    table.erase("sc-x-desc0");
    EXPECT_EQ("<br /><div color='a06030'></div><div color='604010'>R0<br /><br /><br /><br /></div>",
              std::string(Zov::BuildChallengeConditionsText("x", lookup).CStr()))
        << "without the first description key no description shows";
}

}  // namespace
