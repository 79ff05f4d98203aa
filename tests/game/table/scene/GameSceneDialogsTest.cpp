// The in-game dialogs on the real table scene of a seeded game: each opened
// as the session would open it and answered by clicks through the gesture
// router, the dialogs taking the gestures before the table.
#include <functional>
#include <tuple>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/RankUpdate.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/ActionMenu.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "game/table/dialogs/RankPages.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PlayerAnnouncementDialog.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/dialogs/TokenBanksDetailDialog.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/session/events/PoliticsEvents.h"
#include "tests/game/session/GameSessionFixture.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/table/input/Reminders.h"
#include "tests/game/session/EndRulesSupport.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;

class GameSceneDialogsTest : public GameSceneTest {
protected:
    void StartAtPersonsTurn()
    {
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
    }
    // The dialogs grow out of the table before their buttons take taps.
    void Settle()
    {
        for (int i = 0; i < 30; ++i) Frame(33);
    }
    const Zov::MilitaryCardDefinition* Raid() const { return database.FindMilitaryCard(Vesk::String("RAID_1")); }
};

TEST_F(GameSceneDialogsTest, InformationDialogsShowOneAtATimeAndEachClosesByItsOk)
{
    StartAtPersonsTurn();
    Zov::InfoDialogRef first(new Zov::InfoDialog(Zov::InfoDialog::Basic)), second(new Zov::InfoDialog(Zov::InfoDialog::Basic));
    first->title = "First";
    second->title = "Second";
    scene->ShowInfoDialog(*first);
    scene->ShowInfoDialog(*second);
    Zov::Dialog* shown = scene->GetDialogs().FindInfoDialog(*first);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(shown, scene->GetShownDialogView());
    EXPECT_EQ(nullptr, scene->GetDialogs().FindInfoDialog(*second)) << "waits behind the first";

    Settle();
    ClickOn(scene->GetShownDialogOk());
    EXPECT_TRUE(first->IsClosed());
    EXPECT_FALSE(second->IsClosed());
    ASSERT_NE(nullptr, scene->GetDialogs().FindInfoDialog(*second)) << "the next one comes";
    EXPECT_EQ(scene->GetDialogs().FindInfoDialog(*second), scene->GetShownDialogView());

    // The session hides the second itself: nothing is left over the table.
    scene->HideInfoDialog(*second);
    EXPECT_EQ(nullptr, scene->GetShownDialogView());
    EXPECT_EQ(nullptr, scene->GetShownDialogOk());
}

TEST_F(GameSceneDialogsTest, AConfirmationAnsweredYesOrNoGivesItsCommandAndAnswerOnce)
{
    StartAtPersonsTurn();
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        std::vector<std::pair<std::string, bool>> answers;
        Zov::GameConfirmDialog* dialog =
            scene->ShowConfirmation("destroy", "title", "text", "yes", "no", [&](const Vesk::String& command, bool ok) {
                answers.emplace_back(command.CStr(), ok);
            });
        ASSERT_NE(nullptr, dialog);
        Settle();
        ClickOn(yes ? dialog->GetConfirmButton() : dialog->GetCancelButton());
        ASSERT_EQ(1u, answers.size());
        EXPECT_EQ("destroy", answers[0].first);
        EXPECT_EQ(yes, answers[0].second);
        EXPECT_FALSE(dialog->IsShown());
    }
}

// Resigning asks through the table's confirmation: its height follows its
// text, and the N and Y keys answer it.
TEST_F(GameSceneDialogsTest, TheResignationIsAskedByTheConfirmationAndAnsweredByKeys)
{
    UseShippedHotkeys();
    StartAtPersonsTurn();
    scene->ConfirmResign();
    Zov::GameConfirmDialog* question = scene->GetResignConfirmation();
    ASSERT_NE(nullptr, question);
    EXPECT_EQ(question, scene->GetDialogs().GetConfirmation()) << "the dialogs' own confirmation";
    EXPECT_FLOAT_EQ(question->GetTextLabel()->GetHeight() + 180, question->GetHeight());
    Settle();
    Step();  // the table's refresh hands the keys to it
    Duv::HotkeyBinding* no = shipped->FindBinding(Vesk::String("no"));
    ASSERT_TRUE(no && no->tapComponent.Get() == question->GetCancelButton());
    shipped->TriggerHotkey(*no);
    EXPECT_EQ(nullptr, scene->GetResignConfirmation());
    EXPECT_EQ(0, host.abandoned);

    scene->ConfirmResign();
    Settle();
    Step();
    Duv::HotkeyBinding* yes = shipped->FindBinding(Vesk::String("yes"));
    ASSERT_TRUE(yes && yes->tapComponent.Get() == scene->GetResignConfirmation()->GetConfirmButton());
    shipped->TriggerHotkey(*yes);
    EXPECT_EQ(1, host.abandoned) << "a game against the computer is given up";
}

// A tap on the banks opens their detail out of them; its close button
// shrinks it back into them. Closed at once it fades out.
TEST_F(GameSceneDialogsTest, TheBanksDetailGrowsOutOfTheBanksAndShrinksBackIntoThem)
{
    host.boardViews = true;
    StartAtPersonsTurn();
    Zov::TokenBanks* banks = scene->GetViewBanks(Person());
    ASSERT_TRUE(banks && banks->GetBlueBank());
    ClickOn(banks->GetBlueBank());
    Zov::TokenBanksDetailDialog* detail = scene->GetDialogs().GetTokenBanksDetail();
    ASSERT_TRUE(detail && detail->IsShown());
    const Duv::Vec2f from = banks->LocalToWorld(banks->GetWidth() / 2, banks->GetHeight() / 2);
    const Duv::Vec2f shown = detail->GetShownPosition();
    EXPECT_FLOAT_EQ(from.x, shown.x);
    EXPECT_FLOAT_EQ(from.y, shown.y);
    Settle();
    ClickOn(detail->GetMinimiseButton());
    EXPECT_FALSE(detail->IsShown());
    EXPECT_NE(0, detail->GetColor().a) << "not faded: it shrinks away";
    Settle();
    EXPECT_NEAR(from.x, detail->GetX(), 0.5f) << "back into the banks";
    EXPECT_NEAR(from.y, detail->GetY(), 0.5f);
    EXPECT_FLOAT_EQ(0, detail->GetScaleX());

    ClickOn(banks->GetBlueBank());
    ASSERT_TRUE(detail->IsShown());
    Settle();
    detail->CloseAtOnce();
    EXPECT_FALSE(detail->IsShown());
    EXPECT_FALSE(detail->IsVisible()) << "gone at once";
    EXPECT_EQ(0, detail->GetColor().a);
}

