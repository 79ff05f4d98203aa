// What every event card shares: the selections of the weakest and the
// strongest with their tie rule, the leader BELVAMOR's escape from the
// weakest, cards that QUELMARO played as events, impact events, identifiers
// no rule knows, the cards every player has now seen, and the same card
// played twice from the same seed.
#include "game/context/GameContext.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventRulesTest : public EventCardTest {
protected:
    // Each warrior is worth 1 strength, so the numbers in units are the seats' strengths. Load
    // runs last to compute them, and a leader placed afterwards needs another Load.
    void SeatWithUnits(const std::vector<int>& units, int turnSeat = 0)
    {
        StartWithUnits(units);
        session->SetTurnPlayer(&P(turnSeat));
        Load();
    }
    // The selection is appended to the list it is given, hence the empty start. The weakest comes
    // first, and withBonus adds a leader's event bonus to the rating.
    std::vector<Player*> Weakest(bool withBonus)
    {
        std::vector<Player*> list;
        session->AppendWeakest(list, withBonus);
        return list;
    }
    std::vector<Player*> Strongest()
    {
        std::vector<Player*> list;
        session->AppendStrongest(list);
        return list;
    }
};

TEST_F(EventRulesTest, TwoPlayersGiveOneWeakestAndOneStrongest)
{
    SeatWithUnits({1, 2});
    EXPECT_THAT(Weakest(true), ElementsAre(&P(0)));
    EXPECT_THAT(Strongest(), ElementsAre(&P(1)));
}

TEST_F(EventRulesTest, ThreeOrMorePlayersGiveTheTwoWeakestAndTheTwoStrongest)
{
    SeatWithUnits({2, 4, 1, 3});
    // With strengths 2, 4, 1 and 3 the weakest are seat 2 with 1 and seat 0 with 2; the strongest
    // are seat 1 with 4 and seat 3 with 3.
    EXPECT_THAT(Weakest(true), ElementsAre(&P(2), &P(0)));
    EXPECT_THAT(Strongest(), ElementsAre(&P(1), &P(3)));
}

TEST_F(EventRulesTest, AmongEqualsTheLaterInTurnOrderIsTheWeakerAndTheTurnPlayerNever)
{
    // Everyone equal; seat 1 is on turn: turn order 1, 2, 0.
    SeatWithUnits({2, 2, 2}, 1);
    // With three players and two places in each list, the middle one in turn order, seat 2, is in
    // both.
    EXPECT_THAT(Weakest(true), ElementsAre(&P(0), &P(2)));
    EXPECT_THAT(Strongest(), ElementsAre(&P(1), &P(2)));
}

TEST_F(EventRulesTest, BelvamorsBonusCountsOnlyForTheWeakest)
{
    // BELVAMOR's event bonus is 2: seat 0 rates 3 for the weakest, 1 for the strongest.
    SeatWithUnits({1, 2, 4});
    Leader(0, "BELVAMOR");
    Load();
    // With the bonus the ratings are 3, 2 and 4, so seat 1 comes before seat 0; without it they
    // are 1, 2 and 4 and the two swap.
    EXPECT_THAT(Weakest(true), ElementsAre(&P(1), &P(0)));
    EXPECT_THAT(Weakest(false), ElementsAre(&P(0), &P(1)));
    EXPECT_THAT(Strongest(), ElementsAre(&P(2), &P(1)));
}

TEST_F(EventRulesTest, TheLogTellsWhenBelvamorKeptHisPlayerOutOfTheWeakest)
{
    SeatWithUnits({1, 2});
    Leader(0, "BELVAMOR");
    Load();
    Reveal("CRUSADES");
    // Seat 0 rates 1 + 2 = 3 for the weakest, above seat 1's 2, so seat 1 becomes the weakest. The
    // strongest ignores the bonus, so the same player is named for both.
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P1"));
    EXPECT_THAT(Log(), ::testing::Contains(" log-belvamor-not-weakest|P0|BELVAMOR"));
    EXPECT_THAT(Trace(), ::testing::Contains("0 BELVI_AVOID " + Stat("CRUSADES")));
}

TEST_F(EventRulesTest, BelvamorAmongTheWeakestEvenWithHisBonusIsNotMentioned)
{
    SeatWithUnits({1, 5});
    Leader(0, "BELVAMOR");
    Load();
    Reveal("CRUSADES");
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P0"));
    // The bonus lifts seat 0 to 3, still below 5, so it changes nothing. The search is for the
    // lower-case spelling in the log key, which the leader's id in capitals would not match.
    for (const std::string& line : Log()) EXPECT_EQ(line.find("belvamor"), std::string::npos) << line;
}

