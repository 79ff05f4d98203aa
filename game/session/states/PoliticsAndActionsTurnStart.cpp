// Entering a turn: the start-of-turn leader gains, the choice of the
// sub-phase the turn opens with (a leader's choice, an INTERNATIONAL_AGREEMENT
// question, the events evaluation, the political phase or at once the
// actions), the war the turn player declared in his previous turn, and the
// opening record that cannot be undone.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

namespace {

// Rules versions at which the start of a turn changed.
constexpr int kRulesDravokSkipsChosen = 272;
// From this version on PRADOLET's leader may open the turn with a choice of his own.
constexpr int kRulesPradoletChoice = 286;
// From this version on a turn without politics goes through BeginActionsAtOnce; below it,
// ApplyStartOfTurnLeaderGains still gives the TOSELDA_GUNDRELL bonus.
constexpr int kRulesActionsAtOnce = 291;
// Below this version the agreement question goes before the leaders' choices; from it on OnEnter
// puts the question in afterwards.
constexpr int kRulesAgreementLater = 352;
// Leader choices come from round 3 (a tutorial holds them back longer).
constexpr int kFirstChoiceRound = 3;

bool HasAgreementQuestion(const PlayerImage& board)
{
    return board.FindQuestionById(UnresolvedAction::Event, CardIds::INTERNATIONAL_AGREEMENT) != nullptr;
}

void QueueLeaderQuestion(Player& player, int type)
{
    UnresolvedActionRef question(new UnresolvedAction(type, nullptr));
    player.AddUnresolvedAction(question.Get(), false);
}

}  // namespace

// Gives the leader gains, chooses the opening phase, and then either starts the war step or writes
// the opening record. The phase is chosen even when a war comes first, since m_turnStartPhase is
// what AddTurnStartPhase writes into a record.
void GameSession::PoliticsAndActions::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    Player* player = session.GetTurnPlayer();
    SetDecidingPlayer(player);
    if (player && player == session.GetLocalGamePlayer() && GetPresenter().IsZoomOpen()) GetPresenter().CloseZoomArea();
    if (player) GetPresenter().ClearMilitaryHandHighlights(player);
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) {
        session.SetActingPlayer(player);
        return;
    }
    ApplyStartOfTurnLeaderGains(*player, *board);
    ChooseTurnStartPhase(*player, *board);
    // The agreement question replaces the phase just chosen, even DravokChoice, whose question
    // stays queued on the player. Only PradoletChoice keeps its place.
    if (session.IsRulesVersionAtLeast(kRulesAgreementLater) && HasAgreementQuestion(*board) &&
        m_turnStartPhase != PradoletChoice)
        m_turnStartPhase = InternationalAgreement;

    if (UnresolvedAction* war = board->FindOwnWar()) {
        Player* deciding = GetDecidingPlayer();
        session.UpdateLobbySituation(deciding != player ? 7 : 0, deciding);
        const PlayerImage* opponent = war->target ? war->target->GetImage() : nullptr;
        // A bonus on either side is enough for the sacrifice step; StartHimejiSacrifice then
        // settles which of the two decides.
        if (board->GetHimejiDefenceBonus(true) > 0 || (opponent && opponent->GetHimejiDefenceBonus(false) > 0))
            StartHimejiSacrifice();
        else
            StartWarResolution();
    } else {
        Player* deciding = GetDecidingPlayer();
        TransactionRef record(new Transaction());
        if (m_turnStartPhase == Politics)
            AddPoliticsHeader(*record);
        else
            record->AddPhaseHeader(m_turnStartPhase, true);
        deciding->ApplyTransaction(record.Get());
        // The start of the turn cannot be undone.
        deciding->ClearHistory();
        OnResume();
        session.UpdateLobbySituation(session.GetRound() >= kFirstChoiceRound ? 0 : 1, deciding);
    }
    // Read again rather than taken from the turn player, because the war steps may have handed the
    // decision to the war's target.
    session.SetActingPlayer(GetDecidingPlayer());
    Player* deciding = GetDecidingPlayer();
    if (deciding && deciding->GetImage() && deciding->GetImage()->HasLeader(CardKey::DICTATOR) &&
        session.GetRound() >= 2)
        session.ApplyDictatorScenario();
}