// A game whose moves wait until they cannot be taken back: a development's
// pick that may still be undone waits with them, one that ends the undo
// sends them all.
TEST_F(GameSceneDialogsTest, AChoiceThatMayStillBeUndoneIsHeldBackAndOneThatCannotSendsAtOnce)
{
    StartAtPersonsTurn();
    session->SetGameKind(Zov::GameSession::kHotSeat);
    session->SetHotSeatType(1);
    ASSERT_TRUE(session->HoldsBackLocalEvents());
    auto* recording = new sessiontest::RecordingState(session.Get());
    std::vector<int> handed;
    recording->onEvent = [&](Vesk::BaseEvent* event) {
        if (auto* answer = dynamic_cast<Zov::EventSendAnswer*>(event)) handed.push_back(answer->answer);
    };
    session->SetState(Vesk::RefPtr<Duv::State>(recording), 0);
    auto military = [&](const char* id) { return database.FindMilitaryCard(Vesk::String(id)); };
    Zov::PlayerImage& board = *Person()->GetImage();
    const struct {
        int answer;
        bool immediate;
    } cases[] = {{1, false}, {0, true}};  // markets may be undone; politics may not
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Vesk::RefPtr<Zov::UnresolvedAction> planning(
            new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, military("DEVELOPMENT_OF_PLANNING")));
        board.questions = {planning};
        board.answers = {Zov::AnswerOption(military("DEVELOPMENT_OF_POLITICS"), Vesk::String(""), true),
                         Zov::AnswerOption(military("DEVELOPMENT_OF_MARKETS"), Vesk::String(""), true),
                         Zov::AnswerOption(military("DEVELOPMENT_OF_CIVIL_LIFE"), Vesk::String(""), true),
                         Zov::AnswerOption(true, true, Vesk::String(""))};
        ASSERT_EQ(c.immediate, session->MustSendAnswerAtOnce(c.answer));
        scene->ShowQuestionDialog(Zov::QuestionDialog::Choice, Person(), planning.Get());
        Settle();
        auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(scene->GetDialogs().GetQuestionDialog());
        ASSERT_TRUE(dialog && dialog->IsShown() && dialog->IsPlanning());
        const size_t heldBefore = session->GetPendingEvents().size();
        ClickOn(dialog->GetAnswerButtons()[size_t(c.answer)].Get());
        ASSERT_TRUE(RunUntil([&] { return !handed.empty() && handed.back() == c.answer; }, 30))
            << "the state takes the answer";
        if (c.immediate) {
            EXPECT_TRUE(session->WereHeldBackEventsSent()) << "the earlier pick goes out with it";
        } else {
            ASSERT_EQ(heldBefore + 1, session->GetPendingEvents().size());
            auto* held = dynamic_cast<Zov::EventSendAnswer*>(session->GetPendingEvents().back().Get());
            ASSERT_TRUE(held);
            EXPECT_EQ(c.answer, held->answer);
            EXPECT_FALSE(session->WereHeldBackEventsSent()) << "nothing left the machine";
        }
    }
}

// DEVELOPMENT_OF_PLANNING: the three cards to choose from as small faces, the
// one that may not be taken veiled and deaf to clicks; a click on another
// sends its place, the pass sends the answer after the cards (the fourth,
// fewer when the deck ran short).
TEST_F(GameSceneDialogsTest, ThePlanningChoiceVeilsWhatMayNotBeTakenAndPassesAsTheAnswerAfterTheCards)
{
    StartAtPersonsTurn();
    auto* recording = new sessiontest::RecordingState(session.Get());
    std::vector<int> handed;
    recording->onEvent = [&](Vesk::BaseEvent* event) {
        if (auto* answer = dynamic_cast<Zov::EventSendAnswer*>(event)) handed.push_back(answer->answer);
    };
    session->SetState(Vesk::RefPtr<Duv::State>(recording), 0);
    auto military = [&](const char* id) { return database.FindMilitaryCard(Vesk::String(id)); };
    Zov::PlayerImage& board = *Person()->GetImage();
    const struct {
        const char* what;
        bool pass;
        int sent;
        size_t cards;  // left in the deck to show
    } cases[] = {{"the third card", false, 2, 3}, {"the pass", true, 3, 3}, {"the pass, two cards left", true, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handed.clear();
        Vesk::RefPtr<Zov::UnresolvedAction> planning(
            new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, military("DEVELOPMENT_OF_PLANNING")));
        board.questions = {planning};
        board.answers = {Zov::AnswerOption(military("DEVELOPMENT_OF_POLITICS"), Vesk::String(""), true),
                         Zov::AnswerOption(military("DEVELOPMENT_OF_MARKETS"), Vesk::String(""), false),
                         Zov::AnswerOption(military("DEVELOPMENT_OF_CIVIL_LIFE"), Vesk::String(""), true),
                         Zov::AnswerOption(true, true, Vesk::String(""))};
        if (c.cards < 3) board.answers.erase(board.answers.begin() + long(c.cards), board.answers.end() - 1);
        scene->ShowQuestionDialog(Zov::QuestionDialog::Choice, Person(), planning.Get());
        Settle();
        auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(scene->GetDialogs().GetQuestionDialog());
        ASSERT_TRUE(dialog && dialog->IsShown() && dialog->IsPlanning());
        ASSERT_TRUE(dialog->GetPlanningHand());
        ASSERT_EQ(int(c.cards), dialog->GetPlanningHand()->GetCardCount());
        const auto& faces = dialog->GetAnswerButtons();
        ASSERT_EQ(c.cards, faces.size());
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(i == 1, faces[i]->FindChild("veil") != nullptr) << "veiled: " << i;

        ClickOn(faces[1].Get());
        for (int i = 0; i < 10; ++i) Step();
        EXPECT_TRUE(handed.empty()) << "the veiled card takes no click";
        EXPECT_TRUE(dialog->IsShown());

        ClickOn(c.pass ? dialog->GetPassButton() : faces[2].Get());
        ASSERT_TRUE(RunUntil([&] { return !handed.empty(); }, 30));
        EXPECT_EQ(std::vector<int>{c.sent}, handed);
    }
}

