// The table scene over a running game: the parts' places at the design size
// after the set-up, the deck counters following the deals, the dialogs and
// the event card's OK button answered with taps, the table as the session's
// presenter through a game played to the start of age I.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "game/session/rules/checks/Inconsistency.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/session/InfoDialog.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/table/input/ControlArea.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/scene/TableParts.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/InitGameState.h"
#include "game/table/scene/TableNotification.h"
#include "game/table/widgets/Label.h"
#include "game/table/views/panels/TimerInfo.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "engine/app/text/Text.h"
#include "framework/ui/scroll/LogArea.h"
#include "framework/app/report/BugReportWindow.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/ui/widgets/UITextButton.h"
#include "tests/game/session/GameSessionFixture.h"
#include "game/table/dialogs/PauseScene.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;

std::string Rect(Duv::Component* c)
{
    if (!c) return "missing";
    const float w = c->GetDisplayed().width, h = c->GetDisplayed().height;
    const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0), b = c->DisplayedLocalToWorld(w, h);
    return uitest::Num(std::min(a.x, b.x)) + "," + uitest::Num(std::min(a.y, b.y)) + " " +
           uitest::Num(std::max(a.x, b.x)) + "," + uitest::Num(std::max(a.y, b.y));
}

TEST_F(GameSceneTest, TheTableIsLaidOutOnTheDesignScreenAfterTheSetUp)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    EXPECT_EQ(scene.Get(), game->GetRootScene());
    EXPECT_EQ(&session->GetPresenter(), static_cast<Zov::SessionPresenter*>(scene.Get()));
    EXPECT_TRUE(scene->IsKindOf(Zov::kGameSceneTypeName));
    EXPECT_TRUE(scene->IsKindOf(Duv::kSceneTypeName));
    // World rectangles at UI scale 1: the card row at its scale below the top
    // bar, its thirteen slots, the decks on their holders beside it (the
    // civil deck 60 left of the row's right edge, the military deck 160
    // left of it, the event decks from the row's left edge), the top bar
    // with its line, log button and title, the log under the top bar.
    const struct {
        const char* name;
        const char* rect;
    } parts[] = {
        {"table", "0,0 2048,1536"},
        {"cardRow", "20,103 1751,319.6"},
        {"rowSlot0", "33.99,121 155.8,301.5"},
        {"rowSlot12", "1615,121 1737,301.5"},
        {"deckHolder0", "1624,348.1 1758,447"},
        {"deckHolder1", "1524,348.1 1658,447"},
        {"deckHolder2", "133,348.1 267,447"},
        {"deckHolder3", "12.95,348.1 147,447"},
        {"deckCounter0", "1645,417.6 1705,477.6"},
        {"eventBoard", "2148,1036 2468,1196"},
        {"topBar", "0,0 2048,83"},
        {"topBarLine", "0,83 2048,85"},
        {"logButton", "5,4 80,79"},
        {"title", "110,0 1929,83"},
        {"timer", "1674,0 1949,83"},  // left of the pause menu's button
        {"logBackground", "0,83 1365,1389"},
        {"log", "0,83 1365,1379"},
        {"controlArea", "1664,1246 2048,1536"},
        {"actionSlots", "1848,1106 2048,1256"},
        {"playerArea0", "0,519.6 2048,1536"},
        {"invisibleDeck", "-400,120 -200,320"},
        {"hiddenDeck3", "-400,-400 -200,-200"},
    };
    for (const auto& part : parts) EXPECT_EQ(part.rect, Rect(Find(part.name))) << part.name;
    // Only the person's board shows; the log waits behind its button.
    EXPECT_TRUE(Find("playerArea0")->IsVisible());
    EXPECT_FALSE(Find("playerArea1")->IsVisible());
    EXPECT_FALSE(Find("log")->IsVisible());
    // The log's lines are the rules' mark-up (the players' colours), in the
    // table's font, one step in from the edge.
    auto* log = dynamic_cast<Duv::LogArea*>(Find("log"));
    ASSERT_TRUE(log && log->GetItemCount() > 0);
    Duv::BMLabel* line = nullptr;
    for (int i = 0; i < log->GetItemCount() && !line; ++i) {
        auto* label = dynamic_cast<Duv::BMLabel*>(log->GetItem(i)->GetContent());
        if (label && std::string(label->GetText().CStr()).find("<div") != std::string::npos) line = label;
    }
    ASSERT_TRUE(line) << "a line in a player's colour";
    EXPECT_TRUE(line->GetTextObject().IsMarkup());
    EXPECT_FLOAT_EQ(40, log->GetItem(0)->GetContent()->GetX()) << "one indent step";
    EXPECT_FLOAT_EQ(1296 - 30, log->GetVisibleLength()) << "the newest line stands 30 above the log's end";
    EXPECT_EQ(Person(), scene->GetLocalPlayer());
    // Layers: the row above the boards, the bar and the log above everything.
    EXPECT_EQ(3, Find("cardRow")->GetCurrentLayer(0));
    EXPECT_EQ(2, Find("playerArea0")->GetCurrentLayer(0));
    EXPECT_EQ(7, Find("topBar")->GetCurrentLayer(0));
    EXPECT_EQ(std::vector<std::string>{"IG"}, host.analytics);
}

// The chat button takes the top left corner when the game has one (friend
// list on, an online account, no tutorial): the log button stands beside it
// and the title gives up the room. Without it the log button has the corner.
TEST_F(GameSceneTest, TheLogButtonMakesRoomForTheChatButtonOnlyWhenTheTableHasOne)
{
    for (const bool chat : {true, false}) {
        SCOPED_TRACE(chat ? "with the chat button" : "without");
        host.friendsButton = chat;
        host.friendsButtons = host.localGameReports = 0;
        StartGame();
        Frame(0);
        EXPECT_EQ(chat ? 1 : 0, host.friendsButtons);
        EXPECT_EQ(chat ? "153,4 228,79" : "5,4 80,79", Rect(Find("logButton")));
        EXPECT_EQ(chat ? "258,0 1929,83" : "110,0 1929,83", Rect(Find("title")));
        EXPECT_EQ(1, host.localGameReports) << "a game of this machine is told to the account's friends";
        session->SetPresenter(nullptr);
        session->Deactivate();
        game->SetRootScene(nullptr);
        Frame(0);
        session.Reset();
        config = new Zov::SessionConfig();
    }
}

TEST_F(GameSceneTest, TheRowAndHandsShowTheModelsCardsAndTheCountersFollowTheDecks)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frames(40, 33);  // the counters count at 30 ms a card
    Zov::CardViews& views = scene->GetCardViews();
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        EXPECT_EQ(card ? views.FindCardView(card) : nullptr, scene->GetRowSlot(i)->GetCard()) << "position " << i;
    }
    const struct {
        int slot;
        Zov::DeckModel* model;
    } decks[] = {{Zov::GameScene::CivilSlot, &Table().GetCivilDeck()},
                 {Zov::GameScene::MilitarySlot, &Table().GetMilitaryDeck()},
                 {Zov::GameScene::CurrentEventsSlot, &Table().GetEventBoard().GetCurrentDeck()},
                 {Zov::GameScene::FutureEventsSlot, &Table().GetEventBoard().GetFutureDeck()}};
    for (const auto& d : decks) {
        SCOPED_TRACE(d.slot);
        ASSERT_NE(nullptr, scene->GetDeckInSlot(d.slot));
        EXPECT_EQ(d.model->GetCardCount(), scene->GetDeckInSlot(d.slot)->GetCardCount());
        EXPECT_EQ(d.model->GetCardCount(), scene->GetDeckCounter(d.slot)->GetTarget());
        EXPECT_FLOAT_EQ(float(d.model->GetCardCount()), scene->GetDeckCounter(d.slot)->GetShownValue());
    }
    EXPECT_EQ(nullptr, scene->GetDeckCounter(Zov::GameScene::FarrowgateSlot));

    // A take moves the card from its slot into the person's hand; the end of
    // the round refills the row from the civil deck (here the last age A
    // cards, then the age I deck comes) and the counter follows.
    PlayPersonsTurn();
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frames(40, 33);
    Duv::PlayerHand* hand = scene->GetHand(Person(), false);
    ASSERT_EQ(Table().GetHand(0).GetCivilCards().size(), size_t(hand->GetCardCount()));
    EXPECT_GT(hand->GetCardCount(), 0);
    EXPECT_FLOAT_EQ(float(Table().GetCivilDeck().GetCardCount()),
                    scene->GetDeckCounter(Zov::GameScene::CivilSlot)->GetShownValue());
}

