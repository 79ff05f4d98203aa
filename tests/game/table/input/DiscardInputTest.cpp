// The military cards an event takes from a person (POLITICS_OF_STRENGTH) are
// chosen on the table by pointer, on another player's turn as on his own:
// taps mark cards of his military hand, the confirm button sends them.
#include <gtest/gtest.h>

#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/TableButtons.h"
#include "tests/game/table/scene/GameSceneFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

using Zov::InGameControlArea;

class DiscardInputTest : public scenetest::GameSceneTest {
protected:
    // From age I the person's turn opens with politics: he passes it.
    bool RunUntilPersonActsAfterPolitics(Answers& answers)
    {
        return RunUntil([&] {
            if (PersonInPolitics()) Post(new Zov::EventPassPolitic(Person()));
            if (PersonToAct() && !scene->GetShownDialogView()) return true;
            Answer(answers, false);
            return false;
        });
    }
};

TEST_F(DiscardInputTest, CardsAnEventTakesAreMarkedByTapsAndSentWithTheConfirm)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Answers answers;
    for (int turn = 0; turn < 8 && Table().GetHand(0).GetMilitaryCards().size() < 2; ++turn) {
        ASSERT_TRUE(RunUntilPersonActsAfterPolitics(answers)) << "turn " << turn;
        PlayPersonsTurn();
    }
    ASSERT_TRUE(RunUntilPersonActsAfterPolitics(answers));
    const size_t held = Table().GetHand(0).GetMilitaryCards().size();
    ASSERT_GE(held, 2u) << "the person holds military cards";

    // The event asks the person for cards.
    const Zov::MilitaryCardDefinition* strength = database.FindMilitaryCard("POLITICS_OF_STRENGTH");
    ASSERT_TRUE(strength);
    Person()->AddUnresolvedAction(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, strength), false);
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    turn->SetPhase(Zov::GameSession::PoliticsAndActions::EventsEvaluation, false, false);
    turn->PresentNextQuestion();
    session->RefreshTable();
    Step();
    ASSERT_TRUE(turn->IsInStrengthDiscard());
    const int count = turn->GetDiscardCount();
    ASSERT_GE(count, 2);

    InGameControlArea& controls = *scene->GetControlArea();
    EXPECT_TRUE(scene->IsChoosingDiscards());
    EXPECT_TRUE(controls.IsButtonShown(InGameControlArea::Confirm)) << "a confirm while the question waits";
    EXPECT_FALSE(controls.IsButtonEnabled(InGameControlArea::Confirm)) << "nothing marked yet";

    // Taps a person makes, apart in time: the player's own clock.
    router.SetClock(&civtest::PointerPlayer::Now);
    civtest::PointerPlayer hand(*game, 1, [this](float ms) { Step(ms); });
    // Each card of the military hand carries its mark button.
    const std::vector<Zov::CardInstanceRef> cards = Table().GetHand(0).GetMilitaryCards();
    for (size_t i = 0; i < cards.size() && scene->GetDiscardMarkCount() < count; ++i) {
        Duv::Area* mark = scene->GetDiscardMark(cards[i].Get());
        ASSERT_TRUE(mark) << "card " << i;
        hand.Tap(mark);
        if (scene->GetDiscardMarkCount() < count) {
            EXPECT_FALSE(controls.IsButtonEnabled(InGameControlArea::Confirm)) << "too few marked";
        }
    }
    ASSERT_EQ(count, scene->GetDiscardMarkCount());
    ASSERT_TRUE(controls.IsButtonEnabled(InGameControlArea::Confirm));

    const size_t events = session->GetSaver().GetEvents().size();
    ASSERT_TRUE(hand.Tap(controls.GetButton(InGameControlArea::Confirm)));
    const auto& saved = session->GetSaver().GetEvents();
    ASSERT_GT(saved.size(), events);
    auto* discard = dynamic_cast<Zov::EventDiscardMilitaryCards*>(saved[events].Get());
    ASSERT_TRUE(discard) << "the confirm sent the discard";
    EXPECT_EQ(size_t(count), discard->militaryPositions.size());
    EXPECT_FALSE(turn->IsInStrengthDiscard()) << "the question is answered";
    EXPECT_EQ(held - size_t(count), Table().GetHand(0).GetMilitaryCards().size());
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

}  // namespace