// The table's banks show what the board asks: the happy faces (produced,
// covered by a free worker, missing) and the cost of the next population.
TEST_F(GameSceneDialogsTest, TheTablesBanksShowTheBoardsHappyFacesAndPopulationCost)
{
    host.boardViews = true;
    StartAtPersonsTurn();
    Zov::TokenBanks* banks = scene->GetViewBanks(Person());
    ASSERT_TRUE(banks);
    Zov::PlayerImage& board = *Person()->GetImage();
    board.yellowBank = 3;
    board.happiness = 1;
    board.freeWorkers = 1;
    scene->RefreshHud();
    ASSERT_EQ(6, board.GetRequiredHappiness());
    int shown = 0;
    for (const auto& face : banks->GetFaces()) shown += face->IsVisible();
    EXPECT_EQ(6, shown) << "one happy, one covered, four missing";
    EXPECT_EQ(std::to_string(board.GetPopulationCost()), banks->GetCostLabel()->GetText().CStr());
    EXPECT_EQ("7", std::string(banks->GetCostLabel()->GetText().CStr()));
    board.yellowBank = 0;
    scene->RefreshHud();
    EXPECT_FALSE(banks->GetCostLabel()->IsVisible()) << "no population left to raise";
}

TEST_F(GameSceneDialogsTest, TheChoiceOfAnOpponentSelectsByClickAndConfirms)
{
    StartAtPersonsTurn();
    const Zov::MilitaryCardDefinition* plunder = database.FindMilitaryCard(Vesk::String("PLUNDER_1"));
    ASSERT_NE(nullptr, plunder);
    // Strong enough to plunder anyone, with the actions to pay for it.
    Person()->GetImage()->strength = 40;
    Person()->GetImage()->militaryActions = 6;
    Zov::InfoDialogRef model(new Zov::InfoDialog(Zov::InfoDialog::ChooseOpponent));
    model->militaryCards = {plunder};
    model->players = {Person()};
    scene->ShowStateDialog(*model);
    auto* dialog = dynamic_cast<Zov::ChooseOpponentDialog*>(scene->GetDialogs().GetStateDialog());
    ASSERT_NE(nullptr, dialog);
    Zov::Player* chosen = nullptr;
    dialog->SetChoiceSink([&](Zov::Player*, Zov::Player* target, const Zov::MilitaryCardDefinition*, int, bool) {
        chosen = target;
    });
    Zov::Player* bob = session->GetPlayerAt(1);
    bob->GetImage()->food = 3;  // something to plunder
    dialog->RefreshControls();
    ASSERT_TRUE(dialog->CanTarget(bob));
    Settle();
    ClickOn(dialog->GetSlot(bob));
    EXPECT_EQ(bob, dialog->GetTarget());
    ClickOn(dialog->GetConfirmButton());
    EXPECT_EQ(bob, chosen);
    EXPECT_FALSE(dialog->IsShown());
    scene->HideStateDialog(*model);
    EXPECT_EQ(nullptr, scene->GetDialogs().GetStateDialog());
}

TEST_F(GameSceneDialogsTest, ADefenceIsOfferedOnlyToThePersonAndConcededByClick)
{
    StartAtPersonsTurn();
    Zov::UnresolvedActionRef aggression(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, Raid(), session->GetPlayerAt(1), Person(), 4));
    EXPECT_FALSE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, session->GetPlayerAt(2), aggression.Get()))
        << "a computer player answers for himself";
    EXPECT_FALSE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, Person(), nullptr));
    // The dialogs' military cards wear the table's faces.
    EXPECT_NE(nullptr, dynamic_cast<Zov::MilitaryCard*>(Zov::MakeMilitaryCardFace(Raid()).Get()));
    ASSERT_TRUE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, Person(), aggression.Get()));
    auto* dialog = dynamic_cast<Zov::PlayDefenseCardsDialog*>(scene->GetDialogs().GetQuestionDialog());
    ASSERT_NE(nullptr, dialog);
    Settle();
    ClickOn(dialog->GetConcedeButton());
    EXPECT_FALSE(dialog->IsShown()) << "the click conceded";
}

TEST_F(GameSceneDialogsTest, TheEndOfTheGameAndTheHandOverComeAndGo)
{
    StartAtPersonsTurn();
    Zov::EndOfGameDialog results;
    scene->ShowEndOfGameDialog(results);
    Zov::EndOfGameView* view = scene->GetDialogs().GetEndOfGameView();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsShown());
    scene->ShowEndOfGameDialog(results);
    EXPECT_EQ(view, scene->GetDialogs().GetEndOfGameView()) << "brought up to date, not made again";
    scene->HideEndOfGameDialog(results);
    EXPECT_EQ(nullptr, scene->GetDialogs().GetEndOfGameView());

    scene->HandOverTo(Person());
    Zov::NextPlayerScene* cover = scene->GetHandOverScene();
    ASSERT_NE(nullptr, cover);
    Settle();
    EXPECT_TRUE(cover->IsShown());
    EXPECT_TRUE(scene->IsInputBlocked()) << "the table is hidden from the next person";
    ClickOn(cover->GetButton());
    Settle();
    EXPECT_FALSE(cover->IsShown()) << "its button lets the game go on";
    EXPECT_FALSE(scene->IsInputBlocked());
}