// Each deck's cards lie a little right of and above the ones beneath, the
// event decks' further apart. The mixed card set's extra pile of wonder and
// leader backs stands right of the military deck and has no counter.
TEST_F(GameSceneTest, TheDecksStackByTheirKindAndTheMixedSetsPileShowsItsBacks)
{
    config->cardSet = 3;
    StartGame();
    Frame(0);
    const struct {
        int slot;
        float stepX, stepY;
    } decks[] = {{Zov::GameScene::CivilSlot, -0.15f, 0.4f},
                 {Zov::GameScene::MilitarySlot, -0.15f, 0.4f},
                 {Zov::GameScene::CurrentEventsSlot, -0.75f, 2.0f},
                 {Zov::GameScene::FutureEventsSlot, -0.75f, 2.0f},
                 {Zov::GameScene::FarrowgateSlot, -0.15f, 0.4f}};
    for (const auto& d : decks) {
        SCOPED_TRACE(d.slot);
        Duv::CardDeck* deck = scene->GetDeckInSlot(d.slot);
        ASSERT_NE(nullptr, deck);
        EXPECT_FLOAT_EQ(d.stepX, deck->GetStepX());
        EXPECT_FLOAT_EQ(d.stepY, deck->GetStepY());
        if (deck->GetCardCount() < 2) continue;
        // The top card lies right of and above the bottom one by the steps.
        const Duv::Card* bottom = deck->GetCard(0);
        const Duv::Card* top = deck->GetTopCard();
        const float n = float(deck->GetCardCount() - 1);
        EXPECT_NEAR(-d.stepX * n, top->GetX() - bottom->GetX(), 0.01f);
        EXPECT_NEAR(-d.stepY * n, top->GetY() - bottom->GetY(), 0.01f);
    }
    Duv::CardDeck* pile = scene->GetDeckInSlot(Zov::GameScene::FarrowgateSlot);
    ASSERT_EQ(48, pile->GetCardCount());
    EXPECT_EQ(nullptr, scene->GetDeckCounter(Zov::GameScene::FarrowgateSlot));
    EXPECT_TRUE(pile->IsVisible() && scene->GetDeckHolder(Zov::GameScene::FarrowgateSlot)->IsVisible());
    EXPECT_GT(scene->GetDeckHolder(Zov::GameScene::FarrowgateSlot)->GetX(),
              scene->GetDeckHolder(Zov::GameScene::MilitarySlot)->GetX());
}

// The table's off-screen decks hide the cards they take and show the cards
// they give up, at either end.
TEST_F(GameSceneTest, TheSpareDeckHidesWhatItTakesAndShowsWhatItGives)
{
    StartGame();
    Zov::InvisibleDeck* spare = scene->GetSpareDeck();
    ASSERT_NE(nullptr, spare);
    const int before = spare->GetCardCount();
    Vesk::RefPtr<Duv::Card> top(new Duv::Card()), bottom(new Duv::Card());
    spare->AddCardHidden(top);
    spare->AddCardAtBottomHidden(bottom);
    EXPECT_EQ(before + 2, spare->GetCardCount());
    EXPECT_EQ(top.Get(), spare->GetTopCard());
    EXPECT_EQ(0, spare->IndexOf(bottom));
    EXPECT_FALSE(top->IsVisible());
    EXPECT_FALSE(bottom->IsVisible());
    for (Duv::Card* card : {top.Get(), bottom.Get()}) {
        Vesk::RefPtr<Duv::Card> given = spare->RemoveCardShown(card);
        EXPECT_EQ(card, given.Get());
        EXPECT_TRUE(card->IsVisible());
        EXPECT_LT(spare->IndexOf(card), 0);
    }
    EXPECT_EQ(before, spare->GetCardCount());
}

// A player who leaves takes his seat with him: the others' hands and boards
// follow the models of their new seats, and nothing holds the old seat's.
TEST_F(GameSceneTest, AfterAPlayerLeavesTheOthersHandsFollowTheirNewSeats)
{
    host.boardViews = true;
    StartGame(4);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::Player* leaving = session->GetPlayerAt(1);
    Zov::Player* last = session->GetPlayerAt(3);
    session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(leaving));
    ASSERT_EQ(3, session->GetPlayerCount());
    ASSERT_EQ(2, last->GetSeatIndex()) << "the last player moved up";
    // The game goes on: the hands change through the notices of the new seats.
    for (int turn = 0; turn < 2; ++turn) {
        PlayPersonsTurn();
        ASSERT_TRUE(RunUntilPersonActs(answers, true));
    }
    Frames(40, 33);
    for (int seat = 0; seat < session->GetPlayerCount(); ++seat) {
        SCOPED_TRACE(seat);
        Zov::Player* player = session->GetPlayerAt(seat);
        for (bool military : {false, true}) {
            const auto& model = military ? Table().GetHand(seat).GetMilitaryCards() : Table().GetHand(seat).GetCivilCards();
            Duv::PlayerHand* shown = scene->GetHand(player, military);
            ASSERT_TRUE(shown);
            EXPECT_EQ(model.size(), size_t(shown->GetCardCount())) << (military ? "military" : "civil");
        }
    }
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

