// Change items that move cards and tokens, carried out by a player over the
// table model: applied and reverted, image and table are exactly as before;
// applied again, as after the first application.
#include <functional>

#include "game/context/GameContext.h"
#include "game/tablemodel/PlayerTableAdapter.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/rules/player/PlayerTestSupport.h"

namespace playertest {
namespace {

namespace CK = Zov::ChangeKind;
using Zov::CardInstance;
using Zov::CardInstanceRef;

// Turns a card into text so that two states can be compared as strings. A null card becomes "-",
// so an empty place still leaves a trace. Blue tokens come before yellow ones: a card of seat 0
// with one worker and two blue tokens ends in "0 2/1]".
std::string Face(const CardInstance* c)
{
    if (!c) return "-";
    std::ostringstream o;
    o << (c->GetCivil() ? Id(c->GetCivil()) : Id(c->GetMilitary())) << "[" << c->GetLocation() << c->GetFacing()
      << c->GetOwner() << " " << c->GetBlueTokens() << "/" << c->GetYellowTokens() << "]";
    return o.str();
}

// The list order is kept in the text, so a card put back at the wrong position makes two dumps
// differ even when the same cards are present.
std::string Faces(const std::vector<CardInstanceRef>& list)
{
    std::string s;
    for (const auto& c : list) s += Face(c.Get()) + ",";
    return s;
}

// Every place of the table a change item can touch
std::string TableDump(Zov::TableModel& t)
{
    std::ostringstream o;
    for (int seat = 0; seat < t.GetPlayerCount(); ++seat) {
        Zov::PlayerBoardModel& b = t.GetBoard(seat);
        o << "seat " << seat << "\n civil:" << Faces(t.GetHand(seat).GetCivilCards())
          << "\n military:" << Faces(t.GetHand(seat).GetMilitaryCards()) << "\n techs:";
        // Empty slots are left out, but the index is printed with each card, so a card that
        // returns to a different slot still shows up as a difference.
        for (int i = 0; i < Zov::kSlotCount; ++i) {
            if (b.GetTechSlot(i)) o << i << "=" << Face(b.GetTechSlot(i)) << ";";
        }
        o << "\n gov:" << Face(b.GetGovernmentSlot()) << " leader:" << Face(b.GetLeaderSlot())
          << " wonder:" << Face(b.GetWonderInProgress()) << " done:" << Faces(b.GetCompletedWonders())
          << "\n colonies:" << Faces(b.GetColonyCards()) << " pacts:" << Faces(b.GetPactCards())
          << " tactics:" << Faces(b.GetTacticCards()) << "\n banks:" << t.GetTokenBanks(seat).GetBlueTokenCount()
          << "," << t.GetTokenBanks(seat).GetYellowTokenCount() << "," << t.GetTokenBanks(seat).GetWorkerCount()
          << " laid out:" << Faces(t.GetTactics(seat)) << " tactic:" << Face(t.GetTacticCard(seat)) << "\n";
    }
    o << "supply:" << t.GetSupply(Zov::BankBlue) << "," << t.GetSupply(Zov::BankYellow)
      << "\ndiscard:" << Faces(t.GetInvisibleDeck().GetCards())
      << "\nkidnapping:" << Faces(t.GetSecondInvisibleDeck().GetCards()) << "\nmilitary discards:";
    for (int age = 0; age < 4; ++age) o << Faces(t.GetDeck(age).GetCards()) << "|";
    o << "\nrow:";
    for (int i = 0; i < 13; ++i) {
        const auto* slot = t.GetCardRow().GetSlot(i);
        // takenBy is printed next to the card because taking a card changes the slot as well; a
        // revert that restored the card but not this mark would otherwise go unnoticed.
        o << Face(slot->card.Get()) << "@" << slot->takenBy << ",";
    }
    o << "\nplayed:";
    for (const auto& p : t.GetPlayedCards()) o << Face(p.card.Get()) << p.seat << p.shared << ",";
    o << "\ngolstav:" << Face(t.GetKeptGolstav());
    return o.str();
}

class PlayerTableApplyTest : public ItemCardsFixture {
protected:
    PlayerTableApplyTest() : context(4242) {}