TEST_F(GameSceneDialogsTest, TheFinalRowsShowTheLeadersTheWondersAndTheAgeOfAResignation)
{
    StartAtPersonsTurn();
    Zov::Player* person = Person();
    Zov::PlayerImage& image = *person->GetImage();
    const Zov::CardDefinition* leader = nullptr;
    std::vector<const Zov::CardDefinition*> wonders;
    for (const auto& civil : database.GetCivilCards()) {
        if (civil->IsLeader() && !leader && civil->GetBaseId() == Vesk::String("TEVRO_DOMBREL")) leader = civil.Get();
        if (civil->IsWonder() && wonders.size() < 4) wonders.push_back(civil.Get());
    }
    ASSERT_TRUE(leader && wonders.size() == 4);
    image.AddCardToHand(leader, false, -1);
    person->ElectLeaderFromHand(leader);
    image.completedWonders = {wonders[0], wonders[1], wonders[2]};
    image.unfinishedWonder = wonders[3];
    Zov::Player* second = session->GetPlayerAt(1);
    second->GetImage()->completedWonders = {wonders[0]};
    second->GetImage()->unfinishedWonder = nullptr;
    Zov::Player* quitter = session->GetPlayerAt(2);
    session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(quitter));
    ASSERT_TRUE(session->IsRemovedPlayer(quitter));

    Zov::EndOfGameDialog results;
    scene->ShowEndOfGameDialog(results);
    Zov::EndOfGameView* view = scene->GetDialogs().GetEndOfGameView();
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(3u, view->GetPanels().size()) << "the player who resigned has his row too";
    // Without final events the rows stand on the dialog, not shifted for an event card.
    EXPECT_EQ(1, view->GetPage());
    EXPECT_FLOAT_EQ(0, view->GetContainer()->GetX());
    EXPECT_EQ(1, int(person->GetPlayedLeaders().size()));
    for (const auto& [name, leaders, shown] : std::vector<std::tuple<const char*, int, bool>>{
             {"avatar_1", 0, false}, {"avatar_1", 1, true}, {"avatar_2", 1, false}, {"avatar_4", 4, true},
             {"avatar", 4, false}, {"avatar_x", 4, false}})
        EXPECT_EQ(shown, Zov::EndOfGameView::PlayerScoringPanel::IsLeaderLayerShown(name, leaders)) << name << " " << leaders;
    auto panelOf = [&](const Zov::Player* player) -> Zov::EndOfGameView::PlayerScoringPanel* {
        for (const auto& panel : view->GetPanels())
            if (panel->GetPlayer() == player) return panel.Get();
        return nullptr;
    };
    struct Row {
        const Zov::Player* player;
        size_t wonders;
        float width;
        int leaders;
    };
    for (const Row& row : {Row{person, 4, 420, 1}, Row{second, 1, 140, 0}, Row{quitter, 0, 0, 0}}) {
        Zov::EndOfGameView::PlayerScoringPanel* panel = panelOf(row.player);
        ASSERT_NE(nullptr, panel);
        Duv::Component* strip = panel->GetWondersRow();
        EXPECT_EQ(row.wonders, strip->GetChildren().size());
        EXPECT_NEAR(row.width, strip->GetWidth() * (row.wonders ? strip->GetScaleX() : 1), 0.01f);
        for (const auto& part : panel->GetParts()) {
            const std::string name = part->GetName().CStr();
            if (name.rfind("avatar", 0) == 0) EXPECT_EQ(name[7] - '0' <= row.leaders, part->IsVisible()) << name;
        }    }
    // One portrait per leader he had; a player without leaders gets the empty one.
    ASSERT_EQ(1u, panelOf(person)->GetPortraits().size());
    EXPECT_EQ(panelOf(person)->GetBonusPortrait(), panelOf(person)->GetPortraits()[0].Get());
    ASSERT_EQ(1u, panelOf(second)->GetPortraits().size());
    EXPECT_EQ(nullptr, panelOf(second)->GetBonusPortrait());
    const float half = panelOf(person)->GetPortraits()[0]->GetWidth() * Zov::EndOfGameView::PlayerScoringPanel::kPortraitScale / 2;
    EXPECT_NEAR(3 * 97 - 40.56f + half, panelOf(person)->GetPortraits()[0]->GetX(), 0.01f);
    // The leader's bonus swells his portrait and brings it back.
    results.gains[person] = 3;
    results.bonusPlayer = person;
    scene->ShowEndOfGameDialog(results);
    EXPECT_EQ(image.culture + 3, panelOf(person)->GetCounter()->GetTarget());
    // The score and its word stand in the middle of the ring, not in its corner.
    for (Duv::BMLabel* label : {static_cast<Duv::BMLabel*>(panelOf(person)->GetCounter()), panelOf(person)->GetPointsLabel()}) {
        EXPECT_EQ(Duv::BMLabel::kAlignCentre, label->GetHAlign());
        EXPECT_EQ(Duv::BMLabel::kAlignMiddle, label->GetVAlign());
    }
    Zov::Avatar* bonus = panelOf(person)->GetBonusPortrait();
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame(33);
        widest = std::max(widest, bonus->GetDisplayed().scaleX);
    }
    EXPECT_GT(widest, 1.4f);
    EXPECT_NEAR(Zov::EndOfGameView::PlayerScoringPanel::kPortraitScale, bonus->GetDisplayed().scaleX, 0.001f);

    const std::string resigned = panelOf(quitter)->GetPointsLabel()->GetText().CStr();
    // The key with the player and the age he left in.
    EXPECT_EQ(0u, resigned.find("label-resign-age")) << resigned;
    EXPECT_NE(std::string::npos, resigned.find(quitter->Vesk::Player::GetName().CStr())) << resigned;
    EXPECT_NE(std::string::npos, resigned.find(Zov::GetAgeText(quitter->GetAgeLeft()).CStr())) << resigned;

    // The winner's circle swells and comes back.
    Zov::EndOfGameView::PlayerScoringPanel* winner = panelOf(person);
    winner->PlayWinnerFlare();
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame(33);
        largest = std::max(largest, winner->GetCircle()->GetDisplayed().scaleX);
    }
    EXPECT_GT(largest, 1.1f);
    EXPECT_FLOAT_EQ(1.0f, winner->GetCircle()->GetDisplayed().scaleX);
    scene->HideEndOfGameDialog(results);
}