TEST_F(GameSceneTest, AGamePlayedThroughAgeOneSwapsTheDecksAndShowsTheEndOfEachAge)
{
    StartGame();
    Answers answers;
    int countedFrames = 0, counterMismatches = 0;
    bool wasStale = false;
    bool ageOneChecked = false;
    auto checkAgeOneTable = [&] {
        // The age I decks stand in the civil and military places, counted.
        EXPECT_EQ(scene->GetCivilDeckOfAge(1), scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
        EXPECT_EQ(scene->GetMilitaryDeckOfAge(1), scene->GetDeckInSlot(Zov::GameScene::MilitarySlot));
        EXPECT_EQ(Table().GetInvisibleDeck().GetCardCount(), scene->GetInvisibleDeck()->GetCardCount())
            << "what was left of age A left the game";
        EXPECT_FALSE(scene->GetCivilDeckOfAge(0)->GetParent() && scene->GetCivilDeckOfAge(0)->GetParent()->GetParent())
            << "the old deck's holder left the table";
        ASSERT_FALSE(host.music.empty());
        EXPECT_EQ(3, host.music.back()) << "the music of age I";
    };
    const bool reached = RunUntil(
        [&] {
            if (session->GetAge() >= 2 && !scene->GetShownDialogView() && !answers.dialogKinds.empty() &&
                answers.dialogKinds.back() == Zov::InfoDialog::EndOfAge)
                return true;
            if (session->GetAge() == 1 && !ageOneChecked && !scene->GetShownDialogView()) {
                checkAgeOneTable();
                ageOneChecked = true;
            }
            // The counter counts toward its deck's size from the frame after a deal on.
            if (Duv::AnimNumLabel* civil = scene->GetDeckCounter(Zov::GameScene::CivilSlot)) {
                ++countedFrames;
                const bool stale = civil->GetTarget() != scene->GetDeckInSlot(Zov::GameScene::CivilSlot)->GetCardCount();
                if (stale && wasStale) ++counterMismatches;
                wasStale = stale;
            }
            Answer(answers, true);
            return false;
        },
        20000);
    ASSERT_TRUE(reached) << "age " << session->GetAge() << ", state " << session->GetCurrentState()->GetTypeName();
    EXPECT_TRUE(ageOneChecked);
    EXPECT_GE(answers.turns, 4);
    EXPECT_EQ(2, std::count(answers.dialogKinds.begin(), answers.dialogKinds.end(), int(Zov::InfoDialog::EndOfAge)))
        << "the ends of age A and of age I, each closed by a click";
    // The end of age I shows the lines its rules logged, as the table's log collected them.
    const std::string ageEnd = answers.dialogTexts.back();
    EXPECT_EQ(0u, ageEnd.find("log-age-yellow-tokens<br />")) << ageEnd;
    EXPECT_EQ(std::string::npos, ageEnd.find("log-age-2")) << "the heading stays out: " << ageEnd;
    EXPECT_GT(countedFrames, 100);
    EXPECT_EQ(0, counterMismatches);
    Frames(60, 33);
    EXPECT_EQ(scene->GetCivilDeckOfAge(2), scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
    EXPECT_EQ(scene->GetMilitaryDeckOfAge(2), scene->GetDeckInSlot(Zov::GameScene::MilitarySlot));
    EXPECT_EQ(Table().GetCivilDeck().GetCardCount(), scene->GetCivilDeck()->GetCardCount());
    EXPECT_FLOAT_EQ(float(Table().GetCivilDeck().GetCardCount()),
                    scene->GetDeckCounter(Zov::GameScene::CivilSlot)->GetShownValue());
    EXPECT_EQ(Table().GetDeck(1).GetCardCount(), scene->GetDeck(1)->GetCardCount())
        << "age I's military leftovers were put aside";
    EXPECT_EQ(4, host.music.back()) << "the music of age II";
    // The log shows what the game log holds.
    EXPECT_EQ(session->GetGameLog().GetLineCount(), scene->GetLog()->GetLineCount());
    EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "no soft assertion on the way";
}

TEST_F(GameSceneTest, SwitchesOfTheShownBoardFollowTheOptionTheForceAndTheHold)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::Player* bob = session->GetPlayerAt(1);
    Zov::Player* cid = session->GetPlayerAt(2);
    // Without the user's option only a forced switch or one to the person shows another board.
    scene->SwitchToPlayer(bob, false);
    EXPECT_EQ(Person(), scene->GetLocalPlayer());
    scene->SwitchToPlayer(bob, true);
    EXPECT_EQ(bob, scene->GetLocalPlayer());
    EXPECT_TRUE(Find("playerArea1")->IsVisible());
    EXPECT_FALSE(Find("playerArea0")->IsVisible());
    scene->SwitchToPlayer(Person(), false);
    EXPECT_EQ(Person(), scene->GetLocalPlayer());

    // During a hold the last request wins when it runs out.
    scene->HoldTableView(1500);
    scene->SwitchToPlayer(bob, true);
    scene->SwitchToPlayer(cid, true);
    EXPECT_EQ(Person(), scene->GetLocalPlayer());
    EXPECT_TRUE(scene->IsShownPlayer(cid)) << "the held player counts as shown";
    EXPECT_FALSE(scene->IsShownPlayer(Person()));
    host.settings["switchPlayerOption"] = 1;
    Frames(30, 33);
    EXPECT_EQ(Person(), scene->GetLocalPlayer()) << "not yet";
    Frames(20, 33);
    EXPECT_EQ(cid, scene->GetLocalPlayer()) << "the held switch, allowed by the option";
    EXPECT_FALSE(scene->IsShownPlayer(bob));
}

TEST_F(GameSceneTest, ATutorialTableBringsItsPartsInOneByOne)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // A tutorial table over the same game: its decks start out of sight.
    RefPtr<Zov::GameScene> tutorial(new Zov::GameScene(*session, true));
    tutorial->Build();
    tutorial->Update(0);
    Duv::Area* civilHolder = tutorial->GetDeckHolder(Zov::GameScene::CivilSlot);
    ASSERT_NE(nullptr, civilHolder);
    EXPECT_FLOAT_EQ(2500, civilHolder->GetX());
    EXPECT_FALSE(civilHolder->IsVisible());
    EXPECT_FALSE(tutorial->GetDeckCounter(Zov::GameScene::CivilSlot)->IsVisible());
    EXPECT_FALSE(tutorial->GetDeckHolder(Zov::GameScene::MilitarySlot)->IsVisible());
    EXPECT_FALSE(tutorial->GetDeckHolder(Zov::GameScene::CurrentEventsSlot)->IsVisible());
    EXPECT_TRUE(scene->GetDeckHolder(Zov::GameScene::CivilSlot)->IsVisible()) << "the game's own table shows them";

    const float rowBottom = tutorial->GetCardRowExtent();
    const struct {
        const char* what;
        std::function<void()> step;
        std::function<bool()> shown;
    } steps[] = {
        {"civil deck at its place whatever the row's width",
         [&] { tutorial->SetCivilDeckShown(true, false); },
         [&] { return civilHolder->IsVisible() && civilHolder->GetX() == 1680 && tutorial->GetCivilDeck()->IsVisible(); }},
        {"military deck with its counter",
         [&] { tutorial->SetMilitaryDeckShown(true, false); },
         [&] {
             return tutorial->GetDeckHolder(Zov::GameScene::MilitarySlot)->IsVisible() &&
                    tutorial->GetDeckCounter(Zov::GameScene::MilitarySlot)->IsVisible();
         }},
        {"event decks and the board",
         [&] { tutorial->SetEventDecksShown(true, true); },
         [&] {
             return tutorial->GetEventBoard()->IsVisible() &&
                    tutorial->GetDeckHolder(Zov::GameScene::FutureEventsSlot)->IsVisible();
         }},
        {"nation ratings just below the row",
         [&] { tutorial->SetNationRatingsShown(true, false); },
         [&] {
             return tutorial->GetNationRatings()->IsVisible() &&
                    tutorial->GetNationRatings()->GetY() == rowBottom + 10;
         }},
        {"the log button back at its place",
         [&] { tutorial->SetLogButtonShown(true, false); },
         [&] { return tutorial->GetLogButton()->IsVisible() && tutorial->GetLogButton()->GetY() == 41.5f; }},
        {"the military part of the action slots slid in",
         [&] { tutorial->SetActionSlotsSecondPartShown(true, false); },
         [&] {
             Duv::Component* part = tutorial->GetActionSlots()->GetPart(1);
             return tutorial->GetActionSlots()->IsPartShown(1) && part->IsVisible() && part->GetY() == 0;
         }},
    };
    for (const auto& step : steps) {
        step.step();
        EXPECT_TRUE(step.shown()) << step.what;
    }

    // Hiding again: the civil deck leaves to the right, the ratings tuck
    // behind the row, a part slid out stays invisible at y = its width.
    tutorial->SetCivilDeckShown(false, false);
    EXPECT_FLOAT_EQ(2500, civilHolder->GetX());
    EXPECT_FALSE(civilHolder->IsVisible());
    tutorial->SetNationRatingsShown(false, false);
    EXPECT_FLOAT_EQ(rowBottom - tutorial->GetNationRatings()->GetHeight() - 30, tutorial->GetNationRatings()->GetY());
    tutorial->SetLogButtonShown(false, false);
    EXPECT_FLOAT_EQ(-75 - 41.5f, tutorial->GetLogButton()->GetY());
    EXPECT_FALSE(tutorial->GetLogButton()->IsVisible());
    Duv::Component* civilPart = tutorial->GetActionSlots()->GetPart(0);
    tutorial->SetActionSlotsFirstPartShown(false, false);
    EXPECT_FALSE(civilPart->IsVisible());
    EXPECT_FLOAT_EQ(civilPart->GetWidth(), civilPart->GetY());
    EXPECT_FALSE(tutorial->GetActionSlots()->IsPartShown(0));
    tutorial.Reset();
}

TEST_F(GameSceneTest, UndoRedoAndEndTurnAreOfferedExactlyWhenTheSessionAllowsThemAndWorkByClicks)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    using Id = Zov::InGameControlArea::ButtonId;
    auto offered = [&] {
        std::string s;
        for (int id : {Id::Undo, Id::Redo, Id::EndTurn, Id::PassPolitics, Id::Confirm}) {
            s += controls.IsButtonShown(id) ? (controls.IsButtonEnabled(id) ? "+" : "o") : "-";
        }
        return s;
    };
    // Undo, redo, end turn, skip politics, confirm: nothing to undo yet.
    EXPECT_EQ("oo+--", offered());

    const size_t handBefore = Table().GetHand(0).GetCivilCards().size();
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (!card || !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
        break;
    }
    ASSERT_EQ(handBefore + 1, Table().GetHand(0).GetCivilCards().size());
    Frame(0);
    EXPECT_EQ("+o+--", offered()) << "the take can be undone";

    ClickOn(controls.GetButton(Id::Undo));
    Step();
    EXPECT_EQ(handBefore, Table().GetHand(0).GetCivilCards().size()) << "the click undid the take";
    EXPECT_EQ("o++--", offered());
    EXPECT_EQ(Zov::Button::Disabled, controls.GetButton(Id::Undo)->GetVisualState()) << "nothing left to undo";

    ClickOn(controls.GetButton(Id::Redo));
    Step();
    EXPECT_EQ(handBefore + 1, Table().GetHand(0).GetCivilCards().size()) << "the click redid it";
    EXPECT_EQ("+o+--", offered());

    // A click on a disabled button is taken and does nothing.
    ClickOn(controls.GetButton(Id::Redo));
    Step();
    EXPECT_EQ(handBefore + 1, Table().GetHand(0).GetCivilCards().size());

    ClickOn(controls.GetButton(Id::EndTurn));
    EXPECT_TRUE(RunUntil([&] {
        Answer(answers, false);
        return session->GetTurnPlayer() != Person();
    })) << "the click ended the turn";
    Frame(0);
    EXPECT_EQ("-----", offered()) << "nothing is offered while the computer players act";
}

