/*
 * Runs the stage in which the winner of a colonisation pays for the territory with units, leader
 * points and military cards. A local winner chooses in a dialog opened by OnResume;
 * ConfirmSacrifice tests the choice and SendSacrifice turns it into an event, while a computer
 * winner is asked through UpdateAIPlayer. HandleEvent tests the force again against the winner's
 * board and passes a valid choice to ApplySacrifice. There the order matters: LogForce must read
 * the units and cards while they are still on the board, and the call into Flow comes last because
 * it replaces this state.
 */
#include "game/rules/cards/CardKeys.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"

#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/checks/ColonisationForceCheck.h"
#include "game/session/rules/checks/EventSenderCheck.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kColonisationUnitSacrificingStateTypeName[] = "GameSession::ColonisationUnitSacrificingState";

namespace {

// LogForce goes through these areas within each age, so their order here is the order of the unit
// lines in the log.
constexpr int kUnitAreas[] = {Area::Infantry, Area::Cavalry, Area::Artillery, Area::AirForce};
// In LogForce a purchase of exactly this many points puts the kostrela6 flag on the payment.
constexpr int kMaxLeaderPoints = 3;

// Falls back to the identifier itself when no card is found, so a log line still has something to
// show.
Vesk::String CivilCardName(const char* id)
{
    const CardDefinition* card = FindCivilCardById(Vesk::String(id));
    return card ? card->GetColoredName() : Vesk::String(id);
}

// The separator goes in front of every text but the first: two texts give "a, b", one stays as it
// is, and an empty list gives an empty string.
Vesk::String Join(const std::vector<Vesk::String>& texts)
{
    Vesk::String joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += texts[i];
    }
    return joined;
}

// The card the winner gives from his hand, by identifier.
const MilitaryCardDefinition* HandCard(const PlayerImage& board, const Vesk::String& id)
{
    // The hand is searched first; the general lookup answers for an identifier that is not in it.
    // A result is therefore no proof that the winner holds the card, which is why ApplySacrifice
    // looks up its index before discarding.
    for (const MilitaryHandEntry& entry : board.militaryHand)
        if (entry.card && entry.card->IdRef() == id) return entry.card;
    return FindMilitaryCardById(id);
}

}  // namespace

// Makes the winner the acting player for as long as this state lasts; HandBackToTurnPlayer is the
// counterpart that gives the role back to the turn player.
GameSession::ColonisationUnitSacrificingState::ColonisationUnitSacrificingState(GameSession* session, Player* winner,
                                                                               CardInstance* territory, int bid)
    : BaseState(session), m_winner(winner), m_territory(territory), m_bid(bid)
{
    session->UpdateLobbySituation(3, winner);
    session->SetActingPlayer(winner);
    PlayerImage* board = winner ? winner->GetImage() : nullptr;
    // The first open question on the winner's board is remembered as the one this state answers.
    // ApplySacrifice and OnPlayerResigned drop it when the colonisation ends.
    if (board && !board->questions.empty()) SetPendingQuestion(board->questions.front().Get());
    // In a hot-seat game the winner is added whether or not an opponent controller belongs to him.
    if (GetOpponentOf(winner) || session->GetGameKind() == kHotSeat) AddAIPlayer(winner);
}

GameSession::ColonisationUnitSacrificingState::~ColonisationUnitSacrificingState() = default;

bool GameSession::ColonisationUnitSacrificingState::IsKindOf(const char* typeName) const
{
    // Compares addresses, not characters, so a caller has to pass the shared constant and not a
    // string with the same text.
    return typeName == kColonisationUnitSacrificingStateTypeName || BaseState::IsKindOf(typeName);
}

// --- the local winner's dialog ------------------------------------------------------------------

void GameSession::ColonisationUnitSacrificingState::OnResume()
{
    Player* winner = m_winner.Get();
    // On any other machine, and without a winner, no dialog opens; RefreshView gives those players
    // a hint instead.
    if (!winner || winner != GetGameSession().GetLocalGamePlayer()) return;
    // Created once and then reused, because RefreshDialogs comes through here too. The carried
    // trial is copied only at creation, so CarryTrial has to be called before the first OnResume
    // to have an effect.
    if (!m_dialog) {
        m_dialog = new ColonisationSacrificeDialog(winner, m_bid, m_territory ? m_territory->GetMilitary() : nullptr);
        m_dialog->carried = m_carried;
    }
    m_dialog->SetShowing(true);
    GetPresenter().ShowStateDialog(*m_dialog);
}

