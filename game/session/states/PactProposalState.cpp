/*
 * Holds the game while the receiver of a pact decides, then carries out his answer. The
 * constructor takes the two players and side A from the pending question, and OnEnter logs the
 * offer and opens the negotiation dialog if the receiver plays at this device. An answer comes in
 * through HandleEvent, or as a refusal through OnPlayerResigned. Both go through ApplyAnswer,
 * which calls ConcludePact on a yes, drops the question and builds the result dialog, and then
 * pass that dialog to Flow::ShowPactResult, which replaces this state.
 */
#include "game/session/states/PactProposalState.h"

#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerSession.h"
#include "game/session/rules/checks/EventSenderCheck.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kPactProposalStateTypeName[] = "GameSession::PactProposalState";

GameSession::PactProposalState::PactProposalState(GameSession* session, CardInstance* pact,
                                                  UnresolvedAction* question)
    : BaseState(session), m_pact(pact)
{
    // Copied out of the question because ApplyAnswer drops it and still needs the players for the
    // result dialog. Without a question they stay unset.
    if (question) {
        m_offerer = question->owner;
        m_receiver = question->target;
        m_sideA = question->extraPlayer;
    }
    SetPendingQuestion(question);
}

GameSession::PactProposalState::~PactProposalState() = default;

bool GameSession::PactProposalState::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text: a caller must pass kPactProposalStateTypeName itself, as
    // another string with the same words need not match.
    return typeName == kPactProposalStateTypeName || BaseState::IsKindOf(typeName);
}

const MilitaryCardDefinition* GameSession::PactProposalState::GetPactCard() const
{
    // The question's card comes first; the card instance is only the fallback.
    if (UnresolvedAction* question = GetPendingQuestion(); question && question->card) return question->card;
    return m_pact ? m_pact->GetMilitary() : nullptr;
}

bool GameSession::PactProposalState::HasSides() const
{
    const MilitaryCardDefinition* card = GetPactCard();
    // A set pact flag means that both players have the same part. A missing card also counts as
    // having no sides.
    return card && !card->GetPactFlag();
}

void GameSession::PactProposalState::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    const MilitaryCardDefinition* card = GetPactCard();
    const Vesk::String name = card ? card->GetColoredName() : Vesk::String("");
    // For a pact with sides the text depends on the offerer's part: A if he is side A, otherwise
    // B.
    const char* key = !HasSides() ? "log-pact-offer" : m_sideA == m_offerer ? "log-pact-offer-A" : "log-pact-offer-B";
    session.GetGameLog().AddLine(
        FormatGameText(key, GameTextArgs().S(name).P(m_offerer.Get()).P(m_receiver.Get())));
    Player* receiver = m_receiver.Get();
    if (receiver && receiver->m_localControl && !receiver->HasAI()) {
        m_negotiation = new InfoDialog(InfoDialog::PactNegotiation);
        m_negotiation->militaryCards.push_back(card);
        m_negotiation->players = {m_offerer.Get(), receiver};
        // True when the receiver would be side A, the same fact UpdateAIPlayer passes to an
        // opponent.
        m_negotiation->flag = m_sideA == m_receiver;
        m_negotiation->SetShowing(true);
        GetPresenter().ShowStateDialog(*m_negotiation);
    }
    // In a hot-seat game the receiver is added even if he has no opponent controller.
    if (receiver && (GetOpponentOf(receiver) || session.GetGameKind() == kHotSeat)) AddAIPlayer(receiver);
}

void GameSession::PactProposalState::RefreshView(int reason)
{
    GameSession& session = GetGameSession();
    // The receiver at this device is asked to answer, while others read who is deciding about
    // whose offer.
    if (m_receiver.Get() == session.GetLocalGamePlayer())
        SetHint(FormatGameText("hint-pact-accept", GameTextArgs().P(m_offerer.Get())));
    else
        SetHint(FormatGameText("hint-pact-in-progress", GameTextArgs().P(m_offerer.Get()).P(m_receiver.Get())));
    BaseState::RefreshView(reason);
}

void GameSession::PactProposalState::HideNegotiation()
{
    // A second call does nothing, since the reset at the end clears the dialog.
    if (!m_negotiation) return;
    if (m_negotiation->IsShowing()) GetPresenter().HideStateDialog(*m_negotiation);
    m_negotiation->SetShowing(false);
    m_negotiation.Reset();
}

// --- the answer ---------------------------------------------------------------------------

void GameSession::PactProposalState::OnPlayerResigned(Player& player)
{
    // Only the receiver's resignation settles the offer, and it counts as a refusal.
    if (&player != m_receiver.Get()) return;
    // Held: the result replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    InfoDialogRef result = ApplyAnswer(false);
    Flow::ShowPactResult(GetGameSession(), result.Get());
}

void GameSession::PactProposalState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    GameSession& session = GetGameSession();
    // Held: the answer replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    if (event->typeId == kEventRespondPact) {
        auto& answer = static_cast<EventRespondPact&>(*event);
        Player* named = session.FindGamePlayer(answer.player);
        // The answer must name the receiver and pass the sender check. Otherwise the event is
        // dropped and does not reach BaseState, unlike valid answers and events of other types.
        if (CheckNamedSender(session, answer, named, named == m_receiver.Get())) {
            m_opponentDecided = false;
            InfoDialogRef result = ApplyAnswer(answer.accept);
            Flow::ShowPactResult(session, result.Get());
        } else {
            return;
        }
    }
    BaseState::HandleEvent(event);
}

