// A player leaving a running game: resignation (his military hand, wars and
// pacts go, the decks of the coming ages are fitted to the players left, the
// game goes on or ends) and the replacement of an absent user by a computer
// opponent.
#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/events/TableEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionEnvironment.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// Starting value of the maxima in ResignPlayer; it reaches the trace unchanged when no other
// player is seated.
constexpr int kNoLead = -999;
constexpr int kWarCancelCulture = 7;
constexpr int kAgeIII = 3;

// A missing player or board counts as strength 0, so the comparison in ResignPlayer needs no null
// checks of its own.
int StrengthOf(const Player* p) { return p && p->GetImage() ? p->GetImage()->strength : 0; }
// A war's card, held aside by its owner since the declaration, goes to the
// discard pile of its age. Games of earlier builds looked for it among the
// played cards, never found it, and left it held aside.
void DiscardWarCard(GameSession& session, Player& owner, const MilitaryCardDefinition* card)
{
    if (!IsRulesRevisionAtLeast(session.GetRulesRevision(), kRevisionResignedWarCardsDiscarded)) return;
    // The owner may hold nothing or a different card, so only a held card with this war's own
    // definition is discarded.
    CardInstance* held = owner.GetHeldMilitaryCard();
    if (held && held->GetMilitary() == card) owner.DiscardHeldCard();
}

// The resignation's own steps while the resigning player still holds his
// seat: his military hand, his wars, the pacts with him, the questions and
// the Olympic games that name him. Trace numbers are those the players will
// have once he is gone.
class ResignationCleanup {
public:
    ResignationCleanup(GameSession& session, Player& resigning) : m_session(session), m_resigning(resigning) {}

    // The wars must go before the held card is handed over: DiscardWarCard looks for a war's card
    // in its owner's held slot, and that owner can be the resigning player himself.
    void Run()
    {
        DiscardMilitaryHand();
        CancelWars();
        // Whatever he still holds aside stays with the session.
        m_resigning.HandOverHeldCard();
        CancelPacts();
        LeaveTerrorismQuestions();
        EndOlympicGames();
    }

private:
    // Counts the seats with the resigning player skipped. With A, B, C and D seated and B leaving,
    // A is 0, C is 1 and D is 2. B himself still gives his present seat, and a null or unseated
    // player gives -1.
    int TraceNumberOf(const Player* player) const
    {
        if (player == &m_resigning) return m_resigning.GetSeatIndex();
        int number = 0;
        for (Player* p : m_session.GetSeatedPlayers()) {
            if (p == &m_resigning) continue;
            if (p == player) return number;
            ++number;
        }
        return -1;
    }

    // Takes cards from the front until the hand is empty or a MilitarySpecial card is in front;
    // that card and those behind it stay. Each discard has to remove the front card, or the loop
    // would not end. A null card is counted as older.
    void DiscardMilitaryHand()
    {
        PlayerImage& board = *m_resigning.GetImage();
        const int age = m_session.GetAge();
        int current = 0, older = 0;
        while (!board.militaryHand.empty()) {
            const MilitaryCardDefinition* card = board.militaryHand.front().card;
            if (card && card->GetType() == MilitarySpecial) break;
            (card && card->GetAge() == age ? current : older) += 1;
            m_session.GetTrace().Add("RES_DISC", {TraceArg(card)});
            m_resigning.DiscardMilitaryHandCardAt(0, card, false);
        }
        GameLog& log = m_session.GetGameLog();
        const Vesk::String currentAge = GetAgeText(age);
        const Vesk::String previousAge = GetAgeText(age - 1);
        // Two current cards and one older card give the two-part line with 1 and 2; two current
        // cards alone give the one-part line with 2 and the current age. An empty count gives no
        // line.
        if (current > 0 && older > 0)
            log.AddLine(FormatGameText("log-resign-military-discard-2",
                                       GameTextArgs().P(&m_resigning).N(older).N(current).S(previousAge).S(currentAge)));
        else if (current > 0 || older > 0)
            log.AddLine(FormatGameText("log-resign-military-discard-1",
                                       GameTextArgs().P(&m_resigning).N(current > 0 ? current : older).S(
                                           current > 0 ? currentAge : previousAge)));
    }

