// The buttons that pay a move with an action card of the hand, chosen over a
// real table: the event they make carries that card, so the rules build with
// its discount, play the card and find nothing inconsistent, also when only
// the discount makes the move affordable.
#include <functional>
#include <string>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/table/input/ActionCommands.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "game/table/views/faces/CivilCard.h"
#include "tests/game/session/GameStartSupport.h"

namespace {

using namespace sessiontest;
using Vesk::RefPtr;
using Zov::ActionButton;
using Zov::ActionMenu;
using Zov::CardDefinition;
using Zov::PlayerImage;

constexpr int kPlayLocation = 2;

// Fixture for moves paid with an action card. Prepare lays out the table and the image for seat 0,
// MenuOf opens the menu a card would show, and the test turns one of its buttons into an event and
// posts it.
class ActionCardButtonsTest : public GameStartTest {
protected:
    void SetUp() override { LoadShippedCards(); }
    // The session is set on the ActionMenu class and not on one menu, so it outlives a test unless
    // it is withdrawn here.
    void TearDown() override { ActionMenu::SetSession(nullptr); }

    const CardDefinition* Civil(const char* id) { return database.FindCivilCard(Vesk::String(id)); }
    // Puts a card straight onto seat 0's board with no rule involved. The image learns of it only
    // when Prepare calls LoadFromTable.
    void Board(const char* id, int workers, int tokens)
    {
        Zov::CardInstanceRef face(new Zov::CardInstance(Civil(id)));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        face->SetLocation(Zov::LocationBoard);
        Table().GetBoard(0).PlaceCard(face.Get());
    }
    // Seat 0, the local one, at the start of his actions in round 2 with so
    // many resources on his mine, PYRAMIDS under way and the action card in
    // his hand, read again from the table.
    void Prepare(int resources, const char* actionCard)
    {
        SetUpGame(2);
        Board("AGRICULTURE", 2, 4);
        Board("BRONZE", 2, resources);
        Board("PHILOSOPHY", 1, 0);
        Board("WARRIORS", 1, 0);
        Board("DESPOTISM", 0, 0);
        Zov::TokenBanksModel& banks = Table().GetTokenBanks(0);
        banks.FillStartingBanks();
        // Takes from the blue bank as many tokens as Board put on the cards. With resources = 1
        // this is -12 - 1 + 8 = -5, for the 4 on AGRICULTURE and the 1 on BRONZE.
        banks.Add(Zov::BankBlue, -12 - resources + 8);
        // Kept in the fixture, so the test holds its own reference to the wonder after Prepare
        // returns.
        wonder = new Zov::CardInstance(Civil("PYRAMIDS"));
        Table().GetBoard(0).ReplaceWonderInProgress(wonder.Get());
        Zov::CardInstanceRef inHand(new Zov::CardInstance(Civil(actionCard)));
        Table().GetHand(0).AddCivilCard(inHand.Get());
        Image().AddCardToHand(Civil(actionCard), false, -1);
        session->SetRound(2);
        Image().LoadFromTable();
        // Set after the load from the table, which therefore cannot change the number of actions.
        Image().civilActions = 4;
        P(0).RefreshView();
        // A failed ASSERT leaves only Prepare, before the turn begins and before the menus get
        // their session; the calling test goes on unless it checks for itself.
        ASSERT_TRUE(Image().MatchesTable());
        session->SetTurnPlayer(&P(0));
        Zov::Flow::BeginPlayerTurn(*session);
        ActionMenu::SetSession(session.Get());
    }
    PlayerImage& Image() { return *P(0).GetImage(); }
    RefPtr<ActionMenu> MenuOf(const CardDefinition* shown)
    {
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(shown));
        card->SetLocation(kPlayLocation);
        RefPtr<ActionMenu> menu(new ActionMenu);
        menu->ShowForCard(card.Get(), &P(0), 0);
        return menu;
    }

    Zov::CardInstanceRef wonder;
};

// Each case goes the whole way: menu, button, command entry, event, posted event, changed image.
// One resource is enough only with the card, since 3 - 2 = 1 for the stage and 2 - 1 = 1 for the
// farm, and both moves then leave 0.
TEST_F(ActionCardButtonsTest, TheChosenActionCardTravelsWithItsEventAndPaysTheMove)
{
    // PYRAMIDS' first stage costs 3, ENGINEERING_GENIUS_0 takes 2 off it;
    // a building of AGRICULTURE costs 2, RICH_LAND_0 takes 1 off it.
    const struct {
        const char* name;
        const char* actionCard;
        // Called only after Prepare has run for the case. The lambdas capture the fixture and look
        // up the image when called, so they see the renewed session and not the one that stood
        // when the table of cases was made.
        std::function<RefPtr<ActionMenu>()> menu;
        std::function<bool()> done;
    } cases[] = {
        {"the wonder's stage with the card", "ENGINEERING_GENIUS_0",
         [this] { return MenuOf(Civil("PYRAMIDS")); },
         [this] { return Image().wonderStagesBuilt == 1; }},
        {"the question over the table when a blue token is dropped on the wonder", "ENGINEERING_GENIUS_0",
         [this] { return Zov::CreateWonderDecisionMenu(&P(0)); },
         [this] { return Image().wonderStagesBuilt == 1; }},
        {"a farm built with the card", "RICH_LAND_0",
         [this] { return MenuOf(Civil("AGRICULTURE")); },
         [this] { return Image().Slot(Zov::BuildingFarm, 0).count == 3; }},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Prepare sets up a game from the start, so each case after the first gets a new session;
        // the first uses the one the fixture begins with.
        if (!first) RenewSession();
        first = false;
        const CardDefinition* action = Civil(c.actionCard);
        ASSERT_TRUE(action);
        Prepare(1, c.actionCard);
        ASSERT_EQ(1, Image().resources) << "only the card's discount makes the move affordable";
        // The position in the image's hand is what a button stores in civilHandIndex, so it is
        // read after Prepare and before the menu is made.
        const int at = Image().FindCivilHandIndex(action);
        ASSERT_GE(at, 0);

        RefPtr<ActionMenu> menu = c.menu();
        ASSERT_TRUE(menu);
        ActionButton* chosen = nullptr;
        // The menu may also hold buttons that leave the card out. The first one whose index is the
        // card's is taken.
        for (const auto& b : menu->GetButtons())
            if (b->civilHandIndex == at && !chosen) chosen = b.Get();
        ASSERT_TRUE(chosen) << "a button of the card";
        EXPECT_FALSE(chosen->disabled);

        // The same path a choice at the table takes: the button becomes a command entry, and the
        // entry becomes an event for the seat.
        const Zov::CommandResult result = Zov::MakeCommandResult(chosen->ToCommandEntry(), P(0));
        ASSERT_EQ(Zov::CommandResult::Event, result.kind);
        ASSERT_TRUE(result.event);
        const RefPtr<Zov::BaseGameEvent> event = result.event;
        Post(event.Get(), 0);
        EXPECT_EQ(0, session->GetInconsistency().GetCount()) << session->GetInconsistency().GetText().CStr();
        EXPECT_TRUE(c.done()) << "built";
        // A negative index means that the card is no longer in the hand.
        EXPECT_LT(Image().FindCivilHandIndex(action), 0) << "the card was played";
        EXPECT_EQ(0, Image().resources) << "paid with the discount";
        // Besides the image, the table must show the stage or farm, the spent token and the played
        // card, or the two would no longer match.
        EXPECT_TRUE(Image().MatchesTable());
    }
}

}  // namespace
