// The end of a turn in the politics and actions state: the end-turn events
// (also ending the actions granted by INTERNATIONAL_AGREEMENT) and the
// discard of military cards above the hand limit or for POLITICS_OF_STRENGTH.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardIds.h"
#include "game/session/events/GameEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/PoliticsAndActionsInternal.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

using namespace politics_detail;

namespace {

// The traces of the hand size against the limit that some cards change.
void TraceMilitaryHand(GameSession& session, PlayerImage& board)
{
    GameTrace& trace = session.GetTrace();
    const int size = int(board.militaryHand.size());
    const int limit = board.GetMilitaryHandLimit();
    // A full hand already counts: with a limit of 4, four cards give 1 and three give 0.
    const int atLimit = size >= limit ? 1 : 0;
    auto add = [&](const char* key, int value) {
        session.SetTraceActor(&board);
        trace.Add(key, {value});
    };
    session.SetTraceActor(&board);
    // The third value is the excess and never negative: 6 cards at a limit of 4 trace {6, 4, 2}, 3
    // cards trace {3, 4, 0}.
    trace.Add("ET_MHAND", {size, limit, size > limit ? size - limit : 0});
    if (board.HasWonder(CardKey::LIBRARY_OF_ALEXANDRIA)) add("LIBR_MC", atLimit);
    if (board.HasLeader(CardKey::IRMESTA_OF_TULM)) add("IRMESTA_MC", atLimit);
    if (board.HasLeader(CardKey::VAUDREL_QUENDRAS) || board.HasLeader(CardKey::VAUDREL_QUENDRAS_2))
        add("QUENDRAS_MC", atLimit);
    if (board.HasLeader(CardKey::DEBRANIL_SELMARDO)) add("SELMU_MC", atLimit);
    // Three steps instead of two: with a limit of 4, four or more cards give 2, three give 1,
    // fewer give 0.
    if (board.HasLeader(CardKey::KEMBRALT_HORVANTE) || board.HasLeader(CardKey::KEMBRALT_HORVANTE_2))
        add("KEMBO_MC", size >= limit ? 2 : size == limit - 1 ? 1 : 0);
}

}  // namespace

// Answers false for event types other than the discard and the two ways to end a turn. An end-turn
// event closes the agreement actions, opens the discard or really ends the turn.
bool GameSession::PoliticsAndActions::HandleEndOfTurnEvent(BaseGameEvent& event, Player* sender)
{
    GameSession& session = GetGameSession();
    PlayerImage* board = sender ? sender->GetImage() : nullptr;
    if (event.typeId == kEventDiscardMilitaryCards) {
        std::vector<int> positions;
        // Passing this check also proves that the sender has a board, which is used below without
        // a test.
        if (!CheckMilitaryPositions(sender, static_cast<EventDiscardMilitaryCards&>(event).militaryPositions,
                                    positions))
            return Refuse(session, "EventDiscardMilitaryCards - bad military hand position");
        TransactionRef record(new Transaction());
        board->DiscardMilitaryCards(*record, positions, false, true);
        if (m_subPhase == Discard) {
            sender->ApplyTransaction(record.Get());
            EndTurn();
            return true;
        }
        // Here the discard answers a question: FinishAnswer adds to the record first, then
        // AdvancePhase takes it on. The ordinary discard above ends the turn instead.
        if (IsInStrengthDiscard()) {
            FinishAnswer(*record, sender);
            AdvancePhase(sender, record.Get(), false);
            OnResume();
        }
        // Anywhere else the discard is dropped unapplied.
        CommonEnd(sender);
        return true;
    }
    if (event.typeId != kEventEndTurn && event.typeId != kEventEndTurnWithTovarik) return false;
    if (!board) return Refuse(session, "EventEndTurn - no player");
    const bool tovarik = event.typeId == kEventEndTurnWithTovarik;
    const int option = tovarik ? static_cast<EventEndTurnWithTovarik&>(event).option : 0;
    // Options 0 to 2 are accepted; -1 or 3 is refused before anything changes.
    if (tovarik && (option < 0 || option > 2)) return Refuse(session, "EventEndTurnWithTovarik - no such option");

    // Ends only the granted actions, not the turn: EndTurn is not called, and the board that
    // counts is the deciding player's rather than the sender's.
    if (IsInAgreementActions()) {
        Player* deciding = GetDecidingPlayer();
        PlayerImage* decidingBoard = deciding ? deciding->GetImage() : nullptr;
        if (!decidingBoard) return Refuse(session, "EventEndTurn - no deciding player");
        // The mark is set when at least one civil action is left and the turn did not open with
        // the agreement. ChooseTurnStartPhase reads it when it picks the opening of a turn.
        if (decidingBoard->GetCivilActions() >= 1 && m_turnStartPhase != InternationalAgreement)
            deciding->SetAgreementMark(true);
        decidingBoard->substituteActive = false;
        TransactionRef record(new Transaction());
        FinishAnswer(*record, deciding);
        AdvancePhase(deciding, record.Get(), false);
        // The turn player's earlier steps cannot be undone past the end of the agreement.
        if (Player* turn = session.GetTurnPlayer()) turn->ClearHistory();
        Flow::RefillCardRow(session, false);
        return true;
    }

    TraceMilitaryHand(session, *board);
    Player* turn = session.GetTurnPlayer();
    // Over the limit the turn does not end yet: the record opens Discard, and the discard event
    // handled above calls EndTurn. A Tovarik decision goes into the same record and so comes
    // before the discard.
    if (turn && turn->IsOverMilitaryHandLimit()) {
        TransactionRef record(new Transaction());
        record->AddPhaseHeader(Discard, true);
        if (tovarik) {
            board->TovarikDecisionTransaction(*record, option, true);
            // His choice is not shown to the others.
            m_presenting = false;
        }
        sender->ApplyTransaction(record.Get());
        CommonEnd(sender);
        return true;
    }
    // Within the limit no discard record exists, so the decision gets its own, applied before the
    // turn ends.
    if (tovarik) {
        TransactionRef record(new Transaction());
        board->TovarikDecisionTransaction(*record, option, true);
        sender->ApplyTransaction(record.Get());
    }
    EndTurn();
    return true;
}

}  // namespace Zov