    void CancelWars()
    {
        GameLog& log = m_session.GetGameLog();
        // A copy is walked because DropUnresolvedAction changes the players' own lists during the
        // loop. Its references also keep each war alive after both sides have dropped it.
        std::vector<UnresolvedActionRef> wars = m_resigning.GetImage()->wars;
        for (auto it = wars.rbegin(); it != wars.rend(); ++it) {
            UnresolvedAction* war = it->Get();
            Player* owner = war->owner;
            const MilitaryCardDefinition* card = war->card;
            log.AddLine(FormatGameText("log-resign-war-canceled",
                                       GameTextArgs().P(owner).S(card ? card->GetColoredName() : Vesk::String(""))));
            log.IncreaseIndent();
            log.AddLine(FormatGameText("log-resign-war-canceled-culture", GameTextArgs().P(owner)));
            log.DecreaseIndent();
            m_session.GetTrace().Add("RES_CANCELW", {TraceArg(card), TraceNumberOf(owner)});
            if (owner) owner->DropUnresolvedAction(war);
            // The target is compared with the owner so that the same player is not asked to drop
            // the war twice.
            if (war->target && war->target != owner) war->target->DropUnresolvedAction(war);
            if (!owner) continue;
            if (card) DiscardWarCard(m_session, *owner, card);
            owner->AddCulturePoints(kWarCancelCulture);
        }
    }

    // The holder is the player whose board carries the pact, which may be either side. The log and
    // the trace need the one who stays, so that is the partner when the resigning player holds the
    // pact, and otherwise the holder.
    void CancelPact(Player& holder, Pact& pact)
    {
        Player* partner = pact.GetPartner(&holder);
        const MilitaryCardDefinition* card = pact.card;
        Player* other = &holder == &m_resigning ? partner : &holder;
        m_session.GetGameLog().AddLine(FormatGameText(
            "log-resign-pact-canceled", GameTextArgs().P(&m_resigning).P(other).S(card->GetColoredName())));
        const bool flagged = card->GetFirstGenericEffect() == 1 && pact.sideA != &m_resigning;
        m_session.GetTrace().Add("RES_CANCELP", {TraceArg(card), TraceNumberOf(other), flagged ? 1 : 0});
        // The cancellation is applied as a transaction of the holder and marked as not undoable,
        // so undo cannot bring back a pact with a player who is gone.
        TransactionRef record(new Transaction());
        record->notUndoable = true;
        record->AddCancelPact(card, partner, 1);
        holder.ApplyTransaction(record.Get());
    }

    // A pact lies on one board only, so two searches are needed: first his own pact, then those of
    // the other seated players that name him as partner.
    void CancelPacts()
    {
        if (Pact* own = m_resigning.GetImage()->FindOwnPact()) {
            // Holds the pact while CancelPact works on it by reference, since applying the
            // transaction may take it off the board.
            PactRef keep(own);
            CancelPact(m_resigning, *own);
        }
        for (Player* player : m_session.GetSeatedPlayers()) {
            if (player == &m_resigning || !player->GetImage()) continue;
            Pact* pact = player->GetImage()->FindOwnPact();
            if (!pact || pact->GetPartner(player) != &m_resigning) continue;
            PactRef keep(pact);
            CancelPact(*player, *pact);
        }
    }

    // From version 246 on, he is taken out of the TERRORISM questions waiting on the other boards.
    // The questions themselves stay for the remaining players.
    void LeaveTerrorismQuestions()
    {
        if (!m_session.IsRulesVersionAtLeast(246)) return;
        for (Player* player : m_session.GetSeatedPlayers()) {
            if (player == &m_resigning || !player->GetImage()) continue;
            for (const UnresolvedActionRef& question : player->GetImage()->questions)
                if (question && question->card && question->card->IdRef() == CardIds::TERRORISM)
                    question->RemovePlayer(&m_resigning);
        }
    }

    void EndOlympicGames()
    {
        PlayerImage& board = *m_resigning.GetImage();
        // Only games declared on his own board end with him; before version 291 they are left as
        // they are.
        if (!board.olympicsDeclared || !m_session.IsRulesVersionAtLeast(291)) return;
        board.olympicGames = false;
        m_session.GetPresenter().ShowOlympicGamesToken(false);
        m_session.GetGameLog().AddLine(FormatGameText("end-olympic-games"));
    }

    GameSession& m_session;
    Player& m_resigning;
};

}  // namespace

void GameSession::SkipReplayPresentation()
{
    m_replayMode = kFastReplay;
    // Every event recorded so far is counted as seen.
    m_userEventsSeen = GetRecordedEventCount();
}

// The general answer of a state to a resignation: if the decision was his, the state is popped.
// That needs a suspended state beneath to return to; without one the current state stays.
void GameSession::BaseState::OnPlayerResigned(Player& player)
{
    GameSession& session = GetGameSession();
    if (GetDecidingPlayer() == &player && session.GetSuspendedCount() > 0) Flow::Resume(session);
}