    // The context that was current before is remembered here so that TearDown can hand it back.
    // Players and table are not built here: the tests do that themselves with MakePlayers and
    // NewTable, some of them several times.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        m_previousContext = Zov::GameContext::SetCurrent(&context);
        MakeItemCards();
    }
    // The order matters. The adapter refers to the table, so it is taken out of use before the
    // table is released, and the context drops its pointer to the table for the same reason. The
    // earlier context comes back after that, and the base class cleans up last.
    void TearDown() override
    {
        Zov::SetPlayerTable(m_previousTable);
        context.SetTable(nullptr);
        table.Reset();
        Zov::GameContext::SetCurrent(m_previousContext);
        PlayerFixture::TearDown();
    }

    void NewTable()
    {
        // Putting the earlier table back first is what lets this be called repeatedly.
        // SetPlayerTable returns the one it replaces, so without this line a second call would
        // store the old adapter in m_previousTable, and that adapter is destroyed on the next
        // line.
        Zov::SetPlayerTable(m_previousTable);
        adapter.reset();
        table = new Zov::TableModel(context, 3);
        context.SetTable(table.Get());
        adapter.reset(new Zov::PlayerTableAdapter(*table));
        m_previousTable = Zov::SetPlayerTable(adapter.get());
        table->AddToSupply(Zov::BankBlue, 20);
        table->AddToSupply(Zov::BankYellow, 20);
    }

    // --- set-up of image and table together ------------------------------------
    Zov::PlayerImage& I(int seat) { return *players[seat]->GetImage(); }
    // Like most helpers here, this one changes the table and the image together, because RoundTrip
    // refuses a set-up in which they differ. The taken mark goes to the image entry. The returned
    // pointer is a plain one: the hand's reference keeps the card alive once the local one is
    // gone.
    CardInstance* Civil(int seat, const CardDefinition* card, bool taken = false)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetHand(seat).AddCivilCard(face.Get());
        I(seat).AddCardToHand(card, taken, -1);
        return face.Get();
    }
    // The -1 appends to the image's hand, in step with the table. Cases rely on this order: after
    // an event and then an aggression, the aggression is at index 1.
    CardInstance* Military(int seat, const MilitaryCardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetHand(seat).AddMilitaryCard(face.Get());
        I(seat).AddMilitaryCardToHand(card, -1);
        return face.Get();
    }
    // Workers lie on the table card as yellow tokens and stored goods as blue ones, whereas the
    // image keeps them as counts in its slot.
    CardInstance* OnBoard(int seat, const CardDefinition* card, int workers = 0, int tokens = 0)
    {
        CardInstanceRef face(new CardInstance(card));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        face->SetOwner(seat);
        table->GetBoard(seat).AddCard(face.Get());
        Develop(I(seat), card, workers, tokens);
        return face.Get();
    }
    void Leader(int seat, const CardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        face->SetOwner(seat);
        table->GetBoard(seat).ReplaceLeader(face.Get());
        I(seat).leader = card;
    }
    // The stages built are the blue tokens on the card, so the same number has to be written to
    // wonderStagesBuilt.
    void WonderInProgress(int seat, const CardDefinition* card, int stages)
    {
        CardInstanceRef face(new CardInstance(card));
        face->SetOwner(seat);
        face->AddBlueTokens(stages);
        table->GetBoard(seat).ReplaceWonderInProgress(face.Get());
        I(seat).unfinishedWonder = card;
        I(seat).wonderStagesBuilt = stages;
    }
    // The tokens go on the table card alone. A case that needs them in the image too, such as the
    // LOUVRE one, has to set that count itself.
    void Completed(int seat, const CardDefinition* card, int tokens = 0)
    {
        CardInstanceRef face(new CardInstance(card));
        face->SetOwner(seat);
        face->AddBlueTokens(tokens);
        table->GetBoard(seat).AddCompletedWonder(face.Get());
        I(seat).completedWonders.push_back(card);
    }
    void Colony(int seat, const MilitaryCardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetBoard(seat).InsertColony(face.Get(), -1);
        I(seat).colonies.push_back(card);
    }
    // Use this once per new table. It adds to the table's banks but overwrites the image's counts,
    // so calling it twice with 4 blue tokens would leave 8 on the table against 4 in the image.
    void Banks(int seat, int blue, int yellow, int workers)
    {
        table->GetTokenBanks(seat).Add(Zov::BankBlue, blue);
        table->GetTokenBanks(seat).Add(Zov::BankYellow, yellow);
        table->GetTokenBanks(seat).Add(Zov::BankWorkers, workers);
        I(seat).blueBank = blue;
        I(seat).yellowBank = yellow;
        I(seat).freeWorkers = workers;
    }
    // The card row belongs to the table and no player image is touched, which is why there is no
    // seat argument.
    CardInstance* Row(int position, const CardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetCardRow().PlaceCard(face.Get(), position);
        return face.Get();
    }

