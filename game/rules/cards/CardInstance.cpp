/*
 * Numbers each new card instance and answers questions about it from whichever definition it
 * holds, civil first, with neutral values when it has none.
 */
#include "game/rules/cards/CardInstance.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

namespace {
// Starts at 1 and only grows, so a destroyed instance's serial is not handed out again.
int s_nextSerial = 1;
}

CardInstance::CardInstance(const CardDefinition* civil) : m_serial(s_nextSerial++), m_civil(civil) {}

CardInstance::CardInstance(const MilitaryCardDefinition* military) : m_serial(s_nextSerial++), m_military(military) {}

CardInstance::~CardInstance() = default;

int CardInstance::GetAge() const
{
    if (m_civil) return m_civil->GetAge();
    if (m_military) return m_military->GetAge();
    // Matches the default age of a CardDefinition, outside the real ages 0 to 3.
    return 99;
}

Vesk::String CardInstance::GetId() const
{
    if (m_civil) return m_civil->GetId();
    if (m_military) return m_military->GetId();
    return Vesk::String("");
}

int CardInstance::GetStatId() const
{
    if (m_civil) return m_civil->GetStatId();
    if (m_military) return m_military->GetStatId();
    return 0;
}

bool CardInstance::IsWonder() const
{
    return m_civil && m_civil->IsWonder();
}

void CardInstance::AddYellowTokens(int n)
{
    m_yellowTokens += n;
    // Removing too many empties the card without reporting it: 2 tokens and n = -5 leave 0.
    if (m_yellowTokens < 0) m_yellowTokens = 0;
}

void CardInstance::AddBlueTokens(int n)
{
    m_blueTokens += n;
    if (m_blueTokens < 0) m_blueTokens = 0;
}

void CardInstance::SetPactPlayers(int offeredBy, int sideA, int sideB)
{
    m_pactOfferedBy = offeredBy;
    m_pactSideA = sideA;
    m_pactSideB = sideB;
}

}  // namespace Zov