TEST_F(GameSceneTest, TheResignConfirmationAnsweredNoKeepsTheGameAndYesGivesItUp)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    host.analytics.clear();
    scene->ConfirmResign();
    Zov::GameConfirmDialog* confirmation = scene->GetResignConfirmation();
    ASSERT_NE(nullptr, confirmation);
    EXPECT_EQ(std::string("resign"), scene->GetResignTag().CStr());
    EXPECT_EQ(std::string("resign-confirmation-custom"), confirmation->GetTextLabel()->GetText().CStr());
    Step();  // a refresh of the table keeps it up
    for (int i = 0; i < 30; ++i) Frame(33);  // it grows out of the table

    // A click beside its buttons is taken by it and changes nothing.
    Click(confirmation->GetX(), confirmation->GetY());
    ASSERT_EQ(confirmation, scene->GetResignConfirmation());
    for (int i = 0; i < 15; ++i) Frame(33);  // no double tap of the two clicks
    ClickOn(confirmation->GetCancelButton());
    EXPECT_EQ(nullptr, scene->GetResignConfirmation());
    EXPECT_EQ(0, host.abandoned);
    EXPECT_EQ((std::vector<std::string>{"PMRESRES", "PMRESRESN"}), host.analytics);
    EXPECT_TRUE(PersonToAct()) << "the game goes on";

    scene->ConfirmResign();
    for (int i = 0; i < 30; ++i) Frame(33);
    ClickOn(scene->GetResignConfirmation()->GetConfirmButton());
    EXPECT_EQ(nullptr, scene->GetResignConfirmation());
    EXPECT_EQ(1, host.abandoned) << "a game against the computer is given up, not resigned seat by seat";
    EXPECT_EQ((std::vector<std::string>{"PMRESRES", "PMRESRESN", "PMRESRES", "PMRESRESY"}), host.analytics);
}

// The report reads as lines of text: its line breaks break the lines, the
// names it quotes show as they are.
TEST_F(GameSceneTest, TheConsistencyReportShowsItsLinesAndItsButtonOpensTheBugReport)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    EXPECT_FALSE(scene->GetConsistencyLabel()->IsVisible()) << "a consistent game shows no report";
    EXPECT_FALSE(scene->GetReportButton()->IsVisible());

    const Vesk::String report = Zov::BuildConsistencyReport(
        "Player <font color=red>Ann</font> - civil hand size inconsistency (2 vs 3) <br />", 2, 0, "a<br />b");
    scene->ShowConsistencyReport(report);
    Duv::BMLabel* label = scene->GetConsistencyLabel();
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(label->GetTextObject().IsMarkup());
    const std::string shown = label->GetText().CStr();
    EXPECT_EQ(std::string::npos, shown.find("&lt;br")) << "no mark-up shows: " << shown;
    EXPECT_NE(std::string::npos, shown.find("FAILED: <br />Hand: ")) << "a line break breaks the line: " << shown;
    EXPECT_NE(std::string::npos, shown.find("&lt;font color=red&gt;Ann")) << "a name stands as it is: " << shown;
    ASSERT_TRUE(scene->GetReportButton()->IsVisible());
    host.analytics.clear();
    ClickOn(scene->GetReportButton());
    Frame(0);
    auto* reportScene = dynamic_cast<Duv::UIWindowScene*>(game->FindScene(Duv::kUIWindowSceneTypeName));
    ASSERT_NE(nullptr, reportScene) << "the bug report window opened over the table";
    EXPECT_TRUE(reportScene->GetWindow()->IsKindOf(Duv::kBugReportWindowTypeName));
    EXPECT_EQ(std::vector<std::string>{"BR"}, host.analytics);
    game->RemoveScene(reportScene);
    Frame(0);

    scene->ShowConsistencyReport("");
    EXPECT_FALSE(scene->GetConsistencyLabel()->IsVisible()) << "a later consistent refresh hides it again";
    EXPECT_FALSE(scene->GetReportButton()->IsVisible());
}

// The top bar writes names in their players' colours: each shade reads on the bar's beige (4.5:1) and
// stays a colour of its own, whether the hint comes with the names' dark shades or their own.
TEST_F(GameSceneTest, TheHintBarShowsEveryPlayersNameInAShadeThatReadsOnIt)
{
    // Relative luminance of an sRGB colour, packed 0xrrggbb.
    auto luminance = [](unsigned rgb) {
        auto linear = [](unsigned c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((rgb >> 16) & 255) + 0.7152 * linear((rgb >> 8) & 255) + 0.0722 * linear(rgb & 255);
    };
    StartGame(4);
    const Duv::Color4 bar = scene->GetHintBar()->GetAreaColor();
    const double ground = luminance(unsigned(bar.r) << 16 | unsigned(bar.g) << 8 | bar.b);
    std::set<std::string> darkShades;
    for (bool darkened : {true, false}) {
        std::set<std::string> shades;
        for (Zov::Player* player : session->GetPlayers()) {
            const Vesk::String name = player->GetName() + " is on turn";
            scene->ShowHint(darkened ? Zov::DarkenPlayerColors(name) : name);
            const std::string shown = scene->GetTitleLabel()->GetText().CStr();
            SCOPED_TRACE(shown);
            const size_t at = shown.find("color='");
            ASSERT_NE(std::string::npos, at);
            const std::string hex = shown.substr(at + 7, 6);
            const double text = luminance(unsigned(std::stoul(hex, nullptr, 16)));
            EXPECT_GE((std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05), 4.5) << hex;
            shades.insert(hex);
        }
        EXPECT_EQ(4u, shades.size()) << "each player keeps a colour of his own";
        if (darkened) darkShades = shades;
        else EXPECT_EQ(darkShades, shades) << "the same shades either way";
    }
}

TEST_F(GameSceneTest, TheTipTheMedalAndTheGamesTokenComeAndGo)
{
    // The markers stand on the real ratings panel.
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));

    // A tip anchored near the top opens below its anchor, never left of x 50.
    scene->ShowTip(100, 20, 80, 40, "Take a card from the row");
    ASSERT_TRUE(scene->IsTipOpen());
    EXPECT_FLOAT_EQ(50, scene->GetTipScroll()->GetX());
    EXPECT_FLOAT_EQ(20 + 40 + 50, scene->GetTipScroll()->GetY());
    Frames(20, 33);
    // Held: once it has rolled up the scene lets it go.
    Vesk::RefPtr<Duv::Area> scroll(scene->GetTipScroll());
    ClickOn(scroll);
    EXPECT_FALSE(scene->IsTipOpen()) << "a click on the scroll closes the tip";
    Frames(20, 33);
    EXPECT_EQ(nullptr, scroll->GetParent()) << "it rolled up and left";
    // Anchored lower, it opens above.
    scene->ShowTip(600, 900, 80, 40, "Ann's turn");
    EXPECT_LT(scene->GetTipScroll()->GetY(), 900);
    Frames(20, 33);
    Click(1900, 1400);
    EXPECT_FALSE(scene->IsTipOpen()) << "a click on the dimmed table closes it too";

    // The medal and the token stand in a row right of the ratings, 72 apart.
    Zov::CardInstance* owner = Table().GetCardRow().GetCardAt(0);
    ASSERT_NE(nullptr, owner);
    // The medal follows the card the table keeps for it.
    Table().KeepGolstav(owner);
    scene->ShowGolstavMedal(owner);
    scene->ShowOlympicGamesToken(true);
    ASSERT_EQ(2u, scene->GetRatingTokens().size());
    Duv::Area* ratings = scene->GetNationRatings();
    EXPECT_EQ(ratings, scene->GetRatingTokens()[0]->GetParent());
    EXPECT_FLOAT_EQ(ratings->GetWidth() + 72, scene->GetRatingTokens()[0]->GetX());
    EXPECT_FLOAT_EQ(40, scene->GetRatingTokens()[0]->GetY());
    EXPECT_FLOAT_EQ(72, scene->GetRatingTokens()[1]->GetX() - scene->GetRatingTokens()[0]->GetX());
    scene->SetGolstavMedalShining(true);
    EXPECT_TRUE(scene->IsGolstavMedalShining());
    Frames(2, 33);
    ClickOn(scene->GetGolstavMedal());
    EXPECT_EQ(owner, scene->GetDetailCard()) << "the medal opens its owner's card";
    // The open card covers the table: a tap beside it closes it.
    Click(30, 1500);
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "and closes it again";

    Duv::Area* token = scene->GetOlympicToken();
    Table().ReleaseGolstav();
    scene->RemoveGolstavMedal();
    EXPECT_EQ(nullptr, scene->GetGolstavMedal());
    ASSERT_EQ(1u, scene->GetRatingTokens().size());
    EXPECT_EQ(token, scene->GetRatingTokens()[0].Get()) << "the token moves up to the first place";
    scene->ShowOlympicGamesToken(false);
    EXPECT_TRUE(scene->GetRatingTokens().empty());
    EXPECT_EQ(nullptr, token->GetParent());
    scene->ShowOlympicGamesToken(true);
    EXPECT_EQ(token, scene->GetOlympicToken()) << "the same token shows again";
    scene->ShowOlympicGamesToken(false);
}