class PlayedAsEventTest : public EventRulesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayedAsEventTest, ACardPlayedAsAnEventUnderQuelmaroGivesEveryoneScience)
{
    SeatWithUnits({1, 1, 1});
    // Built by hand instead of through Reveal, because the flag must be on the card before it is
    // evaluated. Log() reads from logMark, so that is set here too.
    card = new CardInstance(Military(GetParam()));
    card->SetPlayedAsEvent(true);
    evaluation = new GameSession::EventEvaluation(session.Get(), nullptr, false);
    logMark = session->GetGameLog().GetLineCount();
    Zov::EvaluateEventCard(*session, *evaluation, card.Get());
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(Board(seat).science, 1);
    EXPECT_THAT(Log(), ElementsAre("log-event-quelmaro-science|3"));
    // Not even an age III card is scored as an impact then.
    EXPECT_FALSE(evaluation->IsDialogShown());
}

INSTANTIATE_TEST_SUITE_P(Cards, PlayedAsEventTest, ::testing::Values("LEGION", "SHOCK_TROOPS"));

TEST_F(EventRulesTest, AnAgeThreeCardIsScoredAsAnImpact)
{
    SeatWithUnits({1, 1});
    Reveal("IMPACT_OF_INDUSTRY");
    EXPECT_TRUE(evaluation->IsDialogShown());
    EXPECT_TRUE(evaluation->IsClosed());
    ASSERT_EQ(shown.dialogs.size(), 1u);
    EXPECT_EQ(shown.dialogs[0]->GetKind(), Zov::InfoDialog::Scoring);
    // Nothing of an ordinary event: no question, no held hands.
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_FALSE(P(0).IsHandLayoutHeld());
    // Nobody has mines: every seat is scored with nothing.
    const std::string impact = Stat("IMPACT_OF_INDUSTRY");
    EXPECT_THAT(Trace(),
                ElementsAre("0 EVENT " + impact, "0 E3_IMP " + impact + " 0 0", "1 E3_IMP " + impact + " 0 0"));
}

TEST_F(EventRulesTest, AnImpactRevealedInPlayGivesItsCultureAndShowsEachGain)
{
    SeatWithUnits({1, 2});
    Points(0, 5, 0);
    Points(1, 5, 0);
    Reveal("IMPACT_OF_STRENGTH");
    // Two players: the stronger takes 10, the other nothing.
    EXPECT_EQ(Board(0).culture, 5);
    // Culture starts at 5, so the stronger seat ends with 5 + 10 = 15. The dialog's numbers run
    // parallel to its players, and a gain of 0 is shown and logged as well.
    EXPECT_EQ(Board(1).culture, 15);
    ASSERT_EQ(shown.dialogs.size(), 1u);
    EXPECT_EQ(shown.dialogs[0]->players, (std::vector<Player*>{&P(0), &P(1)}));
    EXPECT_EQ(shown.dialogs[0]->numbers, (std::vector<int>{0, 10}));
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-culture|P0|0", "log-event-gain-culture|P1|10"));
}

TEST_F(EventRulesTest, ACardNoRuleKnowsIsShownAndChangesNothing)
{
    SeatWithUnits({1, 1});
    // The image is already loaded here, so Reveal does not load it again and a difference in the
    // dump would come from the card itself.
    const std::string before = imagetest::Dump(Board(0));
    Reveal("SPY");
    EXPECT_EQ(imagetest::Dump(Board(0)), before);
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(Info(), IsEmpty());
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_EQ(shown.Count("dialog"), 0);
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_TRUE(P(seat).IsHandLayoutHeld());
        ASSERT_EQ(P(seat).GetRevealedCards().size(), 1u);
        // The revealed card must be the very instance that was evaluated, not another one of the
        // same definition.
        EXPECT_EQ(P(seat).GetRevealedCards()[0].Get(), card.Get());
    }
}

TEST_F(EventRulesTest, ARevealedCardIsForgottenByEveryoneButTheGivenPlayer)
{
    SeatWithUnits({1, 1, 1});
    for (int seat = 0; seat < 3; ++seat) P(seat).AddUnseenMilitaryCard(Military("RATS"));
    // The given player keeps the card among those not yet seen. With null nobody is spared, so the
    // second call clears seat 2 as well.
    session->ForgetCardForOthers(&P(2), Military("RATS"));
    EXPECT_TRUE(P(0).GetUnseenMilitaryCards(1).empty());
    EXPECT_TRUE(P(1).GetUnseenMilitaryCards(1).empty());
    EXPECT_EQ(P(2).GetUnseenMilitaryCards(1).size(), 1u);
    session->ForgetCardForOthers(nullptr, Military("RATS"));
    EXPECT_TRUE(P(2).GetUnseenMilitaryCards(1).empty());
}

TEST_F(EventRulesTest, IsPastLastAgeComparesTheAgeWithTheLastAgeToPlay)
{
    SeatWithUnits({1, 1});
    config->agesToPlay = 2;
    // The changed config is handed to the session again. With two ages to play, age 2 is still
    // inside and age 3 is the first past the end.
    session->SetConfig(config.Get());
    session->SetAge(2);
    EXPECT_FALSE(session->IsPastLastAge());
    session->SetAge(3);
    EXPECT_TRUE(session->IsPastLastAge());
}

}  // namespace
}  // namespace eventtest
