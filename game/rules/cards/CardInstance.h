#pragma once
// One physical card of the table: a civil or a military card definition plus
// what the table knows of that very copy (where it lies, which way up, whose
// it is, the tokens on it, the players of a pact). Decks, the card row,
// hands, boards and piles hold counted references to instances; the card
// faces drawn later show one instance each.
#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;

// Where a card is, as the rules and the card faces read it.
enum CardLocation : int {
    LocationNone = -1,
    LocationHand = 0,
    LocationCardRow = 1,
    LocationBoard = 2,
    LocationMilitaryUnplaced = 4,
    LocationCivilUnplaced = 5,
    LocationPendingMilitary = 8,
    LocationSession = 9,
};

// 2: face up only for the player the card belongs to.
enum CardFacing : int {
    FacingUp = 0,
    FacingDown = 1,
    FacingOwnerOnly = 2,
};

class CardInstance : public Vesk::RefCount {
public:
    explicit CardInstance(const CardDefinition* civil);
    explicit CardInstance(const MilitaryCardDefinition* military);
    virtual ~CardInstance();

    CardInstance(const CardInstance&) = delete;
    CardInstance& operator=(const CardInstance&) = delete;

    // Unique within the process, in order of creation; views and the card
    // registry key their faces by it.
    int GetSerial() const { return m_serial; }

    const CardDefinition* GetCivil() const { return m_civil; }
    const MilitaryCardDefinition* GetMilitary() const { return m_military; }
    bool IsCivil() const { return m_civil != nullptr; }
    bool IsMilitary() const { return m_military != nullptr; }
    // A wonder that becomes ravaged changes its definition in place.
    void SetCivil(const CardDefinition* civil) { m_civil = civil; }

    // 0 (A) to 3 (III); 99 without a definition.
    int GetAge() const;
    Vesk::String GetId() const;
    int GetStatId() const;
    bool IsWonder() const;

    int GetLocation() const { return m_location; }
    void SetLocation(int location) { m_location = location; }
    int GetFacing() const { return m_facing; }
    void SetFacing(int facing) { m_facing = facing; }
    // Seat of the player the card belongs to, -1 for none.
    int GetOwner() const { return m_owner; }
    void SetOwner(int seat) { m_owner = seat; }

    // Tokens lying on the card (workers and units are yellow, stored
    // resources and wonder stages blue).
    int GetYellowTokens() const { return m_yellowTokens; }
    int GetBlueTokens() const { return m_blueTokens; }
    void AddYellowTokens(int n);
    void AddBlueTokens(int n);

    // A pact card's players, as seats (-1 when unset): who offered it and the
    // two sides.
    void SetPactPlayers(int offeredBy, int sideA, int sideB);
    void ClearPactPlayers() { SetPactPlayers(-1, -1, -1); }
    int GetPactOfferedBy() const { return m_pactOfferedBy; }
    int GetPactSideA() const { return m_pactSideA; }
    int GetPactSideB() const { return m_pactSideB; }
    bool HasPactPlayers() const { return m_pactOfferedBy >= 0 && m_pactSideA >= 0 && m_pactSideB >= 0; }

    // A tactic card's improved mark.
    bool IsImproved() const { return m_improved; }
    void SetImproved(bool value) { m_improved = value; }

    // A military card played as an event although it is none.
    bool IsPlayedAsEvent() const { return m_playedAsEvent; }
    void SetPlayedAsEvent(bool value) { m_playedAsEvent = value; }

private:
    int m_serial;
    const CardDefinition* m_civil = nullptr;
    const MilitaryCardDefinition* m_military = nullptr;
    int m_location = LocationNone;
    int m_facing = FacingDown;
    int m_owner = -1;
    int m_yellowTokens = 0;
    int m_blueTokens = 0;
    int m_pactOfferedBy = -1;
    int m_pactSideA = -1;
    int m_pactSideB = -1;
    bool m_playedAsEvent = false;
    bool m_improved = false;
};

using CardInstanceRef = Vesk::RefPtr<CardInstance>;

}  // namespace Zov
