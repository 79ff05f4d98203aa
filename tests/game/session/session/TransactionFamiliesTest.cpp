// One transaction of each family (development, questions, wars,
// colonisation) run through a real session: the boards are read from the
// table, the record is applied by the politics and actions state, its trace
// lines reach the session's trace with the context numbers, and an undo and
// a redo submitted as game events take it back and do it again, with no
// soft assertion on the way.
#include "game/rules/cards/CardIds.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Keeps two views of a player in step: the table models (cards, tokens, hands) and the board image
// that rules code works on. Tests put cards on the table, then hand RoundTrip a builder. It
// reloads the images, lets the builder fill a record, applies it, then undoes and redoes it,
// comparing text dumps of the image at each stage. What a test checks afterwards is therefore the
// redone position.
class TransactionFamiliesTest : public SessionTest {
protected:
    void SetUp() override
    {
        SetUpGame(2);
        farm = cards.Tech("AGRICULTURE", "farm", 0, "F: 1", 2);
        mine = cards.Tech("BRONZE", "mine", 0, "R: 1", 2);
        temple = cards.Tech("RELIGION", "temple", 0, "H: 1, C: 1", 3);
        warriors = cards.Tech("WARRIORS", "inf", 0, "x: 1", 2);
        alchemy = cards.Tech("ALCHEMY", "lab", 1, "S: 2", 6, 4);
        for (const CardDefinition* c : {farm, mine, temple, warriors, alchemy})
            session->GetCivilCards().emplace_back(const_cast<CardDefinition*>(c));
        // Both seats start alike, so seat 1 can serve as an opponent with a complete board.
        for (int seat = 0; seat < 2; ++seat) {
            Board(seat, farm, 2, 4);
            Board(seat, mine, 2, 6);
            Board(seat, warriors, 1, 0);
            Banks(seat, 10, 14, 1);
        }
        // Entering the turn applies its opening records to the boards.
        LoadBoards();
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        // The state is looked up after the turn has begun; a null result is not checked here, and
        // RoundTrip uses the pointer directly.
        actions = session->FindPoliticsAndActions();
        // These numbers open the trace lines written from now on, which is why the tests expect
        // lines starting with "1 3 0".
        session->GetTrace().SetContext(1, 3, 0);
    }
    // Workers are yellow tokens on the card and stored goods are blue ones, so the farm's 2 and 4
    // mean two workers and four blue tokens. Only the table changes; the image learns of it
    // through LoadBoards.
    void Board(int seat, const CardDefinition* card, int workers, int tokens)
    {
        CardInstanceRef face(new CardInstance(card));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
    }
    // The arguments are the totals wanted, while Add takes a difference. A bank holding 4 blue
    // tokens and asked for 10 gets 6 more, and one holding 12 gets -2.
    void Banks(int seat, int blue, int yellow, int workers)
    {
        TokenBanksModel& banks = session->GetTable()->GetTokenBanks(seat);
        banks.Add(BankBlue, blue - banks.GetBlueTokenCount());
        banks.Add(BankYellow, yellow - banks.GetYellowTokenCount());
        banks.Add(BankWorkers, workers - banks.GetWorkerCount());
    }
    // A military card in seat 0's hand, on the table and on his board.
    const MilitaryCardDefinition* GiveMilitary(const std::string& yaml)
    {
        const MilitaryCardDefinition* card = cards.Military(yaml);
        CardInstanceRef face(new CardInstance(card));
        // RoundTrip reloads the image from the table, so a card given to the image alone would not
        // be backed by the table's hand.
        session->GetTable()->GetHand(0).AddMilitaryCard(face.Get());
        P(0).GetImage()->AddMilitaryCardToHand(card, -1);
        return card;
    }
    void LoadBoards()
    {
        for (int seat = 0; seat < 2; ++seat) {
            PlayerImage& image = *P(seat).GetImage();
            image.LoadFromTable();
            // Set after the load so that the loaded amounts do not replace them. A test that needs
            // other values must set them inside its builder.
            image.food = 10;
            image.resources = 10;
            image.science = 10;
            P(seat).RefreshView();
            // A failed ASSERT leaves only this function; the caller carries on with the next
            // statement.
            ASSERT_TRUE(image.MatchesTable()) << seat;
        }
    }
    // Applies the record seat 0's board builds, then undoes and redoes it by
    // events; answers the trace lines the record wrote.
    std::string RoundTrip(const std::function<void(PlayerImage&, Transaction&)>& build)
    {
        LoadBoards();
        PlayerImage& image = *P(0).GetImage();
        TransactionRef record(new Transaction());
        // The builder runs before the first dump because it may also change the image directly,
        // such as granting military actions. Those changes belong to the starting position, and
        // undo is expected to return to it, not to the freshly loaded board.
        build(image, *record);
        const std::string before = imagetest::Dump(image);
        const std::string traceBefore = session->GetTrace().Dump().CStr();
        const int logBefore = session->GetGameLog().GetLineCount();
        actions->ApplyAndRefresh(&P(0), record.Get());
        const std::string after = imagetest::Dump(image);
        const std::string traceAfter = session->GetTrace().Dump().CStr();
        // An empty record would pass every undo and redo check below, so the record must first be
        // seen to change something.
        EXPECT_NE(after, before);
        EXPECT_TRUE(image.MatchesTable());
        EXPECT_GT(session->GetGameLog().GetLineCount(), logBefore);

        Post(new EventUndo(&P(0)), 0);
        EXPECT_EQ(imagetest::Dump(image), before);
        // Undo has to remove the record's trace and log lines too, not only restore the board. One
        // side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(session->GetTrace().Dump().CStr(), traceBefore);
        EXPECT_EQ(session->GetGameLog().GetLineCount(), logBefore);
        EXPECT_TRUE(image.MatchesTable());
        Post(new EventRedo(&P(0)), 0);
        EXPECT_EQ(imagetest::Dump(image), after);
        EXPECT_EQ(session->GetTrace().Dump().CStr(), traceAfter);
        EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
        // The old trace is a prefix of the new one, so cutting off its length leaves just the
        // lines this record wrote.
        return traceAfter.substr(traceBefore.size());
    }