// Has to run before ChooseTurnStartPhase, which may clear the agreement mark that the
// TOSELDA_GUNDRELL bonus depends on.
void GameSession::PoliticsAndActions::ApplyStartOfTurnLeaderGains(Player& player, PlayerImage& board)
{
    GameSession& session = GetGameSession();
    if (board.HasLeader(CardKey::SULKIRO))
        board.extraUnitResources += 1;
    else if (board.HasLeader(CardKey::SORIVANE))
        board.extraUrbanResources += 1;
    if (session.IsRulesVersionBelow(kRulesActionsAtOnce) && board.HasLeader(CardKey::TOSELDA_GUNDRELL) &&
        player.HasAgreementMark()) {
        // The bonus is 3 for a player among the weakest, else 1, and comes on top of what is
        // there: 0 extra unit resources become 3 or 1. gundrellResources keeps the leader's share
        // apart and is set to 0 in turns without the bonus.
        const int bonus = session.IsAmongWeakest(&player) ? 3 : 1;
        board.extraUnitResources += bonus;
        board.gundrellResources = bonus;
    } else {
        board.gundrellResources = 0;
    }
    board.gundrellFlag = false;
}

// Begins with Politics and leaves it only for a reason. Besides setting m_turnStartPhase it may
// queue a leader's question, use up the agreement mark or start the actions at once.
void GameSession::PoliticsAndActions::ChooseTurnStartPhase(Player& player, PlayerImage& board)
{
    GameSession& session = GetGameSession();
    const int round = session.GetRound();
    const SessionTutorial* tutorial = session.GetTutorial();
    // Rounds 1 and 2 allow no choices; a tutorial also needs IsRoundAbove7 to hold.
    const bool choicesAllowed = round >= kFirstChoiceRound && (!tutorial || tutorial->IsRoundAbove7());
    m_turnStartPhase = Politics;
    // Below version 352 a player with the agreement mark skips this block and takes the plain
    // start after it; from 352 on he comes in here, and the mark is handled in the last branch.
    // The branches are in order of precedence, and if none fits the turn opens with politics.
    if (choicesAllowed && !(player.HasAgreementMark() && session.IsRulesVersionBelow(kRulesAgreementLater))) {
        if (HasAgreementQuestion(board) && session.IsRulesVersionBelow(kRulesAgreementLater)) {
            m_turnStartPhase = InternationalAgreement;
        } else if (board.HasLeader(CardKey::YORL_DRAVOK)) {
            // With one opponent only, the one chosen last time cannot be
            // chosen again: the leader has nothing to choose this turn.
            if (session.IsRulesVersionAtLeast(kRulesDravokSkipsChosen) && session.GetPlayerCount() == 2 &&
                board.chosenOpponent) {
                // The phase stays Politics, and clearing the field lets the leader choose again
                // the next time this branch is reached.
                board.chosenOpponent = nullptr;
                session.GetGameLog().AddLine(FormatGameText(
                    "log-dravok-no-use", GameTextArgs().P(&player).S(board.leader->GetColoredName())));
            } else {
                m_turnStartPhase = DravokChoice;
                QueueLeaderQuestion(player, UnresolvedAction::ChooseOpponent);
            }
        } else if (board.HasLeader(CardKey::PRADOLET) && !board.olympicsDeclared &&
                   session.IsRulesVersionAtLeast(kRulesPradoletChoice)) {
            m_turnStartPhase = PradoletChoice;
            QueueLeaderQuestion(player, UnresolvedAction::Olympics);
        } else if (HasAgreementQuestion(board)) {
            // Reached from version 352 on only, since the first branch has already taken the older
            // versions.
            m_turnStartPhase = InternationalAgreement;
        } else if (player.HasAgreementMark()) {
            // The mark is used up here, and the player goes to his open questions or straight to
            // the actions instead of politics.
            player.SetAgreementMark(false);
            if (board.HasOpenQuestions())
                m_turnStartPhase = EventsEvaluation;
            else
                BeginActionsAtOnce(player, board);
        }
        return;
    }
    // Comes here when choices are not allowed yet, or with the mark under the older rules. There
    // is no political phase in these cases: open questions are evaluated first, otherwise the
    // actions begin.
    player.SetAgreementMark(false);
    if (board.HasOpenQuestions()) {
        m_turnStartPhase = EventsEvaluation;
        return;
    }
    if (session.IsRulesVersionAtLeast(kRulesActionsAtOnce)) {
        BeginActionsAtOnce(player, board);
        return;
    }
    m_turnStartPhase = Actions;
    // With this option a wonder held in hand is played at the start of the turn. It has a record
    // of its own, applied before OnEnter writes the opening record.
    const CardDefinition* wonder = session.HasOption("cardsDelay") ? board.FindWonderInHand() : nullptr;
    if (!wonder) return;
    TransactionRef record(new Transaction());
    record->AddPlayWonderFromHand(wonder);
    record->Unindent();
    record->AddLine(
        FormatGameText("scenario-log-wonder-from-hand", GameTextArgs().P(&player).S(wonder->GetColoredName())));
    record->Indent();
    player.ApplyTransaction(record.Get());
}

