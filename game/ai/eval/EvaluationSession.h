#pragma once
// What the computer players' evaluation reads of the running game beyond the
// board models: the age and round, the turn order, the decks still to come,
// the tactics on the table, and what each seat's player knows and holds
// outside its board. Seats are the players' seat indices (0 to 3).
//
// The game session implements it; tests fake it. The defaults describe a
// game in its first round of age A with no decks, no tactics and no people.
#include <utility>
#include <vector>

#include "engine/core/String.h"

namespace Zov {
class CardDefinition;
class MilitaryCardDefinition;
class PlayerImage;
}  // namespace Zov

namespace Zov::AI {

// A tactic on the table: the card and its improved flag
struct TacticOffer {
    const MilitaryCardDefinition* card = nullptr;
    bool improved = false;
};

class EvaluationSession {
public:
    virtual ~EvaluationSession() = default;

    // --- the game ---
    // 0 (A) to 3 (III); 4 once age III's civil deck has run out
    virtual int GetAge() const { return 0; }
    // 1 in the first round
    virtual int GetRound() const { return 1; }
    // The game's last round is being played
    virtual bool IsFinalRound() const { return false; }
    // The last round has been announced (it may not have started)
    virtual bool IsFinalRoundAnnounced() const { return false; }
    virtual int GetPlayerCount() const { return 2; }
    // The seat whose turn it is, and the seat that starts each round
    virtual int GetActiveSeat() const { return 0; }
    virtual int GetRoundStartSeat() const { return 0; }
    // The setting "areEventsResolvedBeforePlayerTurn"
    virtual bool AreEventsResolvedBeforePlayerTurn() const { return false; }
    // The setting "agesToPlay"
    virtual int GetAgesToPlay() const { return 3; }
    // The rule value "impactMultiplier" when the rules name one
    virtual bool GetImpactMultiplier(int& value) const { return false; }

    // --- the table ---
    // The civil deck of an age, top first (empty for an age without one)
    virtual void GetCivilDeck(int age, std::vector<const CardDefinition*>& out) const { out.clear(); }
    virtual int GetCivilDeckSize(int age) const;
    // The military draw deck of an age (empty for an age without one)
    virtual void GetMilitaryDeck(int age, std::vector<const MilitaryCardDefinition*>& out) const { out.clear(); }
    // The tactics that have been played and may be adopted, in table order
    virtual void GetAdoptableTactics(std::vector<TacticOffer>& out) const { out.clear(); }
    // The tactics a seat keeps for itself
    virtual void GetKeptTactics(int seat, std::vector<TacticOffer>& out) const { out.clear(); }

    // --- the players ---
    // The seat is played by a person (not by the computer)
    virtual bool IsPerson(int seat) const { return false; }
    // Tokens held by the leader FENDROSK for the seat's player
    virtual int GetFendroskTokens(int seat) const { return 0; }
    // The military cards of an age that the seat's player cannot see
    virtual const std::vector<const MilitaryCardDefinition*>& GetUnseenMilitaryCards(int seat, int age) const;
    // The seat's live board model (not a search copy), or none
    virtual const PlayerImage* GetLiveImage(int seat) const { return nullptr; }

    // --- output ---
    // Text for the debug output, written as it stands (the default writes
    // to the standard error stream)
    virtual void WriteDebug(const Vesk::String& text) const;
};

// The session of the running game; never null (a default one stands in).
EvaluationSession& GetEvaluationSession();
// Installs a session (none restores the default); returns the previous one.
EvaluationSession* SetEvaluationSession(EvaluationSession* session);

}  // namespace Zov::AI