    // One change to be tested. setup prepares image and table and is not part of the record; build
    // then fills the record that is applied and reverted.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void(Transaction&)> build;
    };

    // Runs one case on new players and a new table: apply, revert, apply again, revert again,
    // comparing full dumps after each step. The same record serves both rounds, so whatever it
    // stores while being applied must still be right the second time.
    void RoundTrip(const Case& c)
    {
        SCOPED_TRACE(c.name);
        MakePlayers();
        NewTable();
        c.setup();
        // Cleared after the set-up, so that neither an earlier case nor a transaction applied
        // during setup counts as a failure of this one.
        tx.failed.clear();
        // If image and table differ already, the later comparisons mean nothing. The ASSERT leaves
        // just this function, so the remaining cases of the calling loop still run.
        for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(I(seat).MatchesTable()) << "set-up of seat " << seat;
        const std::string before = DumpAll() + "\n" + TableDump(*table);
        TransactionRef record(new Transaction());
        c.build(*record);
        A().ApplyItems(record.Get());
        const std::string applied = DumpAll() + "\n" + TableDump(*table);
        // Without this check an item that does nothing at all would pass, since each revert would
        // trivially match the starting state.
        EXPECT_NE(applied, before);
        for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(I(seat).MatchesTable()) << "applied, seat " << seat;
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll() + "\n" + TableDump(*table), before);
        A().ApplyItems(record.Get());
        EXPECT_EQ(DumpAll() + "\n" + TableDump(*table), applied);
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll() + "\n" + TableDump(*table), before);
        EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
    }

    Zov::GameContext context;
    Vesk::RefPtr<Zov::TableModel> table;
    std::unique_ptr<Zov::PlayerTableAdapter> adapter;

private:
    Zov::GameContext* m_previousContext = nullptr;
    Zov::PlayerTable* m_previousTable = nullptr;
};