    imagetest::Cards cards;
    const CardDefinition* farm = nullptr;
    const CardDefinition* mine = nullptr;
    const CardDefinition* temple = nullptr;
    const CardDefinition* warriors = nullptr;
    const CardDefinition* alchemy = nullptr;
    GameSession::PoliticsAndActions* actions = nullptr;
};

TEST_F(TransactionFamiliesTest, Development)
{
    CardInstanceRef face(new CardInstance(alchemy));
    session->GetTable()->GetHand(0).AddCivilCard(face.Get());
    P(0).GetImage()->AddCardToHand(alchemy, false, -1);
    const std::string trace = RoundTrip([&](PlayerImage& image, Transaction& tx) {
        image.TechPlayingTransaction(tx, alchemy, false, nullptr, -1, false, true);
    });
    // The whole text is compared, so a second trace line would fail as well. The card's number is
    // read from the definition because the test does not choose it.
    EXPECT_EQ(trace, "1 3 0 0 A_DEV " + std::to_string(alchemy->GetStatId()) + " 0\n");
    EXPECT_TRUE(P(0).GetImage()->HasTechnology(alchemy));
}

TEST_F(TransactionFamiliesTest, AnswerToAPendingQuestion)
{
    // The temple starts without workers, so the count of 1 at the end can come only from the
    // answer.
    Board(0, temple, 0, 0);
    const MilitaryCardDefinition* religion =
        cards.Military("{id: DEVELOPMENT_OF_RELIGION, statId: 71, age: 0, type: E}");
    RoundTrip([&](PlayerImage& image, Transaction& tx) {
        UnresolvedActionRef question(new UnresolvedAction(UnresolvedAction::Event, religion));
        image.AddQuestion(question.Get());
        image.BuildAnswers(nullptr, true);
        image.ApplyAnswer(tx, *question, 0, true);
    });
    EXPECT_EQ(P(0).GetImage()->GetTechSlot(temple)->count, 1);
}

TEST_F(TransactionFamiliesTest, WarDeclaration)
{
    const MilitaryCardDefinition* war = GiveMilitary("{id: WAR_OVER_CULTURE, statId: 88, age: 2, type: W, effect: {PC: 2}}");
    const std::string trace = RoundTrip([&](PlayerImage& image, Transaction& tx) {
        // Set in the builder because RoundTrip reloads the image first and an earlier value could
        // be lost.
        image.militaryActions = 3;
        image.PlayAggressionOrWar(tx, war, 0, &P(1), nullptr, true);
    });
    EXPECT_TRUE(P(0).GetImage()->FindOwnWar());
    // Searching backwards from position 0 matches only at the start, so this is a prefix test. 88
    // is the statId given above; the rest of the line is left open and printed on failure.
    EXPECT_EQ(trace.rfind("1 3 0 0 P_WAR 88 ", 0), 0u) << trace;
}

TEST_F(TransactionFamiliesTest, Colonisation)
{
    const MilitaryCardDefinition* territory = GiveMilitary("{id: FERTILE_LAND, statId: 95, age: 1, type: N, effect: {F: 1}}");
    RoundTrip([&](PlayerImage& image, Transaction& tx) {
        image.InstantColonyTransaction(tx, territory, 0, false, true);
    });
    ASSERT_EQ(P(0).GetImage()->colonies.size(), 1u);
    EXPECT_EQ(P(0).GetImage()->colonies[0], territory);
}

}  // namespace
}  // namespace sessiontest
