#pragma once
// The computer opponents at the game session: the seat controller the
// session asks for decisions (each entry forwards to the opponents' own
// controller of the same name) and the host through which the opponents read
// the running session and post their decisions as its game events.
// UseSessionOpponents installs both for every game started from then on;
// without it the session's stand-in plays the computer seats.
#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/session/session/OpponentHooks.h"

namespace Zov {

class GameSession;

namespace AI {

class SessionOpponent : public OpponentController {
public:
    SessionOpponent(Player& player, int level);
    ~SessionOpponent() override;

    bool PlayPolitics(GameSession& session, Player& player) override;
    bool PlayActions(GameSession& session, Player& player) override;
    bool AnswerQuestion(GameSession& session, Player& player, UnresolvedAction* question) override;
    bool DiscardMilitaryCards(GameSession& session, Player& player, int count) override;
    bool SacrificeUnitInWar(GameSession& session, Player& player) override;
    bool StealBlueTechs(GameSession& session, Player& player) override;
    bool BidForColony(GameSession& session, Player& player, const MilitaryCardDefinition* territory, int highestBid,
                      bool singleRound, const std::vector<Player*>& bidders) override;
    bool SacrificeUnitsForColony(GameSession& session, Player& player, int bid,
                                 const MilitaryCardDefinition* territory) override;
    bool RespondToPact(GameSession& session, Player& player, const MilitaryCardDefinition* pact, Player* proposer,
                       bool takesFirstSide) override;

    Controller& GetController() const { return *m_controller; }

private:
    ControllerRef m_controller;
};

// Answers from the running game session (GameSession::GetCurrentGame); the
// defaults of OpponentHost while none runs.
class SessionOpponentHost : public OpponentHost {
public:
    Player* GetRoundStartPlayer() const override;
    PlayerImagePool& GetImagePool() override;
    bool IsFinalRound() const override;
    bool IsFinalRoundAnnounced() const override;
    int GetAgesToPlay() const override;
    bool HasDigitalEvents() const override;
    bool AreEventsResolvedBeforePlayerTurn() const override;
    bool IsExtraPoliticalStep() const override;
    bool ControlsAllPlayers() const override;
    bool IsPostingDelayed() const override;
    bool IsReplaying() const override;
    const CardDefinition* GetCardRowCard(int position) const override;
    void PostEvent(Player* sender, const MoveEvent& event) override;
    void SetThinkingProgress(Player* player, float fraction) override;
};

// Installs the opponents' factory and host (idempotent); the stand-in and
// the previous host come back with StopUsingSessionOpponents.
void UseSessionOpponents();
void StopUsingSessionOpponents();
bool AreSessionOpponentsInUse();

}  // namespace AI
}  // namespace Zov
