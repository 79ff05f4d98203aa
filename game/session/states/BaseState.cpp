/*
 * Carries a local player's chosen action from proposal to submission and paces the computer
 * players' decisions for the states built on this class. A proposed event waits in m_pendingAction
 * while up to two follow-up decisions are offered; each menu returns through ContinueAction or
 * CancelAction, and then the extra events and the action go to the session. AskOpponent and
 * AskSeat return delays in milliseconds, with 0 meaning that the seat has nothing to do here. The
 * remaining methods mostly forward to the session or its presenter.
 */
#include "game/rules/cards/CardKeys.h"
#include "game/session/states/BaseState.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/turn/DecisionMenus.h"

#include "game/rules/player/PlayerColors.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionPresenter.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

const char kBaseStateTypeName[] = "GameSession::BaseState";

namespace {

// The card-play routing's decision menus, shown through the presenter.
FollowUpDecisions& DefaultDecisions()
{
    static CardPlayDecisions decisions;
    return decisions;
}

// Not owned: whoever installs an object must keep it alive until it is replaced. Null selects the
// built-in decisions.
FollowUpDecisions* g_decisions = nullptr;

}  // namespace

// Returns the earlier setting so that a caller can put it back later; that value may be null,
// which restores the default.
FollowUpDecisions* SetFollowUpDecisions(FollowUpDecisions* decisions)
{
    FollowUpDecisions* previous = g_decisions;
    g_decisions = decisions;
    return previous;
}

FollowUpDecisions& GetFollowUpDecisions() { return g_decisions ? *g_decisions : DefaultDecisions(); }

GameSession::BaseState::BaseState(GameSession* session) : Duv::State(session), m_gameSession(session) {}

GameSession::BaseState::~BaseState() = default;

bool GameSession::BaseState::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text, so callers must pass kBaseStateTypeName itself; an equal
    // string stored elsewhere need not match.
    return typeName == kBaseStateTypeName || Duv::State::IsKindOf(typeName);
}

void GameSession::BaseState::RefreshView(int reason)
{
    GetPresenter().RefreshControls(*m_gameSession, IsInputEnabled());
}

void GameSession::BaseState::NotifyChanged() { m_gameSession->RefreshTable(); }

void GameSession::BaseState::AddLogLine(const Vesk::String& text) { m_gameSession->GetGameLog().AddLine(text); }
void GameSession::BaseState::AddDelay(float ms)
{
    if (!m_gameSession->SkipsDelays()) Duv::State::AddDelay(ms);
}

void GameSession::BaseState::SetDelay(float ms)
{
    if (!m_gameSession->SkipsDelays()) Duv::State::SetDelay(ms);
}

SessionPresenter& GameSession::BaseState::GetPresenter() const { return m_gameSession->GetPresenter(); }

Player* GameSession::BaseState::GetViewedPlayer() const { return m_gameSession->GetViewedPlayer(); }

Player* GameSession::BaseState::GetTurnPlayer() const { return m_gameSession->GetTurnPlayer(); }

void GameSession::BaseState::SetHint(const Vesk::String& text)
{
    if (m_gameSession->IsTutorialGame()) return;
    GetPresenter().ShowHint(DarkenPlayerColors(text));
}

OpponentController* GameSession::BaseState::GetOpponentOf(Player* player) const
{
    return GetOpponentController(player);
}

int GameSession::BaseState::AskOpponent(Vesk::Player* player, Player* deciding, bool& decided,
                                        const std::function<bool(OpponentController&, Player&)>& decide,
                                        int postedMs)
{
    Player* seat = dynamic_cast<Player*>(player);
    if (!seat || seat != deciding) return 0;
    OpponentController* opponent = GetOpponentOf(seat);
    if (!opponent) return 0;
    // Checked before decide runs, so a seat whose decision is already posted is not asked twice. A
    // paused game also lands here and looks again after 500 ms.
    if (decided || m_gameSession->IsPaused()) return kOpponentDecidedMs;
    // The controller has posted nothing yet, so decided stays false and the same question is put
    // again after 10 ms.
    if (!decide(*opponent, *seat)) return kOpponentRetryMs;
    decided = true;
    return postedMs;
}

int GameSession::BaseState::AskSeat(Vesk::Player* player, Player* deciding, bool& decided,
                                    const std::function<bool(OpponentController&, Player&)>& decide, int postedMs)
{
    Player* seat = dynamic_cast<Player*>(player);
    if (!seat || seat != deciding) return 0;
    // Only the deciding seat gets this far, so the hand-over check never runs for another human's
    // seat.
    if (!GetOpponentOf(seat)) {
        m_gameSession->HandOverHotSeat();
        return 0;
    }
    return AskOpponent(player, deciding, decided, decide, postedMs);
}