// The record is applied only after StartActionsPhase has filled it, so both steps have to stay in
// this order.
void GameSession::PoliticsAndActions::BeginActionsAtOnce(Player& player, PlayerImage& board)
{
    TransactionRef record(new Transaction());
    StartActionsPhase(&player, record, board, true);
    player.ApplyTransaction(record.Get());
}

// The common start of both war steps. The sub-phase and its step are set even when no war is
// found; the pending question is then null and the callers stop.
UnresolvedAction* GameSession::PoliticsAndActions::TakeOwnWar(int subPhase)
{
    Player* turn = GetTurnPlayer();
    UnresolvedAction* war = turn && turn->GetImage() ? turn->GetImage()->FindOwnWar() : nullptr;
    SetPendingQuestion(war);
    m_subPhase = subPhase;
    m_subPhaseStep = 0;
    return war;
}

// Opens the decision only for a person who plays on this machine; a computer player is asked
// through UpdateAIPlayer instead. The deciding player has to be set before this call.
void GameSession::PoliticsAndActions::OfferWarDecision(UnresolvedAction& war, bool himejiSacrifice)
{
    Player* deciding = GetDecidingPlayer();
    if (deciding && deciding->m_localControl && !deciding->HasAI()) {
        GetPresenter().ShowWarDecision(deciding, &war, himejiSacrifice, deciding == war.owner);
        // Taken down with the decision (or when the war ends otherwise).
        m_openDialog = true;
    }
}

void GameSession::PoliticsAndActions::StartHimejiSacrifice()
{
    UnresolvedAction* war = TakeOwnWar(HimejiSacrifice);
    if (!war) return;
    const PlayerImage* defender = war->target ? war->target->GetImage() : nullptr;
    // A target with the bonus decides about the sacrifice; otherwise the deciding player stays as
    // he was, on entering a turn the turn player.
    if (defender && defender->GetHimejiDefenceBonus(false) > 0) SetDecidingPlayer(war->target);
    OfferWarDecision(*war, true);
}

void GameSession::PoliticsAndActions::StartWarResolution()
{
    UnresolvedAction* war = TakeOwnWar(WarResolution);
    if (!war) return;
    // The target decides only with the strictly higher amount: 5 against 7 gives the decision to
    // him, 6 against 6 leaves it with the war's owner.
    SetDecidingPlayer(war->amount2 > war->amount1 ? war->target : war->owner);
    OfferWarDecision(*war, false);
}

}  // namespace Zov
