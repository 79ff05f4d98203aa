// The check of an event's player against the player whose decision is
// awaited: old games replay unchecked; from rules 249 an event of another
// player (or of none) is counted, reported and refused.
#include "game/session/rules/checks/EventSenderCheck.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

class EventSenderCheckTest : public SessionTest {};

TEST_F(EventSenderCheckTest, ByRulesVersionPlayerAndKindOfEvent)
{
    SetUpGame(3);
    struct Case {
        int version;
        int32_t typeId;
        int player;  // -1: no player
        bool accepted;
        const char* text;
    };
    const Case cases[] = {
        {249, kEventPassPolitic, 0, true, ""},
        {249, kEventPassPolitic, 1, false, "RECEIVED EVENT BY WRONG PLAYER!"},
        {249, kEventPassPolitic, -1, false, "NO PLAYER ASSIGNED TO EVENT!"},
        {248, kEventPassPolitic, 1, true, ""},
        {248, kEventPassPolitic, -1, true, ""},
        // Debug edits and resignations are not the awaited player's.
        {300, kEventEditValues, 2, true, ""},
        {300, kEventEditCubes, -1, true, ""},
        {300, kEventResign, 2, true, ""},
        // A seat the caller names may act too.
        {300, kEventSendAnswer, 2, true, ""},
    };
    for (const Case& c : cases) {
        session->SetVersion(c.version);
        Vesk::RefPtr<BaseGameEvent> event = static_cast<BaseGameEvent*>(host.factory.CreateEvent(c.typeId));
        ASSERT_TRUE(event) << c.typeId;
        event->player = c.player;
        const int before = session->GetInconsistency().GetCount();
        const Player* also = c.typeId == kEventSendAnswer ? &P(2) : nullptr;
        const bool accepted = also ? CheckEventSender(*session, *event, &P(0), {also})
                                   : CheckEventSender(*session, *event, &P(0));
        EXPECT_EQ(accepted, c.accepted) << c.version << " " << c.typeId << " " << c.player;
        EXPECT_EQ(session->GetInconsistency().GetCount() - before, c.accepted ? 0 : 1);
        if (!c.accepted) {
            const std::string text = session->GetInconsistency().GetText().CStr();
            EXPECT_EQ(text.substr(text.size() - std::string(c.text).size()), c.text);
        }
    }
}

// The politics and actions state: another player's pass is refused from
// rules 249 (the politics go on) and applied before it, as such games were.
class TurnSenderTest : public SessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(TurnSenderTest, AnotherPlayersMoveInTheTurn)
{
    const int version = GetParam();
    SetUpGame(2, version);
    session->SetRound(3);
    session->SetTurnPlayer(&P(0));
    Flow::BeginPlayerTurn(*session);
    Post(new EventPassPolitic(&P(1)), 1);
    const bool refused = version >= kSenderCheckVersion;
    EXPECT_EQ(session->FindPoliticsAndActions()->GetSubPhase(),
              refused ? GameSession::PoliticsAndActions::Politics : GameSession::PoliticsAndActions::Actions);
    EXPECT_EQ(session->GetInconsistency().GetCount(), refused ? 1 : 0);
    // The awaited player's own move goes through.
    Post(new EventPassPolitic(&P(0)), 0);
    EXPECT_EQ(session->FindPoliticsAndActions()->GetSubPhase(), GameSession::PoliticsAndActions::Actions);
}

INSTANTIATE_TEST_SUITE_P(ByRulesVersion, TurnSenderTest, ::testing::Values(248, 249, 300));

}  // namespace
}  // namespace sessiontest