void GameSession::ColonisationUnitSacrificingState::HideDialog()
{
    // The dialog object is kept after hiding, so the next OnResume shows the same one again with
    // whatever it holds.
    if (!m_dialog) return;
    if (m_dialog->IsShowing()) GetPresenter().HideStateDialog(*m_dialog);
    m_dialog->SetShowing(false);
}

void GameSession::ColonisationUnitSacrificingState::RefreshView(int reason)
{
    BaseState::RefreshView(reason);
    Player* winner = m_winner.Get();
    // The local winner gets one of three hints: dialog hidden, force still short, or ready to
    // confirm. With a bid of 7, a chosen force of 5 asks for more and 7 asks for the confirmation.
    // Before the dialog exists no new hint is set.
    if (winner && winner == GetGameSession().GetLocalGamePlayer()) {
        if (!m_dialog) return;
        if (!m_dialog->IsShowing())
            SetHint(FormatGameText("hint-back-to-colonization-finish"));
        else if (m_dialog->chosenForce < m_bid)
            SetHint(FormatGameText("hint-colonization-sacrifice", GameTextArgs().N(m_bid)));
        else
            SetHint(FormatGameText("hint-colonization-sacrifice-confirm", GameTextArgs().N(m_bid)));
        return;
    }
    SetHint(FormatGameText("hint-colonization-sacrifice-other", GameTextArgs().P(winner)));
}

int GameSession::ColonisationUnitSacrificingState::GetChosenForce(const std::vector<Vesk::String>& units,
                                                                  const std::vector<Vesk::String>& militaryCards) const
{
    PlayerImage* board = m_winner ? m_winner->GetImage() : nullptr;
    // An illegal choice counts as 0, the same answer as without a board, so callers can compare
    // the result with the bid without asking for the fault.
    if (!board || CheckColonisationForce(*board, units, militaryCards) != ColonisationForceFault::None) return 0;
    return CountColonisationForce(*board, units, militaryCards);
}

bool GameSession::ColonisationUnitSacrificingState::ConfirmSacrifice(const std::vector<Vesk::String>& units,
                                                                     const std::vector<Vesk::String>& militaryCards)
{
    GameSession& session = GetGameSession();
    Player* winner = m_winner.Get();
    PlayerImage* board = winner ? winner->GetImage() : nullptr;
    if (!board || winner != session.GetLocalGamePlayer() || !m_dialog) return false;
    // The list also carries the leader's identifier once per point bought, so a list that is not
    // empty does not prove that a unit is sent. At least one identifier must belong to a unit
    // slot.
    const bool anyUnit = std::any_of(units.begin(), units.end(),
                                     [board](const Vesk::String& id) { return FindUnitSlotById(*board, id); });
    // Meeting the bid exactly is enough: for a bid of 8 a force of 8 goes through and 7 is
    // refused.
    if (!anyUnit || GetChosenForce(units, militaryCards) < m_bid) {
        GetPresenter().PlaySound("BUTTON_DISABLED");
        return false;
    }
    // When the tutorial trigger answers true, the sacrifice is not sent and the caller sees the
    // same false as for a refusal, but without the disabled sound.
    if (session.SendTutorialTrigger(TutorialAction::ColonizeConfirm)) return false;
    GetPresenter().PlaySound("BUTTON_GENERIC");
    SendSacrifice(units, militaryCards);
    return true;
}

void GameSession::ColonisationUnitSacrificingState::SendSacrifice(const std::vector<Vesk::String>& units,
                                                                 const std::vector<Vesk::String>& militaryCards)
{
    Vesk::RefPtr<EventSacrificeUnits> sacrifice(new EventSacrificeUnits());
    sacrifice->unitCardIds = units;
    sacrifice->militaryCardIds = militaryCards;
    // The event already holds its own lists of identifiers, so clearing the marks on the board
    // loses nothing of the choice.
    if (PlayerImage* board = m_winner ? m_winner->GetImage() : nullptr) board->ClearSacrificeSelection();
    // The winner's, whichever board the table shows now (he may be looking at another's).
    GetGameSession().SubmitPlayerEvent(sacrifice.Get(), m_winner.Get(), true);
}

// --- the sacrifice --------------------------------------------------------------------------------