TEST_F(PlayerTableApplyTest, CardAndTokenKindsRevertOnImageAndTable)
{
    const std::vector<Case> cases = {
        {"0 row card to hand", [&] { Row(3, temple[1]); }, [&](Transaction& t) { t.AddTakeCardFromRow(temple[1], 3); }},
        {"1 action card",
         [&] {
             // The farm card in front puts the action card at index 1, the position the record
             // names. An item that wrongly used the first card would be noticed.
             Civil(0, farm[1]);
             Civil(0, action, true);
         },
         [&](Transaction& t) { t.AddPlayActionCard(action, 1); }},
        {"3 leader from hand", [&] { Civil(0, leader); }, [&](Transaction& t) { t.AddLeaderFromHand(leader, 0); }},
        {"4 leader leaves", [&] { Leader(0, leader); }, [&](Transaction& t) { t.AddRemoveLeader(); }},
        {"5 hand card into play", [&] { Civil(0, temple[1]); },
         [&](Transaction& t) { t.AddPlayCardFromHand(temple[1]); }},
        {"6 card in play discarded", [&] { OnBoard(0, temple[1]); },
         [&](Transaction& t) { t.AddDiscardCardInPlay(temple[1]); }},
        {"7 card taken from another board", [&] { OnBoard(1, temple[1]); },
         [&](Transaction& t) { t.AddTakeCardInPlayFrom(temple[1], &B()); }},
        {"8 tactic played", [&] { Military(0, tactic); }, [&](Transaction& t) { t.AddPlayTacticCard(tactic, 0); }},
        {"9 military card played", [&] { Military(0, aggression); },
         [&](Transaction& t) { t.AddPlayMilitaryCard(aggression, 0); }},
        {"10 population", [&] { Banks(0, 0, 5, 1); }, [&](Transaction& t) { t.AddRaisePopulation(2); }},
        {"14-15 wonder from row and stages",
         [&] {
             // Both items share one record: the stages can be built because the item before them
             // has just made the wonder the one in progress. Reverting has to take the tokens off
             // again and return the card to position 2 of the row.
             Row(2, wonder);
             Banks(0, 4, 0, 0);
         },
         [&](Transaction& t) { t.AddTakeWonderFromRow(wonder, 2).AddBuildWonderStages(2); }},
        {"16 wonder completed",
         [&] {
             WonderInProgress(0, wonder, 3);
             Banks(0, 1, 0, 0);
         },
         [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"16 LOUVRE completed", [&] { WonderInProgress(0, louvre, 2); }, [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"17 wonder abandoned",
         [&] {
             WonderInProgress(0, wonder, 2);
             Banks(0, 1, 0, 0);
         },
         [&](Transaction& t) { t.AddAbandonWonder(); }},
        {"22-25 tokens and workers on cards",
         [&] {
             OnBoard(0, farm[0], 1, 1);
             OnBoard(0, mine[1], 1);
             OnBoard(0, lab[2], 0);
             Banks(0, 6, 0, 3);
         },
         [&](Transaction& t) {
             // The record asks for 2 + 1 + 1 = 4 blue tokens, which the bank's 6 can cover, so
             // this case stays clear of the shortfall that the next one is about.
             t.AddFarmTokens(0, 2).AddMineTokens(1, 1).AddLabTokens(2, 1).AddMoveWorkers(farm[0], 2);
         }},
        {"32-33 banks with a shortfall from the cards",
         [&] {
             // The blue bank holds 2 and has to give 5, so 3 must come off the cards, which hold 2
             // + 2 = 4. The revert has to return them to the cards they came from, not just
             // restore the total.
             OnBoard(0, farm[0], 1, 2);
             OnBoard(0, mine[0], 1, 2);
             Banks(0, 2, 4, 0);
         },
         [&](Transaction& t) { t.AddYellowBank(-2).AddBlueBank(-5); }},
        {"34 civil hand card discarded",
         [&] {
             Civil(0, farm[1]);
             Civil(0, temple[1]);
         },
         [&](Transaction& t) { t.AddDiscardCivilHandCard(temple[1], 1); }},
        {"35 military hand card discarded",
         [&] {
             Military(0, event);
             Military(0, aggression);
         },
         [&](Transaction& t) { t.AddDiscardMilitaryHandCard(aggression, 1, true); }},
        {"36 war card set aside", [&] { Military(0, war); },
         [&](Transaction& t) { t.AddMilitaryCardAside(war, 0); }},
        {"37 card shown to a BELVAMOR player",
         [&] {
             Military(0, event);
             Military(0, aggression);
             Leader(2, belvamor);
         },
         [&](Transaction& t) { t.AddRevealMilitaryCard(aggression, 1); }},
        {"37 a second card shown over the first",
         [&] {
             // The first card is shown during the set-up, outside the record under test. The
             // revert must therefore lead back to the event being shown, not to no card being
             // shown.
             Military(0, event);
             Military(0, aggression);
             Leader(1, belvamor);
             TransactionRef first(new Transaction());
             first->AddRevealMilitaryCard(event, 0);
             A().ApplyItems(first.Get());
         },
         [&](Transaction& t) { t.AddRevealMilitaryCard(aggression, 1); }},
        {"51 LOUVRE token",
         [&] {
             Completed(0, louvre, 2);
             // Completed placed the two tokens on the table card only; the image has to be told as
             // well, or the set-up check in RoundTrip fails.
             I(0).louvreTokens = 2;
         },
         [&](Transaction& t) { t.AddItem(CK::UseLouvreToken); }},
        {"59 colony played", [&] { Military(0, colony); }, [&](Transaction& t) { t.AddPlayColony(colony, 0); }},
        {"60 colony lost",
         [&] {
             // The first of two colonies is lost, so a revert that merely appended it would leave
             // the order reversed, and the dump would show that.
             Colony(0, colony);
             Colony(0, colony2);
         },
         [&](Transaction& t) { t.AddLoseColony(0); }},
        {"61 colony taken",
         [&] {
             Colony(1, colony);
             Colony(1, colony2);
         },
         [&](Transaction& t) { t.AddTakeColonyFrom(1, &B()); }},
        {"62 wonder ravaged", [&] { Completed(0, wonder); }, [&](Transaction& t) { t.AddRavageWonder(wonder); }},
        {"69 war resolved with the card set aside",
         [&] {
             // The war is pending before the record starts. Setting the card aside and resolving
             // the war are one record here, so both are undone together and the pending action has
             // to come back along with the hand card.
             Military(0, war);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::War, war, &A(), &B(), 0), false);
         },
         [&](Transaction& t) { t.AddMilitaryCardAside(war, 0).AddItem(CK::ResolveWar); }},
        {"80 pact cancelled and put back",
         [&] {
             // The pact is established in the set-up, so the state to return to is the one with
             // the pact in force between both players.
             CardInstanceRef face(new CardInstance(pact));
             table->GetDeck(pact->GetAge()).AddCardOnTop(face.Get());
             A().EstablishPact(pact, &B(), true);
         },
         [&](Transaction& t) { t.AddCancelPact(pact, &B(), 1); }},
        {"81 GOLSTAV replaced", [&] { Leader(0, golstav); }, [&](Transaction& t) { t.AddReplaceGolstav(); }},
        {"85 civil hand card taken",
         [&] {
             Civil(1, farm[1]);
             Civil(1, temple[1]);
         },
         [&](Transaction& t) { t.AddTakeCivilHandCardFrom(&B(), 1); }},
        {"88 wonder from hand", [&] { Civil(0, wonder); }, [&](Transaction& t) { t.AddPlayWonderFromHand(wonder); }},
        {"8-53-58 tactic played, shown and improved", [&] { Military(0, tactic); },
         [&](Transaction& t) {
             // Three items build on the same card: it leaves the hand, becomes the tactic shown,
             // and is then improved. The revert has to unwind all of them until the card is back
             // in the hand.
             t.AddPlayTacticCard(tactic, 0).AddSetTactic(tactic, true, false).AddItem(CK::SetTacticImproved);
         }},
        {"90 KIDNAPPING lost",
         [&] {
             // The item carries neither card nor index, so KIDNAPPING has to be found by what it
             // is. The event in front of it makes sure that taking the first card would be wrong.
             Military(0, event);
             Military(0, kidnapping);
         },
         [&](Transaction& t) { t.AddItem(CK::LoseKidnappingCard); }},
        {"89 KIDNAPPING gained", [] {}, [&](Transaction& t) { t.AddItem(CK::GainKidnappingCard); }},
    };
    for (const Case& c : cases) RoundTrip(c);
}