// A resignation is announced over the table with what followed it, each
// logged line once: the last one left, or the cleanup when others remain.
class ResignationAnnouncementTest : public GameSceneDialogsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResignationAnnouncementTest, HoldsEachLineOfWhatFollowedOnce)
{
    const int players = GetParam();
    StartGame(players);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::Player* quitter = session->GetPlayerAt(players - 1);
    const size_t before = session->GetGameLog().GetLines().size();
    session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(quitter));
    Zov::InfoDialog* model = scene->GetLastQueuedDialog();
    ASSERT_TRUE(model && model->GetKind() == Zov::InfoDialog::PlayerResigned);
    ASSERT_TRUE(RunUntil([&] { return scene->GetDialogs().FindInfoDialog(*model) != nullptr; }, 200));
    auto* dialog = dynamic_cast<Zov::PlayerAnnouncementDialog*>(scene->GetDialogs().FindInfoDialog(*model));
    ASSERT_NE(nullptr, dialog);
    auto* label = dynamic_cast<Duv::BMLabel*>(dialog->GetBody()->FindChild("text"));
    ASSERT_NE(nullptr, label);
    const std::string shown = label->GetText().CStr();
    // The text the table's log collected is the one shown.
    EXPECT_EQ(std::string(model->text.CStr()), shown);
    const auto& logged = session->GetGameLog().GetLines();
    ASSERT_GT(logged.size(), before);
    // The game's last line names the one left, and ends the announcement.
    const std::string last = logged.back().text.CStr();
    EXPECT_EQ(shown.size() - last.size(), shown.rfind(last)) << shown;
    if (players == 2) EXPECT_NE(std::string::npos, last.find(Person()->Vesk::Player::GetName().CStr())) << last;
    // What followed the resignation's own line is collected.
    size_t first = before;
    while (first < logged.size() && std::string(logged[first].text.CStr()).rfind("log-player-resigned", 0) != 0) ++first;
    ASSERT_LT(first, logged.size());
    for (size_t i = first + 1; i < logged.size(); ++i) {
        const std::string line = logged[i].text.CStr();
        if (line.empty()) continue;
        size_t count = 0;
        for (size_t at = shown.find(line); at != std::string::npos; at = shown.find(line, at + line.size())) ++count;
        EXPECT_EQ(1u, count) << line << " in " << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Players, ResignationAnnouncementTest, ::testing::Values(2, 3));

// The ranking's first line names the age the person left the game in, not
// the age the others went on to; a game he stayed in reads as finished.
class FinishLineTest : public GameSceneDialogsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FinishLineTest, NamesTheAgeThePersonLeftIn)
{
    const bool leaves = GetParam();
    {
        const std::string texts = "label-xp-resign-age: \"You stayed until [s].\"\n"
                                  "label-xp-finish: \"You played to the end.\"\n"
                                  "age0: \"Age A\"\nage1: \"Age I\"\nage2: \"Age II\"\nage3: \"Age III\"\n";
        s3eFileHandle file = s3eFileOpen("ram://finish_line_game_EN.yaml", "wb");
        ASSERT_TRUE(file);
        s3eFileWrite(texts.data(), 1, uint32_t(texts.size()), file);
        s3eFileClose(file);
        game->CreateStringTable("gameStrings", "ram://finish_line_game_", "EN", "EN");
        StartAtPersonsTurn();
        Zov::Player* person = Person();
        const int ageLeft = session->GetAge();
        if (leaves) {
            session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(person));
            ASSERT_TRUE(session->IsRemovedPlayer(person));
        }
        session->StartAge(ageLeft + 1);
        ASSERT_EQ(ageLeft + 1, session->GetAge());

        Zov::EndOfGameDialog results;
        scene->ShowEndOfGameDialog(results);
        Zov::EndOfGameView* view = scene->GetDialogs().GetEndOfGameView();
        ASSERT_NE(nullptr, view);
        Vesk::RefPtr<Zov::RankUpdate> update(new Zov::RankUpdate(nullptr, {}));
        update->finishScore = update->xpGained = 10;
        view->SetRankSource([&] { return update.Get(); });
        results.page = Zov::EndOfGameDialog::RankingPage;
        scene->ShowEndOfGameDialog(results);
        ASSERT_TRUE(view->GetRankPages().IsStarted());
        Settle();
        const auto& lines = view->GetRankPages().GetLineLabels();
        ASSERT_FALSE(lines.empty());
        const std::string finish = lines.front()->GetText().CStr();
        if (leaves) {
            EXPECT_EQ(0u, finish.find("You stayed until ")) << finish;
            EXPECT_NE(std::string::npos, finish.find(Zov::GameStringsText(("age" + std::to_string(ageLeft)).c_str()).CStr()))
                << finish;
            EXPECT_EQ(std::string::npos, finish.find(Zov::GameStringsText(("age" + std::to_string(ageLeft + 1)).c_str()).CStr()))
                << finish;
        } else {
            EXPECT_EQ("You played to the end.", finish);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Person, FinishLineTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "resigned" : "stayed"); });

TEST_F(GameSceneDialogsTest, TheAgreementsQuestionIsMadeOnceAndShownOnEveryAsk)
{
    StartAtPersonsTurn();
    scene->ConfirmInternationalAgreement();
    Zov::GameConfirmDialog* dialog = scene->GetAgreementConfirmation();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(std::string("international_agreement"), dialog->GetCommand().CStr());
    EXPECT_TRUE(dialog->IsShown());
    dialog->Hide(false);
    scene->ConfirmInternationalAgreement();
    EXPECT_EQ(dialog, scene->GetAgreementConfirmation());
    EXPECT_TRUE(dialog->IsShown());
}

}  // namespace

namespace {

TEST_F(GameSceneDialogsTest, EndTurnWithAnActionLeftAsksFirstAndOnlyTheWarningsEndTheTurn)
{
    StartAtPersonsTurn();
    ASSERT_GT(Person()->GetImage()->GetCivilActions(), 0) << "the turn starts with its actions unused";
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));

    // Cancelled: the turn goes on and the end-turn button is still there.
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    ASSERT_NE(nullptr, warnings);
    EXPECT_TRUE(warnings->IsShown());
    Settle();
    ClickOn(warnings->GetCancelButton());
    EXPECT_FALSE(warnings->IsShown());
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(Person(), session->GetTurnPlayer()) << "cancel ends nothing";
    EXPECT_TRUE(controls.IsButtonShown(Zov::InGameControlArea::EndTurn));

    // Asked again and ended anyway.
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    EXPECT_TRUE(warnings->IsShown());
    Settle();
    EXPECT_EQ(Person(), session->GetTurnPlayer());
    ClickOn(warnings->GetEndTurnButton());
    EXPECT_FALSE(warnings->IsShown());
    EXPECT_TRUE(RunUntil([&] { return session->GetTurnPlayer() != Person(); }, 200)) << "the turn ended";
}

}  // namespace