InfoDialogRef GameSession::ColonisationUnitSacrificingState::MakeResultDialog(BaseGameEvent& sacrifice)
{
    // Relies on m_leaderPointsText, which ApplySacrifice fills through LogForce, so it must be
    // called after that. In a hot-seat game the dialog is made even when the winner is the local
    // player, since the others share his screen.
    GameSession& session = GetGameSession();
    // The local winner saw his own choice; the others see what he sent.
    if (m_winner.Get() == session.GetLocalGamePlayer() && session.GetGameKind() != kHotSeat) return nullptr;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::ColonisationResult));
    dialog->players.push_back(m_winner.Get());
    dialog->militaryCards.push_back(m_territory ? m_territory->GetMilitary() : nullptr);
    dialog->numbers.push_back(m_bid);
    if (auto* sent = dynamic_cast<EventSacrificeUnits*>(&sacrifice)) {
        // Units and leader points come first, then the military cards, all as identifiers in the
        // order they were sent.
        dialog->lines = sent->unitCardIds;
        dialog->lines.insert(dialog->lines.end(), sent->militaryCardIds.begin(), sent->militaryCardIds.end());
    }
    dialog->text = m_leaderPointsText;
    return dialog;
}

void GameSession::ColonisationUnitSacrificingState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    // A resignation takes the default road (the winner's own ends this
    // state, see OnPlayerResigned); nothing else but the winner's colonists
    // moves this state on.
    if (event->typeId == kEventResign) {
        BaseState::HandleEvent(event);
        return;
    }
    if (event->typeId != kEventSacrificeUnits) return;
    // The cast relies on the type check just above; an event of another kind must not get this
    // far.
    auto& sacrifice = static_cast<EventSacrificeUnits&>(*event);
    GameSession& session = GetGameSession();
    Player* sender = FindEventSender(session, sacrifice);
    // The sender has to be the winner himself. The second test stands on its own, so an event from
    // anybody else ends here whatever CheckNamedSender answers.
    if (!CheckNamedSender(session, sacrifice, sender, sender == m_winner.Get()) || sender != m_winner.Get()) return;
    // SendSacrifice does no checking of its own, so legality and force are both worked out here,
    // against the board as it is when the event arrives.
    const ColonisationForceFault fault =
        CheckColonisationForce(*m_winner->GetImage(), sacrifice.unitCardIds, sacrifice.militaryCardIds);
    // A force short of the amount would give the territory for less than won.
    const bool shortForce = fault == ColonisationForceFault::None &&
                            CountColonisationForce(*m_winner->GetImage(), sacrifice.unitCardIds,
                                                   sacrifice.militaryCardIds) < m_bid;
    // A refused sacrifice changes nothing on the board. The state stays and waits for another
    // event.
    if (fault != ColonisationForceFault::None || shortForce) {
        session.SoftAssert(false, shortForce ? "COLONISTS: FORCE BELOW THE AMOUNT" : DescribeColonisationForceFault(fault));
        // A computer winner is asked again.
        m_opponentDecided = false;
        return;
    }
    // Keeps this state alive until the function returns, because ApplySacrifice ends by having it
    // replaced.
    Vesk::RefPtr<Duv::State> self(this);
    ApplySacrifice(sacrifice);
}