TEST_F(PlayerTableApplyTest, AWonderAbandonedUnderOlderRulesRevertsToTheBankItFound)
{
    // Below rules 279 only the first half of the tokens goes back to the bank;
    // the rest stays on the abandoned card
    env.rulesVersion = 278;
    // The bank starts empty and five tokens lie on the wonder, an odd number, so the two parts
    // cannot be equal. The revert may take back no more than the bank was given; taking all five
    // would push it below its starting value.
    RoundTrip({"17 wonder abandoned with an empty bank",
               [&] {
                   WonderInProgress(0, wonder, 5);
                   Banks(0, 0, 0, 0);
               },
               [&](Transaction& t) { t.AddAbandonWonder(); }});
    // RoundTrip ends with a revert, so this reads the bank after the wonder has been restored.
    EXPECT_EQ(IA().blueBank, 0);
}

// INTERNATIONAL_TOURISM gives culture for the partner's completed wonders:
// the partner's rate follows a wonder completed or undone at once, not at his
// next refresh (a stale rate showed and was traced until then).
TEST_F(PlayerTableApplyTest, ATourismPartnersCultureRateFollowsAWonderCompletedOrUndone)
{
    MakePlayers();
    NewTable();
    const MilitaryCardDefinition* tourism =
        cards.Military("{id: INTERNATIONAL_TOURISM, age: 2, type: P}");
    // The pact comes before the wonder is completed, so the partner's rate read below already
    // includes the pact but not yet this wonder.
    A().EstablishPact(tourism, &B(), true);
    WonderInProgress(0, wonder, 2);
    const int before = IB().cultureRate;
    // The stored rate must equal a fresh computation before anything happens; otherwise the step
    // of one checked below could come from an outdated starting value.
    ASSERT_EQ(before, IB().ComputeCulture(false));
    TransactionRef record(new Transaction());
    record->AddCompleteWonder();
    A().ApplyItems(record.Get());
    // No recalculation is requested for the partner here. Applying the other player's record must
    // itself move the stored rate up by one, and reverting it must move it back.
    EXPECT_EQ(IB().cultureRate, before + 1);
    EXPECT_EQ(IB().cultureRate, IB().ComputeCulture(false));
    A().RevertItems(record.Get());
    EXPECT_EQ(IB().cultureRate, before);
    EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
}