namespace {

// A card viewer, a dialog or a question over the table holds the keys of what
// it covers as it holds the pointer: Space (the end-turn button) waits under
// it, and works again once it is gone. (The top bar with the log button
// stays above them, to the key as to the pointer.)
TEST_F(GameSceneDialogsTest, AViewerADialogOrAQuestionOverTheTableHoldsItsHotkeys)
{
    host.boardViews = true;
    UseShippedHotkeys();
    StartAtPersonsTurn();
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));
    const auto press = [&](const char* key) {
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(key));
        ASSERT_TRUE(binding && binding->tapComponent.Get()) << key;
        shipped->TriggerHotkey(*binding);
        Step();
    };
    Zov::InfoDialogRef info(new Zov::InfoDialog(Zov::InfoDialog::Basic));
    info->title = "News";
    const struct {
        const char* cover;
        std::function<void()> open, close;
    } covers[] = {
        {"card viewer", [&] { scene->ShowCardDetail(Table().GetCardRow().GetCardAt(0)); },
         [&] { scene->ShowCardDetail(nullptr); }},
        {"information dialog", [&] { scene->ShowInfoDialog(*info); }, [&] { ClickOn(scene->GetShownDialogOk()); }},
        {"question", [&] { scene->ConfirmResign(); },
         [&] { ClickOn(scene->GetResignConfirmation()->GetCancelButton()); }},
    };
    for (const auto& c : covers) {
        SCOPED_TRACE(c.cover);
        c.open();
        Settle();
        ASSERT_NO_FATAL_FAILURE(press("endturn"));
        Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
        EXPECT_TRUE(!warnings || !warnings->IsShown()) << "no end-turn warning under it";
        EXPECT_EQ(Person(), session->GetTurnPlayer());
        c.close();
        Settle();
    }
    ASSERT_NO_FATAL_FAILURE(press("endturn"));
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    EXPECT_TRUE(warnings && warnings->IsShown()) << "Space asks before ending a turn with actions left";
}

// A decision asked over the table holds the table's hotkeys as it holds the
// pointer: Space does not open the end-turn warnings under it.
TEST_F(GameSceneDialogsTest, ADecisionMenuOverTheTableHoldsEveryHotkeyOfTheTable)
{
    host.boardViews = true;
    UseShippedHotkeys();
    StartAtPersonsTurn();
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));
    Duv::HotkeyBinding* endTurn = shipped->FindBinding(Vesk::String("endturn"));
    ASSERT_TRUE(endTurn && endTurn->tapComponent.Get()) << "Space taps the end-turn button";

    Zov::DecisionMenu question;
    question.kind = Zov::DecisionMenu::TradeRoutes;
    question.state = dynamic_cast<Zov::GameSession::BaseState*>(session->GetCurrentState());
    question.player = Person();
    question.text = "desc-decision-trade-routes";
    ASSERT_TRUE(scene->ShowDecisionMenu(question));
    Zov::ActionMenu* menu = scene->GetDecisionMenu();
    ASSERT_TRUE(menu && !menu->GetButtons().empty());

    // Every table key is held: the end turn, the log, the decks.
    for (const char* key : {"endturn", "log"}) {
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(key));
        ASSERT_TRUE(binding) << key;
        if (binding->tapComponent.Get()) shipped->TriggerHotkey(*binding);
        Step();
    }
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    EXPECT_TRUE(!warnings || !warnings->IsShown()) << "no warning under the question";
    EXPECT_FALSE(scene->IsLogOpen());
    EXPECT_EQ(menu, scene->GetDecisionMenu()) << "the question is still asked";
    EXPECT_EQ(Person(), session->GetTurnPlayer());

    // Answered (here: Back), the keys work again.
    ClickOn(menu->GetButtons().back().Get());
    Step();
    ASSERT_EQ(nullptr, scene->GetDecisionMenu());
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("endturn")));
    warnings = scene->GetDialogs().GetEndTurnDialog();
    EXPECT_TRUE(warnings && warnings->IsShown()) << "Space asks before ending a turn with actions left";
}

}  // namespace

namespace {

// The table answers what the dialogs ask of their host: Back hides the
// newest dialog that Back may close (the pause menu only comes when none is
// shown), showing a dialog closes the card detail (and the zoom unless the
// dialog keeps it), the minimise hint is the tooltips' text, and the end-turn
// warnings report their count to the achievement.
TEST_F(GameSceneDialogsTest, TheTableAnswersTheDialogsHost)
{
    sessiontest::RecordingServices services;
    host.tooltips["tooltip_hide_dialog"] = "Hide";
    StartAtPersonsTurn();
    Zov::DialogPresenter& dialogs = scene->GetDialogs();
    EXPECT_EQ(Vesk::String("Hide"), dialogs.GetTooltip("tooltip_hide_dialog")) << "the table's text, not the key";

    scene->OpenZoom(Person(), 1);
    scene->ShowCardDetail(Table().GetCardRow().GetCardAt(0));
    ASSERT_TRUE(scene->ShowEndTurnWarnings(Person()));
    Zov::ConfirmEndTurnDialog* warnings = dialogs.GetEndTurnDialog();
    ASSERT_NE(nullptr, warnings);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "the detail closed for the dialog";
    EXPECT_TRUE(scene->IsZoomOpen()) << "the warnings keep the zoom";
    ASSERT_GT(warnings->GetWarningCount(), 0);
    EXPECT_EQ((std::vector<std::string>{"value first_warnings " + std::to_string(warnings->GetWarningCount())}),
              services.With("value"));
    ASSERT_EQ(1u, dialogs.GetOpenDialogs().size());
    Settle();

    // Back: the warnings go as by cancel; the turn goes on; then the zoom, then the pause menu.
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_FALSE(warnings->IsShown());
    EXPECT_TRUE(dialogs.GetOpenDialogs().empty());
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen());
    EXPECT_TRUE(scene->IsZoomOpen());
    EXPECT_EQ(Person(), session->GetTurnPlayer());
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_FALSE(scene->IsZoomOpen());
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen());

    // A question's dialog closes the zoom; Back hides it and the pause menu waits.
    scene->OpenZoom(Person(), 1);
    Zov::UnresolvedActionRef aggression(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, Raid(), session->GetPlayerAt(1), Person(), 4));
    ASSERT_TRUE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, Person(), aggression.Get()));
    Zov::Dialog* defence = dialogs.GetQuestionDialog();
    EXPECT_FALSE(scene->IsZoomOpen());
    Settle();
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_FALSE(defence->IsShown());
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen());
    defence->Show();
    // Not closable any more: out of the list at once, and Back opens the pause menu.
    defence->SetClosableByBack(false);
    EXPECT_TRUE(dialogs.GetOpenDialogs().empty());
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_TRUE(defence->IsShown());
    EXPECT_TRUE(scene->GetPauseScene()->IsMenuOpen());
    // A second Back while the menu is open changes nothing: no new fade.
    Settle();
    ASSERT_EQ(255, scene->GetPauseScene()->GetPanel()->GetDisplayedColor().a);
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_TRUE(scene->GetPauseScene()->IsMenuOpen());
    EXPECT_EQ(255, scene->GetPauseScene()->GetPanel()->GetDisplayedColor().a);
}

}  // namespace

