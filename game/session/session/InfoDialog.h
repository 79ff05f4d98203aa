#pragma once
// An information dialog as the session sees it: what is to be shown (its
// kind and the model data the view needs) and whether it has been closed.
// The session hands it to the presenter and waits (ShowInfoDialogState)
// until the view, a replay or a timeout closes it. The view reads the data;
// nothing here knows how it is drawn.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

class InfoDialog : public Vesk::RefCount {
public:
    enum Kind : int {
        Basic = 0,              // title and text in a box of the given size
        WarDeclared,            // war card, declaring player, target
        WarResult,              // the outcome of a war
        WarOverTechnologyResult,
        PactCancelled,          // pact card, cancelling player, partner
        PactResult,             // pact card, offerer, receiver, side-A player, accepted
        AggressionResult,
        AggressionDefendedResult,
        ColonisationResult,     // territory, winner, amount
        ColonisationAuction,    // the auction's outcome over the sacrifice
        Scoring,                // a card's scoring breakdown
        Dictator,               // the dictator scenario's notice
        PlayerResigned,         // player and the captured log text
        EndOfAge,               // the log lines of the end of an age
        EndOfGame,
        ColonisationSacrifice,  // the local winner's choice of colonists
        PactNegotiation,        // pact card, offerer, receiver; flag: the receiver takes side A
        ChooseOpponent,         // aggression or war card, the choosing player; flag: a war
        ChoosePactPartner,      // pact card, the offering player
    };

    explicit InfoDialog(Kind kind) : kind(kind) {}
    virtual ~InfoDialog() = default;

    Kind GetKind() const { return kind; }

    // The view (or the session, for replays and timeouts) closes it.
    void Close() { m_closed = true; }
    bool IsClosed() const { return m_closed; }
    // Set while the view shows it.
    bool IsShowing() const { return m_showing; }
    void SetShowing(bool showing) { m_showing = showing; }

    Kind kind;
    Vesk::String title;  // text (already localised) or empty
    Vesk::String text;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<Player*> players;  // in the order the kind names them
    std::vector<const CardDefinition*> civilCards;
    std::vector<const MilitaryCardDefinition*> militaryCards;
    std::vector<int> numbers;
    std::vector<Vesk::String> lines;
    bool flag = false;

private:
    bool m_closed = false;
    bool m_showing = false;
};

using InfoDialogRef = Vesk::RefPtr<InfoDialog>;

}  // namespace Zov