TEST_F(PlayerTableApplyTest, UndoAndRedoKeepImageAndTableTogether)
{
    MakePlayers();
    NewTable();
    Row(1, temple[1]);
    Civil(0, farm[1]);
    OnBoard(0, farm[0], 1, 2);
    OnBoard(0, mine[0], 1, 1);
    Banks(0, 1, 6, 2);
    const std::string before = DumpAll() + "\n" + TableDump(*table);
    TransactionRef take(new Transaction());
    take->AddTakeCardFromRow(temple[1], 1).AddUseCivilActions(1);
    TransactionRef build(new Transaction());
    // The bank has 1 blue token and must give 3, so 2 have to come from the 3 on the farm and the
    // mine. Undo thus has to restore tokens on cards as well as the banks.
    build->AddRaisePopulation(1).AddMoveWorkers(farm[0], 1).AddBlueBank(-3).AddPlayCardFromHand(farm[1]);
    // This ties the second transaction to the first: one Undo reverts both and returns take, the
    // earlier one, and one Redo applies both and returns build, the later one.
    build->undoWithPrevious = true;
    A().ApplyTransaction(take.Get());
    A().ApplyTransaction(build.Get());
    EXPECT_TRUE(IA().MatchesTable());
    const std::string applied = DumpAll() + "\n" + TableDump(*table);
    EXPECT_EQ(A().Undo(), take.Get());
    EXPECT_EQ(DumpAll() + "\n" + TableDump(*table), before);
    EXPECT_EQ(A().Redo(), build.Get());
    EXPECT_EQ(DumpAll() + "\n" + TableDump(*table), applied);
    EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
}

// These methods are called directly and not through a record, so they have to keep the table in
// step on their own. The removed worker takes the card from 2 to 1 and the yellow bank from 3 to
// 4; the last check compares the mine's tokens on the table with the image slot.
TEST_F(PlayerTableApplyTest, ProductionAndSacrificeMoveTheTableTokensToo)
{
    MakePlayers();
    NewTable();
    OnBoard(0, farm[0], 2, 0);
    OnBoard(0, mine[0], 1, 0);
    OnBoard(0, inf[0], 2);
    Banks(0, 6, 3, 0);
    const int resources = A().ProduceResourcesAnimated();
    const int food = A().ProduceFood();
    EXPECT_GT(resources, 0);
    EXPECT_GT(food, 0);
    A().RemoveWorkerToYellowBank(inf[0]);
    EXPECT_EQ(IA().GetTechSlot(inf[0])->count, 1);
    EXPECT_EQ(IA().yellowBank, 4);
    EXPECT_TRUE(IA().MatchesTable());
    EXPECT_EQ(table->GetBoard(0).FindTechnologyCard(mine[0])->GetBlueTokens(), IA().Slot(Zov::Area::Mine, 0).tokens);
}