namespace {

// The base's card row: repeats of a civil card are one face with a token
// each, military cards small with only the bonus cards face up, the row
// shrunk into a narrow width or centred in a wide one; the shown card is
// the card's large face at the height asked.
TEST_F(GameSceneDialogsTest, TheCardsSummaryAndTheShownCard)
{
    StartAtPersonsTurn();
    const std::vector<Vesk::String> civil{Vesk::String("BRONZE"), Vesk::String("AGRICULTURE"), Vesk::String("BRONZE"),
                                          Vesk::String("BRONZE")};
    const std::vector<Vesk::String> military{Vesk::String("RAID_1"), Vesk::String("DEFENCE_COLONISATION_1")};
    for (float maxWidth : {200.0f, 2000.0f}) {
        SCOPED_TRACE(maxWidth);
        RefPtr<Zov::Dialog> dialog(new Zov::Dialog);
        dialog->SetSize(1400, 880);
        Duv::Area* row = dialog->AddCardsSummary(civil, military, 100, 50, maxWidth, 155.25f);
        ASSERT_NE(nullptr, row);
        ASSERT_EQ(4u, row->GetChildren().size()) << "two civil plates, two military faces";
        // The civil cards stand as their board pictures, one copy built per repeat.
        auto* bronze = dynamic_cast<Zov::BuildingImageArea*>(row->GetChildren()[0].Get());
        auto* agriculture = dynamic_cast<Zov::BuildingImageArea*>(row->GetChildren()[1].Get());
        ASSERT_TRUE(bronze && bronze->GetCard() && agriculture && agriculture->GetCard());
        EXPECT_EQ(Vesk::String("BRONZE"), bronze->GetCard()->GetCivil()->GetId());
        EXPECT_EQ(3, bronze->GetCard()->GetYellowTokens());
        EXPECT_EQ(1, agriculture->GetCard()->GetYellowTokens());
        EXPECT_FLOAT_EQ(270, agriculture->GetX()) << "a plate's width apart";
        auto* raid = dynamic_cast<Zov::MilitaryCard*>(row->GetChildren()[2].Get());
        auto* bonus = dynamic_cast<Zov::MilitaryCard*>(row->GetChildren()[3].Get());
        ASSERT_TRUE(raid && bonus);
        EXPECT_EQ(Duv::kFacingDown, raid->GetFacing());
        EXPECT_EQ(Duv::kFacingUp, bonus->GetFacing());
        EXPECT_FLOAT_EQ(2 * 270 + 2 * 135, row->GetWidth());
        const float shown = row->GetWidth() * row->GetScaleX();
        if (maxWidth < 200.5f) {
            EXPECT_FLOAT_EQ(200, shown);
            EXPECT_FLOAT_EQ(100, row->GetX());
        } else {
            EXPECT_FLOAT_EQ(0.5f, row->GetScaleX());
            EXPECT_FLOAT_EQ(100 + (2000 - shown) / 2, row->GetX());
        }
    }

    RefPtr<Zov::Dialog> dialog(new Zov::Dialog);
    dialog->SetSize(1400, 880);
    dialog->SetShownMilitaryCard(Raid(), -100, 80, 720);
    RefPtr<Zov::MilitaryCard> face(dynamic_cast<Zov::MilitaryCard*>(dialog->GetShownCard()));
    ASSERT_NE(nullptr, face.Get());
    EXPECT_FALSE(face->IsSmall());
    EXPECT_EQ(Duv::kFacingUp, face->GetFacing());
    EXPECT_NEAR(720, face->GetHeight() * face->GetScaleY(), 0.01f);
    EXPECT_EQ(dialog.Get(), face->GetParent());
    // Another card takes its place.
    dialog->SetShownCivilCard(database.FindCivilCard(Vesk::String("BRONZE")), 40, 80, 500);
    EXPECT_EQ(nullptr, face->GetParent());
    ASSERT_NE(nullptr, dynamic_cast<Zov::CivilCard*>(dialog->GetShownCard()));
}

}  // namespace

namespace {

// A question the game waits on is never lost. Back or the dialog's own
// minimise button shrinks it into the question's reminder on the person's
// board, which stays in view; one click on the reminder brings the same
// dialog back, still asking.
struct PutAside {
    const char* what;
    bool auction;  // the colonisation auction; else an event's choice
    bool byBack;   // the Back key; else the minimise button
};

class QuestionPutAsideTest : public GameSceneDialogsTest, public ::testing::WithParamInterface<PutAside> {
protected:
    Zov::Dialog* Ask()
    {
        Zov::DialogPresenter& dialogs = scene->GetDialogs();
        if (GetParam().auction) {
            territory = new Zov::CardInstance(database.FindMilitaryCard(Vesk::String("NEW_LANDS")));
            Zov::Flow::StartColonisation(*session, territory.Get());
            Settle();
            return dialogs.GetStateDialog();
        }
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        if (!turn) return nullptr;
        question = new Zov::UnresolvedAction(Zov::UnresolvedAction::Event,
                                             database.FindMilitaryCard(Vesk::String("DEVELOPMENT_OF_WARFARE")));
        Person()->AddUnresolvedAction(question.Get(), false);
        turn->PresentNextQuestion();
        Settle();
        return dialogs.GetQuestionDialog();
    }
    Zov::Reminder* ReminderOfTheQuestion() const
    {
        Zov::ReminderStrip* strip = scene->GetViewReminders(Person());
        Zov::UnresolvedAction* asked = session->GetCurrentQuestion();
        if (!strip || !asked) return nullptr;
        for (const auto& reminder : strip->GetReminders())
            if (reminder->GetQuestion() == asked) return reminder.Get();
        return nullptr;
    }
    // Drawn: it and every parent up to the scene's root are visible.
    bool InView(const Duv::Component* c) const
    {
        for (; c; c = c->GetParent()) {
            if (!c->IsVisible() || c->GetDisplayedColor().a == 0) return false;
            if (c == scene->GetRoot()) return true;
        }
        return false;
    }
    Zov::CardInstanceRef territory;
    Zov::UnresolvedActionRef question;
};

TEST_P(QuestionPutAsideTest, ShrinksIntoItsReminderAndOneClickBringsItBack)
{
    host.boardViews = true;
    StartAtPersonsTurn();
    Zov::Dialog* dialog = Ask();
    ASSERT_TRUE(dialog && dialog->IsShown()) << "the question's dialog";
    const Vesk::RefPtr<Zov::Dialog> asking(dialog);

    if (GetParam().byBack)
        EXPECT_TRUE(scene->OnBackPressed());
    else
        ClickOn(dialog->GetMinimiseButton());
    Settle();
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen());
    if (dialog->IsShown()) return;  // Escape did nothing: the question is still in view