// The medal follows the GOLSTAV card the table keeps, seen at the player's
// refresh after a change, and shines once the turn's player developed two
// technologies.
TEST_F(GameSceneTest, TheMedalFollowsTheGolstavCardTheTableKeeps)
{
    // The markers stand on the real ratings panel.
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    ASSERT_EQ(Person(), session->GetTurnPlayer());
    Zov::CardInstance* kept = Table().GetCardRow().GetCardAt(0);
    ASSERT_NE(nullptr, kept);
    Zov::PlayerImage* image = Person()->GetImage();
    // The games token came first: the medal stands second, and still takes taps.
    scene->ShowOlympicGamesToken(true);

    Table().KeepGolstav(kept);
    Person()->RefreshView();
    ASSERT_NE(nullptr, scene->GetGolstavMedal());
    ASSERT_EQ(2u, scene->GetRatingTokens().size());
    EXPECT_EQ(static_cast<Duv::Component*>(scene->GetGolstavMedal()), scene->GetRatingTokens()[1].Get());
    EXPECT_FALSE(scene->IsGolstavMedalShining());
    image->specialTechCounter = 2;
    session->GetPlayerAt(1)->RefreshView();
    EXPECT_FALSE(scene->IsGolstavMedalShining()) << "another player's refresh says nothing of the turn";
    Person()->RefreshView();
    EXPECT_TRUE(scene->IsGolstavMedalShining());
    EXPECT_EQ(2u, scene->GetRatingTokens().size()) << "shown once";
    Frames(2, 33);
    // Its right edge lies beyond the panel's own widened hit area.
    Duv::Area* medal = scene->GetGolstavMedal();
    Frame(0);
    const Duv::Vec2f edge = medal->DisplayedLocalToWorld(medal->GetWidth() * 0.9f, medal->GetHeight() * 0.5f);
    Click(edge.x, edge.y);
    EXPECT_EQ(kept, scene->GetDetailCard()) << "the medal opens the kept card";
    Click(30, 1500);
    Frames(12, 33);

    image->specialTechCounter = 0;
    Table().ReleaseGolstav();
    Person()->RefreshView();
    EXPECT_EQ(nullptr, scene->GetGolstavMedal());
    ASSERT_EQ(1u, scene->GetRatingTokens().size());
    scene->ShowOlympicGamesToken(false);
    EXPECT_TRUE(scene->GetRatingTokens().empty());
}

TEST_F(GameSceneTest, AComputerPlayersIconStandsBesideHisRowWhileHeThinks)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::Player* bob = session->GetPlayerAt(1);
    scene->SetThinkingProgress(bob, -1);
    EXPECT_EQ(nullptr, scene->GetAIIcon(bob)) << "never seen thinking: no icon";
    scene->SetThinkingProgress(Person(), 0.5f);
    EXPECT_EQ(nullptr, scene->GetAIIcon(Person())) << "the person has none";
    scene->SetThinkingProgress(bob, 0.25f);
    Zov::AIIcon* icon = scene->GetAIIcon(bob);
    ASSERT_NE(nullptr, icon);
    EXPECT_TRUE(icon->GetPortrait() == nullptr || icon->GetPortrait()->IsVisible());
    Duv::Component* overview = Find("playersOverview");
    EXPECT_FLOAT_EQ(overview->GetX() - Zov::AIIcon::kWidth, icon->GetX()) << "half an icon clear of the column";
    EXPECT_GT(icon->GetY(), overview->GetY() + overview->GetHeight() / 3) << "the second row";
    scene->SetThinkingProgress(bob, -1);
    EXPECT_EQ(icon, scene->GetAIIcon(bob)) << "kept for the rest of the game";
}

TEST_F(GameSceneTest, AReminderTapReopensOnlyADialogThatExistsOrElseOpensTheQuestionsCard)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::UnresolvedActionRef gameEnd(new Zov::UnresolvedAction(Zov::UnresolvedAction::GameEnd, nullptr));
    // No dialog at all: nothing to reopen, nothing breaks.
    ASSERT_EQ(nullptr, scene->GetShownDialogView());
    scene->ShowQuestionCard(gameEnd.Get(), nullptr);
    EXPECT_EQ(nullptr, scene->GetShownDialogView());
    EXPECT_EQ(nullptr, scene->GetDetailCard());

    // A minimised dialog comes back for the game-end question.
    Zov::InfoDialogRef dialog(new Zov::InfoDialog(Zov::InfoDialog::Basic));
    scene->ShowInfoDialog(*dialog);
    scene->MinimiseShownDialog();
    ASSERT_TRUE(scene->IsShownDialogMinimised());
    scene->ShowQuestionCard(gameEnd.Get(), nullptr);
    EXPECT_FALSE(scene->IsShownDialogMinimised());

    // Another question (not the one being asked) opens its card instead.
    const Zov::MilitaryCardDefinition* raiders = database.FindMilitaryCard(Vesk::String("RAIDERS"));
    ASSERT_NE(nullptr, raiders);
    Zov::UnresolvedActionRef event(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, raiders));
    scene->MinimiseShownDialog();
    scene->ShowQuestionCard(event.Get(), nullptr);
    EXPECT_TRUE(scene->IsShownDialogMinimised());
    ASSERT_NE(nullptr, scene->GetDetailCard());
    EXPECT_EQ(raiders, scene->GetDetailCard()->GetMilitary());
    scene->HideInfoDialog(*dialog);
}

TEST_F(GameSceneTest, ARowCardIsTakenByDoubleClickOrByDraggingItOffTheRowAndComesBackOtherwise)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    auto firstTakeable = [&](bool takeable) {
        for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
            Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
            if (card && Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i) == takeable) return i;
        }
        return -1;
    };
    auto view = [&](int position) { return scene->GetRowSlot(position)->GetCard(); };
    const size_t hand = Table().GetHand(0).GetCivilCards().size();

    // A click opens the card's detail and takes nothing.
    int position = firstTakeable(true);
    ASSERT_GE(position, 0);
    Zov::CardInstance* card = Table().GetCardRow().GetCardAt(position);
    // (a card also takes double clicks: a click counts once the double click's wait is over)
    ClickOn(view(position));
    Frames(12, 33);
    EXPECT_EQ(card, scene->GetDetailCard());
    EXPECT_EQ(hand, Table().GetHand(0).GetCivilCards().size());
    ClickOn(view(position));
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard());

    // Dragged and dropped back on the row: it returns to its slot.
    const Duv::Vec2f slotHome = view(position)->GetPosition();
    Duv::Vec2f p = CentreOf(view(position));
    DragFromTo(p.x, p.y, p.x + 60, p.y + 10);
    Frame(0);
    EXPECT_EQ(hand, Table().GetHand(0).GetCivilCards().size());
    ASSERT_NE(nullptr, view(position));
    EXPECT_EQ(scene->GetRowSlot(position), view(position)->GetParent()) << "back in its slot";
    EXPECT_FLOAT_EQ(slotHome.x, view(position)->GetX());

    // Dragged onto the board: taken.
    DragFromTo(p.x, p.y, 1000, 1100);
    Step();
    EXPECT_EQ(hand + 1, Table().GetHand(0).GetCivilCards().size()) << "the drag took the card";
    EXPECT_EQ(-1, Table().GetCardRow().IndexOfCard(card));

    // A double click takes another.
    Frame(0);
    position = firstTakeable(true);
    if (position >= 0) {
        card = Table().GetCardRow().GetCardAt(position);
        p = CentreOf(view(position));
        DoubleClick(p.x, p.y);
        Step();
        EXPECT_EQ(hand + 2, Table().GetHand(0).GetCivilCards().size()) << "the double click took it";
    }

    // A take that waits on a decision menu (cancelled later) leaves the card
    // in the row: it goes back to its place.
    struct WaitingDecisions : Zov::FollowUpDecisions {
        bool OfferFirst(Zov::GameSession::BaseState&, Zov::Player&, Zov::BaseGameEvent&) override { return true; }
    } decisions;
    Zov::FollowUpDecisions* previous = Zov::SetFollowUpDecisions(&decisions);
    Frame(0);
    position = -1;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && position < 0; ++i)
        if (Table().GetCardRow().GetCardAt(i)) position = i;
    ASSERT_GE(position, 0);
    const size_t before = Table().GetHand(0).GetCivilCards().size();
    const Duv::Vec2f home = view(position)->GetPosition();
    p = CentreOf(view(position));
    DragFromTo(p.x, p.y, 1000, 1100);
    Step();
    EXPECT_EQ(before, Table().GetHand(0).GetCivilCards().size());
    ASSERT_NE(nullptr, view(position));
    EXPECT_EQ(scene->GetRowSlot(position), view(position)->GetParent()) << "put back while the take waits";
    EXPECT_FLOAT_EQ(home.x, view(position)->GetX());
    EXPECT_FLOAT_EQ(home.y, view(position)->GetY());
    Zov::SetFollowUpDecisions(previous);
}