TEST_F(PlayerTableApplyTest, FoodAndResourceChangesRecountTheStocksAtOnce)
{
    MakePlayers();
    NewTable();
    OnBoard(0, farm[0], 2, 0);
    OnBoard(0, mine[0], 1, 0);
    Banks(0, 6, 3, 0);
    // The stocks are computed once to start from a known zero. From here on the changes have to
    // keep them right without further help.
    IA().Recalculate();
    ASSERT_EQ(IA().food, 0);
    ASSERT_EQ(IA().resources, 0);
    // answer is the signed change the call returns, stock the total after it. The steps build on
    // each other: food goes 0, 3, 1 and resources 0, 2, 1, so they cannot be reordered without new
    // figures.
    struct Step {
        int n;
        bool food;
        int answer;
        int stock;
    };
    // Without a recalculation in between, each change leaves the stock right.
    const Step steps[] = {{3, true, 3, 3}, {-2, true, -2, 1}, {2, false, 2, 2}, {-1, false, -1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.n) + (s.food ? " food" : " resources"));
        const int answer = s.food ? A().ChangeFood(s.n) : A().ChangeResources(s.n);
        EXPECT_EQ(answer, s.answer);
        EXPECT_EQ(s.food ? IA().food : IA().resources, s.stock);
        EXPECT_TRUE(IA().MatchesTable());
    }
}

TEST_F(PlayerTableApplyTest, ARemovedPlayerLeavesGolstavsMedalOnlyBeforeRules291)
{
    for (auto [rules, kept] : {std::pair{290, true}, {291, false}}) {
        SCOPED_TRACE(rules);
        MakePlayers();
        NewTable();
        env.rulesVersion = rules;
        session.age = 2;
        Leader(0, golstav);
        // The pointer is fetched before the removal, while the leader is still in the slot, so
        // that the kept medal can be recognised as this very card. Under rules 291 nothing is kept
        // and the answer must be null.
        CardInstance* face = table->GetBoard(0).GetLeaderSlot();
        A().MarkRemoved();
        EXPECT_EQ(A().GetAgeLeft(), 2);
        EXPECT_EQ(table->GetKeptGolstav(), kept ? face : nullptr);
    }
}

// Adopting a common tactic makes that card the player's tactic face, with
// its improved mark; taking it back leaves the player without one. Games of
// the build before revisions found no face for it and played it unimproved.
TEST_F(PlayerTableApplyTest, AnAdoptedCommonTacticIsThePlayersTacticFaceWithItsMark)
{
    struct Case {
        int revision;
        bool improved;
        bool face;        // the common card is the player's face
        bool shownImproved;
    };
    // The first revision with the new behaviour, the newest one and revision 0 are covered. In the
    // last row both the common card and the record say improved, yet under revision 0 the image
    // must still show the tactic as unimproved.
    const Case cases[] = {
        {Zov::kRevisionAdoptedTacticFace, false, true, false},
        {Zov::kRevisionAdoptedTacticFace, true, true, true},
        {Zov::kNewestRulesRevision, true, true, true},
        {0, false, false, false},
        {0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "revision " << c.revision << " improved " << c.improved);
        // The revision is set before players and table are created, so the whole pass runs under
        // it.
        env.rulesRevision = c.revision;
        MakePlayers();
        NewTable();
        CardInstanceRef common(new CardInstance(tactic));
        common->SetImproved(c.improved);
        table->LayOutTactic(-1, common.Get());
        TransactionRef record(new Transaction());
        record->AddSetTactic(tactic, false, c.improved);
        A().ApplyItems(record.Get());
        // This compares pointers: the face must be the common card itself, not a copy of it. The
        // image's tactic, checked next, is set under each revision; just the face and the improved
        // mark depend on it.
        EXPECT_EQ(c.face ? common.Get() : nullptr, table->GetTacticCard(0));
        EXPECT_EQ(tactic, I(0).tactic);
        EXPECT_EQ(c.shownImproved, I(0).tacticImproved);
        A().RevertItems(record.Get());
        // The revert has to clear both sides under each revision, including those where no face
        // was assigned in the first place.
        EXPECT_EQ(nullptr, table->GetTacticCard(0));
        EXPECT_EQ(nullptr, I(0).tactic);
        EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
    }
}

}  // namespace
}  // namespace playertest