InfoDialogRef GameSession::PactProposalState::ApplyAnswer(bool accepted)
{
    GameSession& session = GetGameSession();
    Player* offerer = m_offerer.Get();
    Player* receiver = m_receiver.Get();
    // Read before the question is dropped below, because GetPactCard looks there first.
    const MilitaryCardDefinition* card = GetPactCard();
    const Vesk::String name = card ? card->GetColoredName() : Vesk::String("");
    session.UpdateLobbySituation(1, offerer);
    session.SetActingPlayer(offerer);

    GameLog& log = session.GetGameLog();
    // Gathers the offer and its outcome in one text, used for both the offerer's private log and
    // the result dialog.
    Vesk::String text = FormatGameText("log-pact-offer", GameTextArgs().S(name).P(offerer).P(receiver));
    text += " ";
    Vesk::String title;
    if (accepted) {
        ConcludePact(log, text);
        title = FormatGameText("tit-pact-concluded");
    } else {
        title = FormatGameText("tit-pact-rejected");
        const Vesk::String line = FormatGameText("log-pact-rejected", GameTextArgs().P(receiver));
        log.IncreaseIndent();
        log.AddLine(line);
        log.DecreaseIndent();
        text += line;
    }
    // 0 stands for a pact without sides, 1 for the offerer as side A and 2 for the receiver as
    // side A.
    const int side = !HasSides() ? 0 : m_sideA == m_offerer ? 1 : 2;
    session.GetTrace().Add("P_PACT", {card, receiver ? receiver->GetSeatIndex() : -1, side, accepted ? 1 : 0});
    if (offerer && offerer->HasPrivateLog()) offerer->AddLogLine(text);
    // Dropped only after ConcludePact, HasSides and the trace have used the card it names.
    if (receiver) receiver->DropUnresolvedAction(GetPendingQuestion());
    HideNegotiation();

    InfoDialogRef dialog(new InfoDialog(InfoDialog::PactResult));
    dialog->players = {offerer, receiver, m_sideA.Get()};
    dialog->militaryCards.push_back(card);
    dialog->title = title;
    dialog->text = text;
    dialog->flag = accepted;
    return dialog;
}

void GameSession::PactProposalState::ConcludePact(GameLog& log, Vesk::String& text)
{
    GameSession& session = GetGameSession();
    Player* offerer = m_offerer.Get();
    Player* receiver = m_receiver.Get();
    Player* sideA = m_sideA.Get();
    const MilitaryCardDefinition* card = GetPactCard();
    PlayerImage* board = offerer ? offerer->GetImage() : nullptr;
    // Side B is whichever of the two is not side A: if the receiver is A, the offerer becomes B.
    m_sideB = sideA == receiver ? offerer : receiver;
    if (board && card && sideA && m_sideB) {
        // Looked up before an older pact ends and used after it, so ending a pact must leave the
        // order of the hand alone.
        const int index = board->FindMilitaryHandIndex(card);
        if (session.IsRulesVersionBelow(kRulesPactLeavesHandQuietly)) GetPlayerSession().PlaySound("DISCARD");
        // Only one pact of his own at a time: the older one ends first.
        if (board->FindOwnPact()) offerer->ConcludeOwnPact();
        offerer->PutPactInPlay(card, index, sideA, m_sideB.Get());
        if (card->IdRef() == CardIds::NAVAL_TRADE_AGREEMENT) {
            PlayerImage* boardA = sideA->GetImage();
            PlayerImage* boardB = m_sideB->GetImage();
            // One transaction covers both players: -1 in side A's blue bank, then, between the
            // switch and the switch back, +2 in side B's. It is applied through side A, so the
            // part before the switch is his.
            TransactionRef exchange(new Transaction());
            if (boardA) boardA->AddBlueBankChange(*exchange, -1, true);
            // Added even if side B has no image, so that the switch and the switch back stay
            // paired.
            exchange->AddSwitchPlayer(m_sideB.Get());
            if (boardB) boardB->AddBlueBankChange(*exchange, 2, true);
            exchange->AddSwitchBack();
            sideA->ApplyTransaction(exchange.Get());
        }
    }
    const Vesk::String line = FormatGameText("log-pact-concluded", GameTextArgs().P(receiver));
    log.IncreaseIndent();
    log.AddLine(line);
    log.DecreaseIndent();
    text += line;
    const bool countsAchievements =
        !session.IsTutorialGame() && !session.IsReplaying() && session.GetGameKind() != kHotSeat;
    Player* local = session.GetLocalGamePlayer();
    // Only the player at this device is counted. As offerer he raises both counters, as receiver
    // only n_pacts.
    if (countsAchievements && local && local == offerer) {
        GetPlayerSession().ChangeAchievementCounter(Vesk::String("first_accepted_pact"), Vesk::String(""), 1);
        GetPlayerSession().ChangeAchievementCounter(Vesk::String("n_pacts"), Vesk::String(""), 1);
    }
    if (countsAchievements && local && local == receiver)
        GetPlayerSession().ChangeAchievementCounter(Vesk::String("n_pacts"), Vesk::String(""), 1);
}

int GameSession::PactProposalState::UpdateAIPlayer(Vesk::Player* seat)
{
    // The decided flag goes along with the request, and HandleEvent clears it once a valid answer
    // has arrived.
    return AskSeat(seat, m_receiver.Get(), m_opponentDecided, [this](OpponentController& opponent, Player& receiver) {
        return opponent.RespondToPact(GetGameSession(), receiver, GetPactCard(), m_offerer.Get(),
                                      m_sideA.Get() == &receiver);
    }, 0);
}

}  // namespace Zov