TEST_F(GameSceneTest, AQuestionsAnswersAreButtonsAndAClickSendsExactlyThatAnswer)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::PlayerImage& board = *Person()->GetImage();
    board.answers = {Zov::AnswerOption(0, 0, true, "Lose a worker"), Zov::AnswerOption(0, 0, false, "Lose a building"),
                     Zov::AnswerOption(0, 0, true, "Lose a unit")};
    sessiontest::RecordingState* recording = RecordSentAnswers();

    // Another player's question is not put to the person here.
    scene->ShowQuestionDialog(Zov::QuestionDialog::Choice, session->GetPlayerAt(1), nullptr);
    EXPECT_EQ(nullptr, scene->GetQuestionView());

    scene->ShowQuestionDialog(Zov::QuestionDialog::Choice, Person(), nullptr);
    ASSERT_NE(nullptr, scene->GetQuestionView());
    // Each answer is an action button with its caption; one not allowed is faded.
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<Zov::ButtonWithCost*>(scene->GetAnswerButton(i));
        ASSERT_NE(nullptr, button) << i;
        EXPECT_EQ(board.answers[size_t(i)].label, button->GetCaptionText());
        EXPECT_EQ(i == 1 ? 191 : 255, button->GetColor().a) << i;
    }
    Frame(0);
    ClickOn(scene->GetAnswerButton(1));
    Step();
    EXPECT_TRUE(recording->handled.empty()) << "an answer not available takes no click";
    ASSERT_NE(nullptr, scene->GetQuestionView());
    ClickOn(scene->GetAnswerButton(2));
    Step();
    EXPECT_EQ(std::vector<std::string>{"400022@0"}, recording->handled);
    EXPECT_EQ(2, sentAnswer) << "exactly the answer clicked";
    EXPECT_EQ(nullptr, scene->GetQuestionView());
    board.answers.clear();
}

TEST_F(GameSceneTest, BackClosesWhatIsOpenNewestFirstThenOpensThePauseMenu)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::InfoDialogRef dialog(new Zov::InfoDialog(Zov::InfoDialog::Basic));
    scene->ShowInfoDialog(*dialog);
    scene->OpenZoom(Person(), 1);
    scene->ShowCardDetail(Table().GetCardRow().GetCardAt(0));
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_TRUE(scene->IsShownDialogMinimised());
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_FALSE(scene->IsZoomOpen());
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen());
    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_TRUE(scene->GetPauseScene()->IsMenuOpen());
    // The pause panel is open over the table; resuming gives the table back.
    ASSERT_NE(nullptr, scene->GetPauseScene());
    EXPECT_TRUE(scene->GetPauseScene()->IsMenuOpen());
    EXPECT_TRUE(scene->IsSuspended());
    scene->GetPauseScene()->CloseMenu();
    EXPECT_FALSE(scene->IsSuspended());
    scene->HideInfoDialog(*dialog);

    // The hot-seat continue button, and the table taking taps on its empty parts.
    scene->ShowContinueButton(true);
    Duv::Component* button = scene->GetControlArea()->GetButton(Zov::InGameControlArea::Continue);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(scene->IsContinueButton(button));
    EXPECT_FALSE(scene->IsContinueButton(scene->GetRoot()));
    Step();
    EXPECT_TRUE(button->IsVisible()) << "a refresh keeps it";
    scene->ShowContinueButton(false);
    EXPECT_FALSE(button->IsVisible());
    scene->SetTableTakesTaps(true);
    Step();
    Frame(0);
    EXPECT_EQ(scene->GetRoot(), game->FindGestureTarget(1000, 1450, Vesk::kTapGestureEvent));
    scene->SetTableTakesTaps(false);
    EXPECT_EQ(nullptr, game->FindGestureTarget(1000, 1450, Vesk::kTapGestureEvent));
}

TEST_F(GameSceneTest, AHandCardIsPlayedByDraggingItOffTheHandAndStaysWhenDroppedBack)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // The person takes a leader from the row.
    Zov::CardInstance* leader = nullptr;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && !leader; ++i) {
        Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (!card || !card->GetCivil()->IsLeader() || !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
        leader = card;
    }
    ASSERT_NE(nullptr, leader) << "the seeded row offers a leader";
    Frames(20, 33);  // the card slides into the hand
    Duv::Card* view = scene->GetCardViews().FindCardView(leader);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(scene->GetHand(Person(), false), view->GetParent());

    // A card taken this turn waits for the next one.
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frames(20, 33);
    // Dropped back on the hand: nothing played.
    Duv::Vec2f p = CentreOf(view);
    DragFromTo(p.x, p.y, p.x + 30, p.y);
    Step();
    EXPECT_EQ(nullptr, Table().GetBoard(0).GetLeaderSlot());
    EXPECT_EQ(scene->GetHand(Person(), false), view->GetParent());

    // Dragged up onto the table: the leader is played.
    Frames(20, 33);
    p = CentreOf(view);
    DragFromTo(p.x, p.y, 1000, 700);
    Step();
    EXPECT_EQ(leader, Table().GetBoard(0).GetLeaderSlot()) << "the drag played the leader";
}

TEST_F(GameSceneTest, TheArrowAndPageKeysScrollTheOpenLog)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    const Vesk::KeyEvent pageUp{120, 1}, down{12, 1}, released{120, 0}, other{55, 1};
    EXPECT_EQ(Vesk::kKeyNotHandled, scene->OnKeyEvent(pageUp)) << "the log is closed";
    ClickOn(scene->GetLogButton());
    ASSERT_TRUE(scene->IsLogOpen()) << "the log button opens the log";
    Frames(10, 33);
    Duv::LogArea& log = *scene->GetLog();
    ASSERT_GT(log.GetItemCount(), 0);
    EXPECT_EQ(Vesk::kKeyConsumed, scene->OnKeyEvent(pageUp)) << "nothing under the log's middle to scroll";
    // A long log, its newest line in view.
    for (int i = 0; i < 80; ++i) session->GetGameLog().AddLine(Vesk::String::Format("line %d", i));
    Frames(30, 33);
    // The line under the log's middle moves with the keys.
    const Duv::Vec2f centre = log.DisplayedLocalToWorld(log.GetWidth() / 2, log.GetHeight() / 2);
    Duv::ScrollItem* middle = nullptr;
    for (int i = 0; i < log.GetItemCount() && !middle; ++i)
        if (log.GetItem(i)->IsVisible() && log.GetItem(i)->HitTest(centre.x, centre.y)) middle = log.GetItem(i);
    ASSERT_NE(nullptr, middle);
    const float before = middle->GetY();
    EXPECT_EQ(Vesk::kKeyCaptured, scene->OnKeyEvent(pageUp));
    const float paged = middle->GetY();
    // Up to three steps of a fifth of the log toward the older lines (a step
    // that would leave the log's window is not taken).
    const float step = 0.2f * log.GetHeight();
    const float moved = (paged - before) / step;
    EXPECT_GE(moved, 0.99f);
    EXPECT_LE(moved, 3.01f);
    EXPECT_NEAR(std::round(moved), moved, 0.01f);
    Frames(2, 33);
    EXPECT_EQ(Vesk::kKeyCaptured, scene->OnKeyEvent(down));
    EXPECT_EQ(Vesk::kKeyNotHandled, scene->OnKeyEvent(released));
    EXPECT_EQ(Vesk::kKeyNotHandled, scene->OnKeyEvent(other));
    ClickOn(scene->GetLogButton());
    EXPECT_FALSE(scene->IsLogOpen());
}

