#pragma once
// What the computer opponents need of the running game session, and the one
// way they act on it: posting a decision. The host is also what the position
// evaluation reads of the session (EvaluationSession), so a session has one
// interface to implement. The session implements this; tests fake it. One
// process-wide slot holds the running game's host (main thread only);
// installing a host installs it as the evaluation's session too. Without
// one, the defaults below answer from the running game's image environment,
// player session, player table and game context (players, rules version,
// options, age, round, decks, tactics, the opponents' generator) and post
// nothing.
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/tablemodel/CardRowModel.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;
class PlayerImage;
class PlayerImagePool;

namespace AI {

struct MoveEvent;

// The command line's setting that lets the opponents print their branching
// factors and timings.
inline constexpr const char* kOpponentDebugOutputSetting = "OpponentDebugOutput";

// One card of the event board as the searching player may know it.
struct EventBoardCard {
    const MilitaryCardDefinition* card = nullptr;
    int ownerSeat = -1;
};

class OpponentHost : public EvaluationSession {
public:
    OpponentHost();
    ~OpponentHost() override;
    OpponentHost(const OpponentHost&) = delete;
    OpponentHost& operator=(const OpponentHost&) = delete;

    // --- players --------------------------------------------------------------
    int GetPlayerCount() const override;
    virtual Player* GetPlayerAt(int seat) const;
    // The player whose turn it is
    virtual Player* GetActivePlayer() const;
    // The player seated after the given one, wrapping to the first
    virtual Player* GetNextPlayer(const Player* player) const;
    // The player who starts every round
    virtual Player* GetRoundStartPlayer() const;
    // The pool of spare player images the search copies from
    virtual PlayerImagePool& GetImagePool();

    // --- session facts --------------------------------------------------------
    // 0 (A) to 3 (III); 4 once the last age is over
    virtual int GetCurrentAge() const;
    // 1 in the first round
    virtual int GetRoundNumber() const;
    bool IsFinalRound() const override { return false; }
    virtual int GetRulesVersion() const;
    virtual bool HasOption(const char* name) const;
    virtual int GetOption(const char* name) const;
    // The "rules_events" setting is "digital"
    virtual bool HasDigitalEvents() const { return false; }
    // The configuration's "areEventsResolvedBeforePlayerTurn"
    bool AreEventsResolvedBeforePlayerTurn() const override { return false; }
    // The politics-and-actions state is in its second political step
    virtual bool IsExtraPoliticalStep() const { return false; }
    // The table keeps the card of a GOLSTAV who has been replaced
    virtual bool IsGolstavFlagSet() const;
    // This machine decides for every seat (no person and no remote player)
    virtual bool ControlsAllPlayers() const { return false; }
    // The current state's posting delay (its second timer) is running
    virtual bool IsPostingDelayed() const { return false; }
    // The session is replaying stored events or waiting on the network;
    // no decision is asked for then
    virtual bool IsReplaying() const { return false; }

    // --- the table --------------------------------------------------------------
    // The current snapshot of the card row (a new empty one without a table)
    virtual CardRowImageRef GetCardRowImage() const;
    // The card lying at a card-row position of the table now, or none
    virtual const CardDefinition* GetCardRowCard(int position) const;
    // The current-events and future-events decks of the event board, top first
    virtual std::vector<EventBoardCard> GetCurrentEvents() const;
    virtual std::vector<EventBoardCard> GetFutureEvents() const;
    // Event cards the player has seen (placed itself or was shown)
    virtual bool HasSeenEvent(const Player* player, const MilitaryCardDefinition* card) const;

    // --- the opponents' generator and output -----------------------------------
    // The game's second generator; the first one deals the cards and is never
    // drawn from by the opponents
    virtual Vesk::Random& GetRandom();
    // Posts the decision as the sender's game event (by default through the
    // current event session, with the sender's id)
    virtual void PostEvent(Player* sender, const MoveEvent& event);
    // The thinking progress on the player's panel; a negative fraction hides it
    virtual void SetThinkingProgress(Player* player, float fraction) {}
    // The opponents' debug output (branching factors, timings); by default
    // to standard output, and only when the command line's setting
    // kOpponentDebugOutputSetting is not 0
    virtual void WriteDebugText(const char* text);

    // --- what the evaluation reads, answered from the above ---------------------
    int GetAge() const override { return GetCurrentAge(); }
    int GetRound() const override { return GetRoundNumber(); }
    int GetActiveSeat() const override;
    int GetRoundStartSeat() const override;
    bool GetImpactMultiplier(int& value) const override;
    void GetCivilDeck(int age, std::vector<const CardDefinition*>& out) const override;
    void GetMilitaryDeck(int age, std::vector<const MilitaryCardDefinition*>& out) const override;
    void GetAdoptableTactics(std::vector<TacticOffer>& out) const override;
    void GetKeptTactics(int seat, std::vector<TacticOffer>& out) const override;
    bool IsPerson(int seat) const override;
    int GetFendroskTokens(int seat) const override;
    const std::vector<const MilitaryCardDefinition*>& GetUnseenMilitaryCards(int seat, int age) const override;
    const PlayerImage* GetLiveImage(int seat) const override;
    void WriteDebug(const Vesk::String& text) const override;

private:
    Player* PlayerOfSeat(int seat) const;

    PlayerImagePool* m_pool;
    Vesk::Random m_random;
};

// The host of the running game; never null (a default one stands in).
OpponentHost& GetOpponentHost();
// Installs a host (none restores the default); returns the previous one.
OpponentHost* SetOpponentHost(OpponentHost* host);

}  // namespace AI
}  // namespace Zov