// Does more than write: it marks the sent units as selected and pays for the leader points. The
// marks must be clear on entry, or units would be counted twice, and the caller has to clear them
// again afterwards.
Vesk::String GameSession::ColonisationUnitSacrificingState::LogForce(EventSacrificeUnits& sacrifice)
{
    GameSession& session = GetGameSession();
    Player* winner = m_winner.Get();
    PlayerImage& board = *winner->GetImage();
    GameLog& log = session.GetGameLog();
    GameTrace& trace = session.GetTrace();
    const MilitaryCardDefinition* territory = m_territory ? m_territory->GetMilitary() : nullptr;

    int points = 0;
    // Each occurrence of an identifier counts once, so the same unit card named twice marks two
    // units of its slot, and the leader's identifier named twice means two points.
    for (const Vesk::String& id : sacrifice.unitCardIds) {
        if (id == CardIds::KOSTRELA)
            ++points;
        else if (TechSlot* slot = FindUnitSlotById(board, id))
            ++slot->selected;
    }
    int unitForce = 0;
    for (int age = 0; age < kAgeCount; ++age)
        for (int area : kUnitAreas) {
            const TechSlot& slot = board.Slot(area, age);
            const int c = slot.GetCount(UnitSelection::Selected);
            // Slots without marked units give no line, and the card is tested because its strength
            // and name are read below.
            if (c <= 0 || !slot.card) continue;
            // Two units of strength 3 give a force of 6, written as one line for the slot.
            const int force = c * slot.card->GetStrength();
            unitForce += force;
            log.AddLine(FormatGameText("log-colonization-units",
                                       GameTextArgs().P(winner).N(c).N(force).S(slot.card->GetGenitiveName())));
            trace.SetActorPlayer(winner);
            trace.Add("SEND_U", {territory, slot.card, c});
        }
    int armyForce = 0;
    // Worked out from the marks set above. The units' own strength is already in unitForce, so
    // this is only what the tactic adds on top.
    const std::vector<int> armies = board.GetTacticArmies(UnitSelection::Selected);
    if (!armies.empty()) {
        armyForce = board.GetTacticStrength(UnitSelection::Selected, false);
        log.IncreaseIndent();
        log.AddLine(FormatGameText("log-colonization-armies", GameTextArgs().N(int(armies.size())).N(armyForce)));
        log.DecreaseIndent();
    }

    // A bonus card is worth its age and any other card 1: a bonus card of age 2 with one other
    // card makes 3.
    int cardForce = 0;
    int others = 0;
    int firstAge = 0;
    int lastAge = 0;
    std::vector<Vesk::String> bonusTexts;
    std::vector<Vesk::String> bonusNames;
    for (const Vesk::String& id : sacrifice.militaryCardIds) {
        const MilitaryCardDefinition* card = HandCard(board, id);
        if (!card) continue;
        trace.SetActorPlayer(winner);
        trace.Add("SEND_C", {territory, card, card->IsBonus() ? 0 : 1});
        if (card->IsBonus()) {
            cardForce += card->GetAge();
            bonusTexts.push_back(FormatGameText("log-colonization-bonus-name", GameTextArgs().N(card->GetAge())));
            bonusNames.push_back(card->GetColoredName());
            continue;
        }
        cardForce += 1;
        if (++others == 1)
            firstAge = card->GetAge();
        else
            lastAge = card->GetAge();
    }
    if (board.HasLeader(CardKey::TORBIS_FELNOR)) trace.Add("FELNOR_USED", {others});
    const int modifier = board.colonizationBonus;
    // Units 6, armies 2, modifier 1, cards 3 and one point make 13. The sum is for the trace;
    // whether the force is enough was decided in HandleEvent.
    const int total = armyForce + modifier + cardForce + unitForce + points;
    trace.Add("SEND", {territory, total, modifier, unitForce, armyForce, cardForce});
    if (board.HasLeader(CardKey::KOSTRELA)) trace.Add("KOSRA_COL", {territory, points, TriangularBonus(points)});

    if (!bonusTexts.empty()) {
        log.AddLine(FormatGameText("log-colonization-bonus-cards", GameTextArgs().P(winner).S(Join(bonusTexts))));
        // The public line lists the bonus cards by age, while the winner's private log gets their
        // names.
        if (winner->HasPrivateLog())
            winner->AddLogLine(
                FormatGameText("log-colonization-bonus-cards-dravok", GameTextArgs().P(winner).S(Join(bonusNames))));
    }
    // Stays 0 when no card other than bonus cards was sent, and then there is nothing to write
    // about the leader.
    if (firstAge > 0) {
        const Vesk::String leaderName = CivilCardName(CardIds::TORBIS_FELNOR);
        // With a single such card lastAge is still 0 and would differ from firstAge, hence the
        // test on the count as well.
        const bool different = others > 1 && lastAge != firstAge;
        const char* key = different ? "log-colonization-felnor-different" : "log-colonization-felnor-same";
        GameTextArgs args;
        args.P(winner);
        if (different)
            args.S(GetAgeText(firstAge)).S(GetAgeText(lastAge)).S(leaderName);
        else
            args.N(others == 1 ? 1 : 2).S(GetAgeText(firstAge)).S(leaderName);
        log.AddLine(FormatGameText(key, args));
        if (winner->HasPrivateLog()) {
            Vesk::String privateKey(key);
            // The suffixed text is used only when no bonus cards were sent; otherwise the private
            // line has the same text as the public one.
            if (bonusTexts.empty()) privateKey += "-dravok";
            winner->AddLogLine(FormatGameText(privateKey.CStr(), args));
        }
    }
    // Only a positive modifier gets a line, though the total above includes the value whatever it
    // is.
    if (modifier >= 1) log.AddLine(FormatGameText("log-colonization-bonus", GameTextArgs().P(winner).N(modifier)));

    Vesk::String leaderText;
    if (points > 0) {
        // The price follows TriangularBonus and not the number of points directly. It is taken as
        // one resource payment, applied to the winner at once.
        const int cost = TriangularBonus(points);
        TransactionRef payment(new Transaction());
        board.AddResourcePayment(*payment, cost);
        if (points == kMaxLeaderPoints) payment->AddPlayerFlag(Vesk::String("kostrela6"));
        winner->ApplyTransaction(payment.Get());
        leaderText = FormatGameText("log-kostrela-colonisation-bonus",
                                    GameTextArgs().P(winner).N(cost).N(points).S(
                                        WrapInColor(CivilCardName(CardIds::KOSTRELA), Vesk::String("40A010"))));
        log.AddLine(leaderText);
    }
    return leaderText;
}