// The open log follows a drag of the pointer and the mouse wheel (a notch
// comes as a press and a release of the wheel's button, a step each), as the
// platform's pointer feeds the router; a tap on it closes it.
TEST_F(GameSceneTest, TheOpenLogFollowsADragAndTheWheelAndATapClosesIt)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    ClickOn(scene->GetLogButton());
    ASSERT_TRUE(scene->IsLogOpen());
    for (int i = 0; i < 80; ++i) session->GetGameLog().AddLine(Vesk::String::Format("line %d", i));
    Frames(30, 33);
    Duv::LogArea& log = *scene->GetLog();
    const Duv::Vec2f centre = log.DisplayedLocalToWorld(log.GetWidth() / 2, log.GetHeight() / 2);
    Duv::ScrollItem* middle = nullptr;
    for (int i = 0; i < log.GetItemCount() && !middle; ++i)
        if (log.GetItem(i)->IsVisible() && log.GetItem(i)->HitTest(centre.x, centre.y)) middle = log.GetItem(i);
    ASSERT_NE(nullptr, middle);

    // Dragged down: older lines come into view, the line under the pointer
    // following it from where the move stopped being a tap.
    const float slack = router.GetTapDistance(), distance = 100 + 2 * slack;
    float before = middle->GetY();
    DragFromTo(centre.x, centre.y, centre.x, centre.y + distance);
    EXPECT_GE(middle->GetY() - before, distance - slack - distance / 8 - 1);
    EXPECT_LE(middle->GetY() - before, distance + 1);
    EXPECT_FALSE(scene->IsDragActive()) << "the release ends the drag";
    ASSERT_TRUE(scene->IsLogOpen()) << "a drag does not close the log";
    Frames(60, 33);

    const struct {
        int button;
        float moved;
    } notches[] = {{3, 20}, {3, 20}, {4, -20}};
    for (const auto& notch : notches) {
        SCOPED_TRACE(notch.button);
        const Duv::Vec2f at = CentreOf(middle);
        before = middle->GetY();
        game->ApplyScreenTransform();
        router.HandleButton(notch.button, true, int32_t(at.x), int32_t(at.y));
        router.HandleButton(notch.button, false, int32_t(at.x), int32_t(at.y));
        EXPECT_NEAR(notch.moved, middle->GetY() - before, 0.5f);
        Frame(33);
        EXPECT_NEAR(notch.moved, middle->GetY() - before, 0.5f) << "a notch does not coast on";
    }
    EXPECT_FALSE(scene->IsDragActive());
    ClickOn(&log);
    EXPECT_FALSE(scene->IsLogOpen()) << "a tap on the log closes it";
}

// What the log button asks a tutorial, and what it refuses.
class LogTutorial : public Zov::NullSessionTutorial {
public:
    bool OnEvent(Zov::TutorialAction action, const Zov::TutorialSubject&) override
    {
        asked.push_back(Zov::GetTutorialActionName(action));
        return refused.count(action) != 0;
    }
    std::vector<std::string> asked;
    std::set<Zov::TutorialAction> refused;
};

// A tutorial that keeps the log open hears of the close as an opening too
// (so a step that waits for the log to open goes on); one that refuses the
// opening keeps it closed.
TEST_F(GameSceneTest, ATutorialThatKeepsTheLogOpenHearsOfTheCloseAsAnOpening)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Vesk::RefPtr<LogTutorial> tutorial(new LogTutorial());
    session->SetTutorial(tutorial.Get());
    const struct {
        bool open;
        Zov::TutorialAction refused;
        std::vector<std::string> asked;
        bool openAfter;
    } cases[] = {
        {false, Zov::TutorialAction::LogOpen, {"log-open"}, false},
        {false, Zov::TutorialAction::LogClose, {"log-open"}, true},
        {true, Zov::TutorialAction::LogClose, {"log-close", "log-open"}, true},
        {true, Zov::TutorialAction::LogOpen, {"log-close"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open ? "open" : "closed") + ", refusing " + Zov::GetTutorialActionName(c.refused));
        if (scene->IsLogOpen() != c.open) scene->ToggleLog();
        tutorial->asked.clear();
        tutorial->refused = {c.refused};
        ClickOn(scene->GetLogButton());
        EXPECT_EQ(c.asked, tutorial->asked);
        EXPECT_EQ(c.openAfter, scene->IsLogOpen());
    }
    session->SetTutorial(nullptr);
}

TEST_F(GameSceneTest, TheTablesHotkeysAndTooltipsAreRegisteredOnceHoweverOftenTheHudRefreshes)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    scene->RefreshHud();
    const size_t registered = Hotkeys().GetTooltipEntryCount();
    EXPECT_GE(registered, 5u) << "the log button and the four decks";
    for (int i = 0; i < 3; ++i) scene->RefreshHud();
    EXPECT_EQ(registered, Hotkeys().GetTooltipEntryCount());
}

TEST_F(GameSceneTest, ARatingsExplanationOpensReplacesAnotherClosesOnASecondAskAndByAClick)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    scene->ToggleRatingDetail('q');
    EXPECT_EQ(nullptr, scene->GetRatingDetail()) << "no such rating";

    scene->ToggleRatingDetail('c');
    Duv::Area* culture = scene->GetRatingDetail();
    ASSERT_NE(nullptr, culture);
    EXPECT_EQ('c', scene->GetRatingDetailKind());
    // Under the nation ratings, from 30 left of them at most, and clear of
    // the players' overview on their right.
    Duv::Area* ratings = scene->GetNationRatings();
    const Duv::Vec2f top = ratings->DisplayedLocalToWorld(0, 0);
    const Duv::Vec2f bottom = ratings->DisplayedLocalToWorld(0, ratings->GetHeight());
    EXPECT_LE(culture->GetX(), top.x - 30);
    EXPECT_FLOAT_EQ(top.y + (bottom.y - top.y), culture->GetY());
    Duv::Component* overview = Find("playersOverview");
    ASSERT_NE(nullptr, overview);
    EXPECT_LE(culture->GetX() + culture->GetWidth() * culture->GetScaleX(),
              overview->DisplayedLocalToWorld(0, 0).x - 10 + 0.01f);

    scene->ToggleRatingDetail('f');
    ASSERT_NE(nullptr, scene->GetRatingDetail());
    EXPECT_NE(culture, scene->GetRatingDetail()) << "another rating replaces it";
    EXPECT_EQ('f', scene->GetRatingDetailKind());
    scene->ToggleRatingDetail('f');
    EXPECT_EQ(nullptr, scene->GetRatingDetail()) << "the same rating again closes it";

    scene->ToggleRatingDetail('s');
    ASSERT_NE(nullptr, scene->GetRatingDetail());
    for (int i = 0; i < 12; ++i) Frame(33);
    ClickOn(scene->GetRatingDetail());
    Step();
    EXPECT_EQ(nullptr, scene->GetRatingDetail()) << "a click on it closes it";
}

TEST_F(GameSceneTest, APresentedCardStandsLargeInTheMiddleAndACardWithoutABoardObjectFliesOffTheLeftEdge)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    RefPtr<Duv::Card> card(new Duv::Card());
    card->SetSize(250, 400);
    card->SetFacing(Duv::kFacingDown);
    scene->PresentCard(card);
    EXPECT_EQ(scene->GetRoot(), card->GetParent());
    EXPECT_EQ(Duv::kFacingUp, card->GetFacing());
    EXPECT_FLOAT_EQ(2.0f, card->GetScaleY()) << "800 high at the design scale";
    EXPECT_FLOAT_EQ(1024, card->GetX()) << "centred";
    EXPECT_FLOAT_EQ(0.45f * 1536, card->GetY());

    scene->FlyCardToBoard(card);
    EXPECT_FLOAT_EQ(-100, card->GetX());
    EXPECT_FLOAT_EQ(200, card->GetY());
    EXPECT_FLOAT_EQ(0.25f, card->GetScaleY()) << "100 high";
    for (int i = 0; i < 30; ++i) Frame(33);
    EXPECT_EQ(nullptr, card->GetParent()) << "gone when it arrived";

    // Without event cards there is nothing to present.
    while (scene->GetTopEventCard()) scene->PresentTopEventCard();
    EXPECT_EQ(nullptr, scene->PresentTopEventCard().Get());
}