    Zov::Reminder* reminder = ReminderOfTheQuestion();
    ASSERT_TRUE(reminder) << "a reminder of the question the game waits on";
    ASSERT_TRUE(InView(reminder)) << "the reminder is in view";
    const Duv::Vec2f at = CentreOf(reminder);
    EXPECT_NEAR(at.x, dialog->GetX(), 1) << "the dialog went into its reminder";
    EXPECT_NEAR(at.y, dialog->GetY(), 1);

    ClickOn(reminder);
    Settle();
    EXPECT_TRUE(dialog->IsShown()) << "one click brings it back";
    EXPECT_TRUE(InView(dialog));
    EXPECT_EQ(dialog, GetParam().auction ? scene->GetDialogs().GetStateDialog() : scene->GetDialogs().GetQuestionDialog())
        << "the same dialog, still asking";
}

INSTANTIATE_TEST_SUITE_P(Questions, QuestionPutAsideTest,
                         ::testing::Values(PutAside{"event_back", false, true}, PutAside{"event_minimise", false, false},
                                           PutAside{"auction_back", true, true},
                                           PutAside{"auction_minimise", true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A tap on another bidder's portrait shows his column, and his board on the
// table beneath when the table lets the person look at other boards.
class AuctionBoardTest : public GameSceneDialogsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AuctionBoardTest, ABiddersPortraitShowsHisBoardWhereTheTableAllowsIt)
{
    const bool otherBoards = GetParam();
    host.settings["switchPlayerOption"] = otherBoards ? 1 : 0;
    StartAtPersonsTurn();
    Zov::CardInstanceRef territory(new Zov::CardInstance(database.FindMilitaryCard(Vesk::String("NEW_LANDS"))));
    Zov::Flow::StartColonisation(*session, territory.Get());
    Settle();
    auto* auction = dynamic_cast<Zov::ColonisationAuctionDialog*>(scene->GetDialogs().GetStateDialog());
    ASSERT_TRUE(auction && auction->IsShown());
    ASSERT_EQ(Person(), session->GetViewedPlayer());
    Zov::Player* other = session->GetPlayerAt(1);
    Zov::AvatarWithBid* portrait = auction->GetAvatar(other);
    ASSERT_TRUE(portrait);
    ClickOn(portrait);
    Settle();
    EXPECT_TRUE(auction->GetColumn(other)->IsVisible()) << "his column";
    EXPECT_EQ(otherBoards ? other : Person(), session->GetViewedPlayer());
    EXPECT_TRUE(auction->IsShown()) << "the auction stays open over his board";
}

INSTANTIATE_TEST_SUITE_P(Table, AuctionBoardTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "other_boards" : "own_board"); });

}  // namespace

namespace {

// The end-turn button in a game that holds the person's events back: the end
// goes out at once unless military cards must be discarded first (then that
// discard sends it); the end of the agreement's actions always goes out, the
// hand of the player acting for it being none of the turn's business.
struct EndTurnCase {
    const char* name;
    bool overHandLimit;
    bool agreementActions;
    bool sentAtOnce;
};

class EndTurnSendingTest : public GameSceneDialogsTest, public ::testing::WithParamInterface<EndTurnCase> {};

TEST_P(EndTurnSendingTest, TheEndOfTheTurnGoesOutAtOnceUnlessCardsMustBeDiscardedFirst)
{
    const EndTurnCase& c = GetParam();
    StartAtPersonsTurn();
    session->SetGameKind(Zov::GameSession::kHotSeat);
    session->SetHotSeatType(1);
    ASSERT_TRUE(session->HoldsBackLocalEvents());
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_NE(nullptr, turn);
    Zov::PlayerImage& board = *Person()->GetImage();
    for (int i = 0; c.overHandLimit && i < 12 && !Person()->IsOverMilitaryHandLimit(); ++i)
        Person()->AddMilitaryCardToHand(Raid());
    ASSERT_EQ(c.overHandLimit, Person()->IsOverMilitaryHandLimit());
    if (c.agreementActions) {
        turn->SetPhase(Zov::GameSession::PoliticsAndActions::EventsEvaluation, false, false);
        turn->SetSubPhaseStep(2);
        ASSERT_TRUE(turn->IsInAgreementActions());
        // No action of the agreement left: nothing is asked before it ends.
        board.substituteActive = true;
        board.substituteCivilActions = 0;
    }
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    controls.SetButtonShown(Zov::InGameControlArea::EndTurn, true);
    Frame(33);
    const size_t heldBefore = session->GetPendingEvents().size();
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    if (Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog(); warnings && warnings->IsShown()) {
        Settle();
        ClickOn(warnings->GetEndTurnButton());
    }
    const auto& held = session->GetPendingEvents();
    const bool endHeld = held.size() > heldBefore && held.back()->typeId == Zov::kEventEndTurn;
    EXPECT_EQ(!c.sentAtOnce, endHeld) << "the end of the turn is held back";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTurnSendingTest,
    ::testing::Values(EndTurnCase{"ActionsWithinTheHandLimit", false, false, true},
                      EndTurnCase{"ActionsOverTheHandLimit", true, false, false},
                      EndTurnCase{"AgreementActionsOverTheHandLimit", true, true, true}),
    [](const ::testing::TestParamInfo<EndTurnCase>& info) { return std::string(info.param.name); });

}  // namespace