// Replaces the general answer, because the turn goes on in this same state. A war being resolved
// sends it back to Politics; any other decision of his returns to the turn player.
void GameSession::PoliticsAndActions::OnPlayerResigned(Player& player)
{
    Player* turnPlayer = GetGameSession().GetTurnPlayer();
    const UnresolvedAction* war = GetPendingQuestion();
    // The war's owner and target are checked too, since he can be a side in the war while the
    // other side is deciding.
    const bool resolvingHisWar = (m_subPhase == HimejiSacrifice || m_subPhase == WarResolution) &&
                                 (GetDecidingPlayer() == &player ||
                                  (war && (war->owner == &player || war->target == &player)));
    if (resolvingHisWar) {
        // The war is cancelled with his resignation: the turn goes on with its politics.
        SetDecidingPlayer(turnPlayer);
        // The cancelled war must not remain the pending question when Politics opens again.
        SetPendingQuestion(nullptr);
        SetPhase(Politics, true, false);
        return;
    }
    if (GetDecidingPlayer() != &player) return;
    // His answer will not come: the decision returns to the turn player,
    // whose actions go on.
    SetDecidingPlayer(turnPlayer);
    // The phase changes only if the state was waiting for a prompt; otherwise the turn player
    // simply goes on where he was.
    if (IsAwaitingPrompt()) SetPhase(Actions, true, false);
}

void GameSession::RemoveCivilCardsOfAge(int age)
{
    // Null entries do not match and stay in the list.
    std::erase_if(m_civilCards, [age](const CardDefinitionPtr& card) { return card && card->GetAge() == age; });
}

void GameSession::RemoveMilitaryCardsOfAge(int age)
{
    std::erase_if(m_militaryCards,
                  [age](const MilitaryCardDefinitionPtr& card) { return card && card->GetAge() == age; });
}

// Works in a fixed order: figures and the successor are taken while the old seating stands, the
// cleanup runs with him still seated, then the seats close up, the game ends or goes on, and the
// dialog comes last. A player who is already removed, has no board or is not of this game's type
// is ignored.
void GameSession::ResignPlayer(Vesk::RefPtr<Vesk::Player> resigning)
{
    auto* player = dynamic_cast<Player*>(resigning.Get());
    if (!player || !player->GetImage() || IsRemovedPlayer(player)) return;
    // Once the game is over its results stand.
    if (Duv::State* state = GetCurrentState(); state && state->IsKindOf(kEndOfGameTypeName)) return;
    // Keeps the player alive to the end of the method, after his seat in m_players is erased.
    Vesk::RefPtr<Player> keep(player);
    GameLog& log = GetGameLog();
    log.AddLine(FormatGameText("log-player-resigned", GameTextArgs().P(player)));
    log.IncreaseIndent();
    const bool seated = SeatOf(player) >= 0;
    // Must be asked before the seat is erased, because the order of play around him is lost
    // afterwards.
    Player* next = GetNextPlayer(player);
    const bool wasTurnPlayer = player == GetTurnPlayer();

    // Each lead is that of the best opponent over him. If he has strength 10 and the others 7 and
    // 12, the larger of -3 and 2 gives 2; a negative lead means he was ahead of them all.
    int strengthLead = kNoLead, cultureLead = kNoLead;
    for (Player* other : GetSeatedPlayers()) {
        if (other == player) continue;
        strengthLead = std::max(strengthLead, StrengthOf(other) - StrengthOf(player));
        cultureLead = std::max(cultureLead, CultureOf(other) - CultureOf(player));
    }
    const int left = GetPlayerCount() - (seated ? 1 : 0);
    m_trace->SetActorPlayer(player);
    m_trace->Add("P_RESIGN", {int(m_removedPlayers.size()), left, strengthLead, cultureLead});
    m_presenter->HighlightOverview(player, false);

    // Becomes the noNewRound argument of RestartTurn, so it matters only if he was also the turn
    // player. Below version 250 it stays false even when the start player leaves.
    bool startPassed = false;
    if (player == GetStartPlayer()) {
        SetStartPlayer(next);
        startPassed = IsRulesVersionAtLeast(250);
    }
    player->SetActive(0);
    // If it was his turn, nobody is waited for any longer; otherwise the waits for the others stay
    // and only his is dropped.
    if (wasTurnPlayer) {
        SetWaitedPlayers({});
    } else {
        std::vector<Player*> waited;
        for (Player* p : GetSeatedPlayers())
            if (p != player && IsWaitedFor(p)) waited.push_back(p);
        SetWaitedPlayers(waited);
    }

    // The announcement shows what is logged from here, as the table's log shows it.
    m_presenter->StartLogCollecting();
    // With two players seated, left is 1 and the cleanup is skipped, as the game ends anyway. A
    // player without a seat is always cleaned up.
    if (!seated || left != 1) ResignationCleanup(*this, *player).Run();

    // Out of the seats: the others take the places in order, on the table too.
    player->MarkRemoved();
    if (seated) {
        const int seat = SeatOf(player);
        m_removedPlayers.emplace_back(player);
        // The player is stored among the removed ones first. After the erase the ids are set anew
        // to match the positions: when seat 1 of 0 to 3 leaves, 2 becomes 1 and 3 becomes 2.
        m_players.erase(m_players.begin() + seat);
        if (m_table) m_table->RemoveSeat(seat);
        for (int i = 0; i < GetPlayerCount(); ++i)
            if (m_players[size_t(i)]) m_players[size_t(i)]->SetId(i);
        // Records kept for undo name seats by their old numbers.
        for (Player* p : GetPlayers()) p->ClearHistory();
        SendResignedToLobby();
    }
    m_presenter->RebuildPlayerAreas();
    m_presenter->SwitchToPlayer(wasTurnPlayer ? next : GetTurnPlayer(), true);

    if (GetPlayerCount() == 1) {
        log.AddLine(FormatGameText("log-last-player-left", GameTextArgs().P(GetPlayerAt(0))));
        Flow::EndGame(*this);
    } else {
        RefitDecks();
        m_presenter->RefreshCardTexts();
        if (wasTurnPlayer) {
            log.AddLine(FormatGameText("log-resign-next-turn", GameTextArgs().P(next)));
            // RestartTurn does not choose a player itself, so the turn player has to be set before
            // it is called.
            SetTurnPlayer(next);
            SetActingPlayer(next);
            SendTurnPlayerToLobby(next);
            Flow::RestartTurn(*this, startPassed);
        } else if (BaseState* state = GetCurrentGameState()) {
            // The turn player keeps his turn; only what waited on the
            // resigning player ends.
            state->OnPlayerResigned(*player);
            // The state may leave nobody acting after its answer; then the deciding player acts,
            // or the turn player if there is none.
            if (!GetActingPlayer()) {
                Player* deciding = GetDecidingPlayer();
                SetActingPlayer(deciding ? deciding : GetTurnPlayer());
            }
        }
    }

    // Shown last, so that it lies over whichever state the steps above have installed. Its text is
    // what was logged since StartLogCollecting.
    InfoDialogRef dialog(new InfoDialog(InfoDialog::PlayerResigned));
    dialog->players.push_back(player);
    dialog->text = m_presenter->StopLogCollecting();
    log.DecreaseIndent();
    Flow::ShowDialog(*this, dialog.Get());
}