TEST_F(GameSceneTest, OverlaysCloseAllButTheOneKeptAndTheSameCardAskedAgainClosesItsDetail)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardInstance* first = Table().GetCardRow().GetCardAt(0);
    Zov::CardInstance* second = Table().GetCardRow().GetCardAt(1);
    ASSERT_TRUE(first && second);

    scene->OpenZoom(Person(), 1);
    scene->ShowCardDetail(first);
    scene->ToggleRatingDetail('c');
    EXPECT_TRUE(scene->CloseOverlays(true, nullptr));
    EXPECT_TRUE(scene->IsZoomOpen()) << "kept";
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_EQ(nullptr, scene->GetRatingDetail());
    EXPECT_FALSE(scene->CloseOverlays(true, nullptr)) << "nothing left to close";
    EXPECT_TRUE(scene->CloseOverlays(false, nullptr));
    EXPECT_FALSE(scene->IsZoomOpen());

    scene->ToggleCardDetail(first);
    EXPECT_EQ(first, scene->GetDetailCard());
    scene->ToggleRatingDetail('f');
    scene->ToggleCardDetail(second);
    EXPECT_EQ(second, scene->GetDetailCard()) << "another card replaces it";
    EXPECT_EQ(nullptr, scene->GetRatingDetail()) << "and the other overlays close";
    scene->ToggleCardDetail(second);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "the same card again closes it";
}

TEST_F(GameSceneTest, TheTimersExplanationIsMadeOnTheFirstClickAndShownAgainOnLaterOnes)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // The timer shows in a timed game.
    scene->GetTimerBackground()->SetVisible(true);
    Step();
    EXPECT_EQ(nullptr, scene->GetTimerInfo());
    ClickOn(scene->GetTimerBackground());
    Step();
    Zov::TimerInfo* info = scene->GetTimerInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(size_t(session->GetSeatedPlayers().size()), info->GetRowCount());
    info->Close(false);
    Step();
    ClickOn(scene->GetTimerBackground());
    Step();
    EXPECT_EQ(info, scene->GetTimerInfo()) << "the same dialog";
    EXPECT_TRUE(info->IsShown());
}

// Which listeners the table registers for which messages.
class ListenerServices : public Zov::NullGameServices {
public:
    ListenerServices() { m_previous = Zov::SetGameServices(this); }
    ~ListenerServices() override { Zov::SetGameServices(m_previous); }
    void RegisterNetListener(const char* typeName, Zov::NetMessageListener* listener, int priority) override
    {
        listeners[listener] = {typeName, priority};
    }
    void UnregisterNetListener(Zov::NetMessageListener* listener) override { listeners.erase(listener); }
    std::map<Zov::NetMessageListener*, std::pair<std::string, int>> listeners;

private:
    Zov::GameServices* m_previous;
};

TEST_F(GameSceneTest, TheTableListensToTheServersQueriesWhileItLivesAndTakesNone)
{
    ListenerServices services;
    StartGame();
    Zov::NetMessageListener* table = scene.Get();
    ASSERT_EQ(1u, services.listeners.count(table));
    EXPECT_EQ("VESK_NetMessageConfig", services.listeners[table].first);
    EXPECT_EQ(1, services.listeners[table].second) << "after the game object";
    EXPECT_FALSE(table->OnNetMessage("VESK_NetMessageConfig", nullptr));
    session->SetPresenter(nullptr);
    game->SetRootScene(nullptr);
    Frame(0);
    launcher = Zov::GameTableLauncher(&host);
    scene = nullptr;
    EXPECT_EQ(0u, services.listeners.count(table)) << "a table gone is no longer listed";
}

// A lost connection reaches the table through the game object: at the end
// of the game it leaves the result's online step pending until the server
// has answered the result.
TEST_F(GameSceneTest, ALostConnectionAtTheEndLeavesTheOnlineStepPendingUntilTheServerAnswered)
{
    StartGame();
    EXPECT_FALSE(scene->OnDisconnected()) << "in the middle of a game nothing waits for the server";
    Vesk::RefPtr<Zov::GameSession::EndOfGame> end(new Zov::GameSession::EndOfGame(session.Get()));
    session->ReplaceState(end, 1);
    ASSERT_EQ(end.Get(), session->GetCurrentState());
    game->OnDisconnected();
    EXPECT_TRUE(end->IsOnlineStepPending());
    Vesk::RefPtr<Vesk::Config> rank = Vesk::ParseYaml(Vesk::String("{xp_before: 100, xp_gained: 35}"));
    ASSERT_TRUE(end->OnNetMessage(Zov::GameSession::EndOfGame::kRankMessage, rank.Get()));
    game->OnDisconnected();
    EXPECT_FALSE(end->IsOnlineStepPending()) << "the answer is in";
}

TEST_F(GameSceneTest, TheZoomCarriesTheOverviewAndAskedAgainClosesUnlessThatClosedSomethingElse)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Duv::Component* overview = Find("playersOverview");
    ASSERT_NE(nullptr, overview);
    Duv::Component* root = scene->GetRoot();
    Zov::CardInstance* card = Table().GetCardRow().GetCardAt(0);

    scene->ShowCardDetail(card);
    scene->TogglePlayersOverview();
    EXPECT_TRUE(scene->IsPlayersOverviewExpanded());
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "the expanded overview closes the other overlays";

    scene->OpenZoom(Person(), 1);
    EXPECT_TRUE(scene->IsZoomOpen());
    EXPECT_FALSE(scene->IsPlayersOverviewExpanded()) << "collapsed for the zoom";
    EXPECT_NE(root, overview->GetParent()) << "carried by the zoom";

    scene->ShowCardDetail(card);
    scene->OpenZoom(Person(), 1);
    EXPECT_TRUE(scene->IsZoomOpen()) << "the ask closed the detail only";
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    scene->OpenZoom(Person(), 2);
    EXPECT_TRUE(scene->IsZoomOpen()) << "another page";
    scene->OpenZoom(Person(), 2);
    EXPECT_FALSE(scene->IsZoomOpen()) << "the same page again closes it";
    EXPECT_EQ(root, overview->GetParent()) << "back on the table";
}

}  // namespace

namespace {

TEST_F(GameSceneTest, TheTablesNotificationsComeOneAtATimeAndTheCloseButtonLetsTheNextFollow)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    const size_t events = session->GetSaver().GetEvents().size();
    Vesk::RefPtr<Zov::TableNotification> first(new Zov::TableNotification("first"));
    Vesk::RefPtr<Zov::TableNotification> second(new Zov::TableNotification("second"));
    scene->QueueNotification(first);
    scene->QueueNotification(second);
    EXPECT_EQ(first.Get(), scene->GetNotification());
    EXPECT_EQ(1u, scene->GetQueuedNotificationCount());
    EXPECT_EQ(nullptr, second->GetParent()) << "one at a time";
    Frames(20, 33);

    ClickOn(first->GetCloseButton());
    EXPECT_EQ(second.Get(), scene->GetNotification()) << "the next follows the closed one";
    EXPECT_FALSE(first->IsShown());
    ASSERT_NE(nullptr, first->GetParent()) << "it fades first";
    Frames(20, 33);
    EXPECT_EQ(nullptr, first->GetParent()) << "and leaves when its fade ends";
    ClickOn(second->GetCloseButton());
    Frames(20, 33);
    EXPECT_EQ(nullptr, scene->GetNotification());
    EXPECT_EQ(nullptr, second->GetParent());

    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "notifications post nothing";
}

}  // namespace

namespace {

TEST_F(GameSceneTest, WhileTheGameIsSetUpAButtonTapDoesNothingLaterTheNoticesCloseButtonHidesIt)
{
    StartGame();
    Frame(0);
    ASSERT_NE(nullptr, dynamic_cast<Zov::GameSession::InitGameState*>(session->GetCurrentState()));
    const size_t events = session->GetSaver().GetEvents().size();
    Vesk::RefPtr<Zov::TableNotification> notice(new Zov::TableNotification("notice"));
    scene->QueueNotification(notice);
    ClickOn(notice->GetCloseButton());
    ASSERT_NE(nullptr, dynamic_cast<Zov::GameSession::InitGameState*>(session->GetCurrentState()))
        << "the tap came while the game was set up";
    EXPECT_EQ(notice.Get(), scene->GetNotification()) << "the set-up takes the button and does nothing";
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(events, session->GetSaver().GetEvents().size());

    // Once a turn runs the close button is the default button's again.
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    ClickOn(notice->GetCloseButton());
    EXPECT_EQ(nullptr, scene->GetNotification());
    EXPECT_FALSE(notice->IsShown());
}

}  // namespace
