/*
 * Joins the computer opponents to the running game session in both directions. For a seat,
 * MakeOpponent creates a SessionOpponent, which passes the session's requests on to a Controller
 * bound to that player. The other way, SessionOpponentHost answers questions about the game and
 * turns moves into session events, looking up the current session on each call.
 * UseSessionOpponents puts the factory, frame hook and host in place together, and
 * StopUsingSessionOpponents restores the earlier ones from the single shared Installation.
 */
#include "game/ai/session/SessionOpponents.h"

#include <chrono>

#include "game/ai/controller/MoveEvent.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {
namespace AI {

namespace {

// A frame's teardown of let-go search trees besides the decisions' own
constexpr std::chrono::milliseconds kIdleTearDown(2);

// Asked anew on each call rather than stored, so the host follows a change of game. The result can
// be null, and each caller tests it.
Vesk::RefPtr<GameSession> Running() { return GameSession::GetCurrentGame(); }

Vesk::RefPtr<OpponentController> MakeOpponent(Player& player, int level)
{
    return Vesk::RefPtr<OpponentController>(new SessionOpponent(player, level));
}

// Every frame: a part of what the searches let go of is torn down, also
// while no computer player decides
void TearDownEveryFrame()
{
    // The limit is a point in time, two milliseconds from now, not a duration. The steady clock is
    // not moved by changes to the system time.
    Controller::TearDownReleased(std::chrono::steady_clock::now() + kIdleTearDown);
    Controller::NoteFrameWorkEnd();
}

// Holds the host itself and what was in place before it. The previous pointers mean something only
// while installed is true.
struct Installation {
    SessionOpponentHost host;
    bool installed = false;
    OpponentFactory previousFactory = nullptr;
    OpponentFrameHook previousFrameHook = nullptr;
    OpponentHost* previousHost = nullptr;
};

Installation& GetInstallation()
{
    // Built on first use and kept until the program ends, so the host address handed to
    // SetOpponentHost stays valid between calls.
    static Installation installation;
    return installation;
}

}  // namespace

// --- the seat controller ------------------------------------------------------------------

SessionOpponent::SessionOpponent(Player& player, int level)
    : OpponentController(level), m_controller(new Controller(&player, level))
{
}

SessionOpponent::~SessionOpponent() = default;

// The session and player arguments go unused here and in the methods below: the controller got its
// player at construction. A seat's opponent must therefore be asked only about the player it was
// made for. The controller's result is returned unchanged.
bool SessionOpponent::PlayPolitics(GameSession&, Player&) { return m_controller->PlayPolitics(); }
bool SessionOpponent::PlayActions(GameSession&, Player&) { return m_controller->PlayActions(); }
bool SessionOpponent::AnswerQuestion(GameSession&, Player&, UnresolvedAction*) { return m_controller->AnswerQuestion(); }

bool SessionOpponent::DiscardMilitaryCards(GameSession&, Player&, int count)
{
    return m_controller->DiscardMilitaryCards(count);
}

bool SessionOpponent::SacrificeUnitInWar(GameSession&, Player&) { return m_controller->SacrificeUnitInWar(); }
bool SessionOpponent::StealBlueTechs(GameSession&, Player&) { return m_controller->StealBlueTechs(); }

bool SessionOpponent::BidForColony(GameSession&, Player&, const MilitaryCardDefinition* territory, int highestBid,
                                   bool singleRound, const std::vector<Player*>& bidders)
{
    return m_controller->BidForColony(territory, highestBid, singleRound, bidders);
}

bool SessionOpponent::SacrificeUnitsForColony(GameSession&, Player&, int bid, const MilitaryCardDefinition* territory)
{
    return m_controller->SacrificeUnitsForColony(bid, territory);
}

bool SessionOpponent::RespondToPact(GameSession&, Player&, const MilitaryCardDefinition* pact, Player* proposer,
                                    bool takesFirstSide)
{
    return m_controller->RespondToPact(pact, proposer, takesFirstSide);
}

// --- the host --------------------------------------------------------------------------------

Player* SessionOpponentHost::GetRoundStartPlayer() const
{
    auto session = Running();
    return session ? session->GetStartPlayer() : OpponentHost::GetRoundStartPlayer();
}

PlayerImagePool& SessionOpponentHost::GetImagePool()
{
    auto session = Running();
    return session ? session->GetImagePool() : OpponentHost::GetImagePool();
}

bool SessionOpponentHost::IsFinalRound() const
{
    // Without a session this is simply false; the base class is not asked, unlike in the two
    // methods above.
    auto session = Running();
    return session && session->IsFinalRound();
}

// Wider than IsFinalRound: it is already true while the final round is pending or extra rounds are
// left, so the two can differ.
bool SessionOpponentHost::IsFinalRoundAnnounced() const
{
    auto session = Running();
    return session && (session->IsFinalRound() || session->IsFinalRoundPending() || session->GetExtraRoundsLeft() > 0);
}

int SessionOpponentHost::GetAgesToPlay() const
{
    auto session = Running();
    return session ? session->GetLastAge() : OpponentHost::GetAgesToPlay();
}

bool SessionOpponentHost::HasDigitalEvents() const
{
    auto session = Running();
    return session && session->IsDigitalEventRules();
}

bool SessionOpponentHost::AreEventsResolvedBeforePlayerTurn() const
{
    auto session = Running();
    return session && session->AreEventsResolvedBeforeTurn();
}

// True only in the SecondPolitics sub-phase. A missing session, or a session for which no
// politics-and-actions state is found, counts as no extra step.
bool SessionOpponentHost::IsExtraPoliticalStep() const
{
    auto session = Running();
    GameSession::PoliticsAndActions* state = session ? session->FindPoliticsAndActions() : nullptr;
    return state && state->GetSubPhase() == GameSession::PoliticsAndActions::SecondPolitics;
}

bool SessionOpponentHost::ControlsAllPlayers() const
{
    auto session = Running();
    return session && session->AllPlayersHaveAI();
}

bool SessionOpponentHost::IsPostingDelayed() const
{
    auto session = Running();
    // The answer belongs to the session's current state, so it can change whenever the state does.
    // With no state to ask, posting counts as not delayed.
    Duv::State* state = session ? session->GetCurrentState() : nullptr;
    return state && state->IsHoldingEvents();
}

bool SessionOpponentHost::IsReplaying() const
{
    auto session = Running();
    return session && session->IsReplaying();
}

const CardDefinition* SessionOpponentHost::GetCardRowCard(int position) const
{
    auto session = Running();
    TableModel* table = session ? session->GetTable() : nullptr;
    // Two kinds of absence are kept apart: without a table the base class answers, while a
    // position outside the row or an empty slot gives null. Callers must be ready for null even
    // during a game.
    if (!table) return OpponentHost::GetCardRowCard(position);
    if (position < 0 || position >= table->GetCardRow().GetSlotCount()) return nullptr;
    CardInstance* card = table->GetCardRow().GetCardAt(position);
    return card ? card->GetCivil() : nullptr;
}

void SessionOpponentHost::PostEvent(Player* sender, const MoveEvent& event)
{
    auto session = Running();
    if (!session) {
        OpponentHost::PostEvent(sender, event);
        return;
    }
    // The opponents' move is translated into the session's own event type before it is posted in
    // the sender's name.
    Vesk::RefPtr<BaseGameEvent> made = MakeGameEvent(sender, event);
    // A move without a sender, or one for which no event was made, is dropped, and the caller is
    // not told.
    if (made && sender) session->PostOpponentEvent(sender, made);
}

void SessionOpponentHost::SetThinkingProgress(Player* player, float fraction)
{
    // Progress is only for display, so without a session it is dropped instead of going to the
    // base class as PostEvent does.
    if (auto session = Running()) session->GetPresenter().SetThinkingProgress(player, fraction);
}

// --- installing ----------------------------------------------------------------------------------

void UseSessionOpponents()
{
    Installation& installation = GetInstallation();
    // A second installation would record our own factory, hook and host as the previous ones, and
    // stopping would then put them back instead of the originals.
    if (installation.installed) return;
    installation.installed = true;
    // Each setter returns what it replaced, which is the only record of the earlier state.
    installation.previousFactory = SetOpponentFactory(&MakeOpponent);
    installation.previousFrameHook = SetOpponentFrameHook(&TearDownEveryFrame);
    installation.previousHost = SetOpponentHost(&installation.host);
}

// Restores the saved pointers whatever is set at that moment. Code that installs its own hooks
// after UseSessionOpponents must take them out first, or they are overwritten here. Without an
// installation the call does nothing.
void StopUsingSessionOpponents()
{
    Installation& installation = GetInstallation();
    if (!installation.installed) return;
    installation.installed = false;
    SetOpponentFactory(installation.previousFactory);
    SetOpponentFrameHook(installation.previousFrameHook);
    SetOpponentHost(installation.previousHost);
}

bool AreSessionOpponentsInUse() { return GetInstallation().installed; }

}  // namespace AI
}  // namespace Zov