// Only ages still to come are rebuilt for the new player count: in age 1 those are 2 and 3, while
// the deck in play keeps its cards. From age III on there is nothing left to fit, and only a line
// is logged.
void GameSession::RefitDecks()
{
    GameLog& log = GetGameLog();
    const int players = GetPlayerCount();
    if (m_age >= kAgeIII) {
        log.AddLine(FormatGameText("log-resign-adjust-all-decks-no", GameTextArgs().N(players)));
        return;
    }
    CardDatabase* cards = m_context->GetCardDatabase();
    for (int age = m_age + 1; age <= kAgeIII; ++age) {
        // The old cards of the age leave the session's list and the table's deck before the new
        // deck is filled in. Without a card database or a table, only the session's lists are
        // emptied.
        RemoveCivilCardsOfAge(age);
        if (cards && m_table) {
            m_table->GetCivilDeckOfAge(age).Clear();
            m_table->FillCivilDeck(age, cards->BuildCivilDeck(age, players, m_cardSet, nullptr));
        }
        RemoveMilitaryCardsOfAge(age);
        if (cards && m_table) {
            m_table->GetMilitaryDeckOfAge(age).Clear();
            m_table->FillMilitaryDeck(age, cards->BuildMilitaryDeck(age, players, m_cardSet));
        }
    }
    // Two players left in age 1 give "log-resign-adjust-all-decks-2"; three left in age 2 give
    // "log-resign-adjust-civil-decks-3".
    Vesk::String key("log-resign-adjust-");
    key += players == 2 ? "all-decks-" : "civil-decks-";
    key += m_age >= 2 ? "3" : "2";
    log.AddLine(FormatGameText(key.CStr(), GameTextArgs().N(players)));
}

// Acts only on a player who is marked for replacement and has no AI yet, so a repeated call
// changes nothing. The current state is told last, when the AI is already in place.
void GameSession::ReplacePlayerByAI(int32_t userId, int32_t aiLevel)
{
    auto* player = dynamic_cast<Player*>(FindPlayerByUserId(userId).Get());
    if (!player || !player->m_markedForAIReplacement || player->HasAI()) return;
    player->SetAI(aiLevel, *m_environment);
    m_presenter->RefreshAvatar(player);
    m_trace->SetActorPlayer(player);
    m_trace->Add("AI_REPLACE", {aiLevel});
    if (Duv::State* state = GetCurrentState()) state->AddAIPlayer(player);
}

}  // namespace Zov