// --- follow-up decisions ----------------------------------------------------------------

void GameSession::BaseState::ProposeEvent(Vesk::RefPtr<BaseGameEvent> event)
{
    if (!GetViewedPlayer()) return;
    // Replaces any action still waiting. The extras and both flags are reset with it, or the new
    // action would inherit old events and skip its own decisions.
    m_pendingAction = event;
    m_extraEvents.clear();
    m_firstDecisionAsked = false;
    m_secondDecisionAsked = false;
    ContinueAction();
}

void GameSession::BaseState::AddExtraEvent(Vesk::RefPtr<BaseGameEvent> event)
{
    if (event) m_extraEvents.push_back(event);
}

void GameSession::BaseState::CancelAction()
{
    m_pendingAction.Reset();
    m_extraEvents.clear();
}

// Re-entrant by design: if both decisions open a menu, the first call stops after OfferFirst, the
// second after OfferSecond, and the third submits.
void GameSession::BaseState::ContinueAction()
{
    Player* player = GetViewedPlayer();
    if (!m_pendingAction || !player) return;
    FollowUpDecisions& decisions = GetFollowUpDecisions();
    if (!m_firstDecisionAsked) {
        // Set before the offer, so the call that resumes after the menu moves on instead of
        // opening it again.
        m_firstDecisionAsked = true;
        if (decisions.OfferFirst(*this, *player, *m_pendingAction)) return;
    }
    if (!m_secondDecisionAsked) {
        m_secondDecisionAsked = true;
        if (decisions.OfferSecond(*this, *player, *m_pendingAction)) return;
    }
    // Held: submitting may change the state stack and release this state.
    Vesk::RefPtr<Duv::State> self(this);
    std::vector<Vesk::RefPtr<BaseGameEvent>> extra;
    // The members are emptied before anything is submitted, so an action proposed during
    // submission is neither mixed with this one nor wiped afterwards.
    extra.swap(m_extraEvents);
    Vesk::RefPtr<BaseGameEvent> action = m_pendingAction;
    m_pendingAction.Reset();
    GameSession& session = *m_gameSession;
    // Extras go first and are never marked for immediate sending; only the action itself can be.
    for (auto& e : extra) session.SubmitPlayerEvent(e, player, false);
    session.SubmitPlayerEvent(action, player, MustSendActionAtOnce(*action));
}

bool GameSession::BaseState::MustSendActionAtOnce(const BaseGameEvent& event) const
{
    switch (event.typeId) {
    case kEventPlayEvent:
    case kEventResign:
        return true;
    case kEventEndTurnWithTovarik: {
        Player* turn = GetTurnPlayer();
        // A turn player over the military hand limit keeps the event from going out at once; with
        // no turn player it does go out at once.
        return !(turn && turn->IsOverMilitaryHandLimit());
    }
    case kEventColonizeWithPeldramo: {
        // The cast is unchecked and relies on typeId matching the event's real class.
        const auto& colonise = static_cast<const EventColonizeWithPeldramo&>(event);
        const MilitaryCardDefinition* territory = FindMilitaryCardById(colonise.cardId);
        // An unknown card id gives no territory and therefore false, as does a territory that
        // brings no military cards.
        return territory && territory->GetColonyMilitaryCards() > 0;
    }
    default:
        return false;
    }
}

void GameSession::BaseState::TakeCardFromRow(CardInstance* card)
{
    Player* player = GetViewedPlayer();
    if (!card || !player) return;
    const CardDefinition* definition = card->GetCivil();
    PlayerImage* board = player->GetImage();
    if (board && board->HasLeader(CardKey::PRETOLIN) && !board->pretolinDiscountUsed && definition &&
        (definition->IsLab() || definition->IsLibrary())) {
        // The leader's ability decides how the card is taken: the view's
        // detail area carries on.
        GetPresenter().ShowCardDetail(card);
        // Nothing is proposed on this path. It applies only while the discount is unused and the
        // card is a lab or library; other cards are taken directly below.
        return;
    }
    TableModel* table = m_gameSession->GetTable();
    // Without a table the position is -1, and the rules check below still decides on it.
    const int position = table ? table->GetCardRow().IndexOfCard(card) : -1;
    // A take by drag or double tap has no menu to refuse it: the rules do here.
    if (!board || !board->CanTakeCardAt(definition, position)) return;
    ProposeEvent(new EventTakeCard(player, definition, position));
    m_gameSession->RefreshTable();
}

}  // namespace Zov