// Settles an accepted sacrifice: log and payment, then the losses, then the territory, then the
// end of the state. HandleEvent must have checked the event, since the winner and his board are
// used here without a test.
void GameSession::ColonisationUnitSacrificingState::ApplySacrifice(EventSacrificeUnits& sacrifice)
{
    GameSession& session = GetGameSession();
    Player* winner = m_winner.Get();
    PlayerImage& board = *winner->GetImage();
    session.IncreaseLogIndent();
    // LogForce adds to the marks on the slots, so any left over from before would inflate the unit
    // count.
    board.ClearSacrificeSelection();
    m_leaderPointsText = LogForce(sacrifice);
    session.DecreaseLogIndent();

    // One worker leaves for each identifier in the list. Identifiers without a unit slot, such as
    // the leader's, are passed over.
    for (const Vesk::String& id : sacrifice.unitCardIds)
        if (const TechSlot* slot = FindUnitSlotById(board, id)) winner->RemoveWorkerToYellowBank(slot->card);
    for (const Vesk::String& id : sacrifice.militaryCardIds) {
        const MilitaryCardDefinition* card = HandCard(board, id);
        // Looked up anew for every card, because each discard can shift the places of the cards
        // left in the hand.
        const int index = board.FindMilitaryHandIndex(card);
        if (index >= 0) winner->DiscardMilitaryHandCardAt(index, card, card->IsBonus());
    }

    // Removes the marks LogForce set, which would otherwise stay on slots whose workers have gone.
    board.ClearSacrificeSelection();
    winner->DropUnresolvedAction(GetPendingQuestion());
    const MilitaryCardDefinition* territory = m_territory ? m_territory->GetMilitary() : nullptr;
    winner->CompleteColonisation(m_territory.Get());
    // When the board now holds an autonomous-territory question for this card, the winner still
    // has a decision to make, so he stays the acting player.
    const UnresolvedAction* left = board.FindQuestion(UnresolvedAction::AutonomousTerritory, territory);
    if (!left) HandBackToTurnPlayer();
    HideDialog();
    InfoDialogRef result = MakeResultDialog(sacrifice);
    // Must stay last, since it replaces this state. A null result means that no dialog follows.
    Flow::EndColonySacrifice(session, result.Get());
}

void GameSession::ColonisationUnitSacrificingState::HandBackToTurnPlayer()
{
    GameSession& session = GetGameSession();
    Player* turnPlayer = session.GetTurnPlayer();
    session.UpdateLobbySituation(1, turnPlayer);
    session.SetActingPlayer(turnPlayer);
}

void GameSession::ColonisationUnitSacrificingState::OnPlayerResigned(Player& player)
{
    // Somebody else's resignation does not touch the colonisation.
    if (&player != m_winner.Get()) return;
    // Held: ending replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    if (PlayerImage* board = player.GetImage()) board->ClearSacrificeSelection();
    player.DropUnresolvedAction(GetPendingQuestion());
    // Done without looking for open questions, unlike in ApplySacrifice, because a player who has
    // resigned has nothing left to decide.
    HandBackToTurnPlayer();
    HideDialog();
    Flow::EndColonySacrifice(GetGameSession(), nullptr);
}

// --- the computer winner -----------------------------------------------------------------------------

int GameSession::ColonisationUnitSacrificingState::UpdateAIPlayer(Vesk::Player* seat)
{
    // m_opponentDecided is handed to AskSeat, and HandleEvent resets it after a refused sacrifice
    // so that the seat can be asked once more.
    return AskSeat(seat, m_winner.Get(), m_opponentDecided, [this](OpponentController& opponent, Player& winner) {
        return opponent.SacrificeUnitsForColony(GetGameSession(), winner, m_bid,
                                                m_territory ? m_territory->GetMilitary() : nullptr);
    }, 0);
}

}  // namespace Zov
